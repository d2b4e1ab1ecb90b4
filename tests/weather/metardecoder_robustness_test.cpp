// Seeded random and mutated METAR bodies: the decoder reads nothing outside the text or a
// group, and the only error it ever raises is the altimeter's conversion error, exactly when
// the report's first altimeter group does not convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/errors.h"
#include "weather/metardecoder.h"

namespace {

// Seed reports cover LF and CRLF line ends and a body without the date line.
const char* const kReports[] = {
    "2010/05/14 12:00\nLKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n",
    "2024/01/02 06:50\r\nKJFK 020651Z AUTO VRB03G15KT 1/2SM R04R/2000FT FG VV002 M01/M02 "
    "A2992 RMK AO2\r\n",
    "2023/07/30 14:20\nEGLL 301420Z 27015G25KT 240V300 CAVOK 24/12 Q1009 NOSIG\n",
    "LKTB 010000Z 00000KT 0800 BR OVC002 05/05 Q1030\n",
};

// Edge groups: bare Q and A, digit runs too long for 32 bits, leading zeros, empty groups and
// separators alone.
const char* const kGroups[] = {
    "Q1013",      "A3001", "Q",    "A",       "A99999999999", "Q0000000001", "/",
    "M/",         "//",    "10/",  "M05/M10", "200V280",      "V",           "1V",
    "VRB",        "CAVOK", "10SM", "9999",    "0800",         "AUTO",        "LKPR",
    "2010/05/14", "12:00", "",     "\t",      "\r\n"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::string Next() {
    // Cases 2 and 3 both mutate a seed report, so about half the inputs are mutated reports.
    switch (Int(0, 3)) {
      case 0:
        return RandomBytes();
      case 1:
        return Tokens();
      default:
        return Mutate(kReports[Int(0, std::size(kReports) - 1)]);
    }
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  char Byte() {
    static const char kBytes[] = " \t\r\n/MVAQKTZ0123456789RBCX\x80\xff";
    // sizeof counts the terminating NUL, so the upper bound is size minus 2 to keep it from being
    // drawn.
    return kBytes[Int(0, sizeof kBytes - 2)];
  }

  std::string RandomBytes() {
    std::string s;
    for (int i = Int(0, 120); i > 0; --i) s.push_back(Byte());
    return s;
  }

  std::string Tokens() {
    std::string s;
    for (int i = Int(0, 70); i > 0; --i) {
      s += kGroups[Int(0, std::size(kGroups) - 1)];
      s += Int(0, 5) ? " " : "\n";
    }
    return s;
  }

  std::string Mutate(std::string s) {
    for (int n = Int(1, 4); n > 0; --n) {
      // at may equal the size, so inserts can append; replacing a character needs at below the
      // size, while erase and resize accept the end.
      const size_t at = static_cast<size_t>(Int(0, static_cast<int>(s.size())));
      switch (Int(0, 5)) {
        case 0:
          s.erase(at, static_cast<size_t>(Int(1, 10)));
          break;
        case 1:
          if (at < s.size()) s[at] = Byte();
          break;
        case 2:
          s.insert(at, 1, Byte());
          break;
        case 3:
          s.resize(at);
          break;
        case 4:
          s.insert(at, kGroups[Int(0, std::size(kGroups) - 1)]);
          break;
        default:
          // Runs of 9s push digit counts past 32 bits; runs of spaces add empty groups.
          s.insert(at, std::string(static_cast<size_t>(Int(1, 20)), Int(0, 1) ? '9' : ' '));
          break;
      }
    }
    return s;
  }

  std::mt19937 rng_;
};

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The groups the decoder may look at, split independently of it.
std::vector<std::string> First51Groups(const std::string& text) {
  std::vector<std::string> groups;
  size_t pos = 0;
  while (pos < text.size() && groups.size() < 51) {
    size_t end = pos;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    groups.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return groups;
}

// Whether the first group of altimeter shape has a number that does not fit 32 bits.
bool AltimeterFails(const std::vector<std::string>& groups) {
  for (const std::string& g : groups) {
    if (g.empty() || (g[0] != 'A' && g[0] != 'Q')) continue;
    if (!std::all_of(g.begin() + 1, g.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const std::string digits = g.substr(1);
    const size_t first = digits.find_first_not_of('0');
    if (digits.empty()) return true;
    if (first == std::string::npos) return false;
    const std::string significant = digits.substr(first);
    return significant.size() > 10 || (significant.size() == 10 && significant > "2147483647");
  }
  return false;
}

bool IsGroup(const std::vector<std::string>& groups, const std::string& s) {
  return std::find(groups.begin(), groups.end(), s) != groups.end();
}

// Part of one group: no character of a neighbouring group or of a separator.
bool InsideOneGroup(const std::vector<std::string>& groups, std::string_view part) {
  if (part.empty()) return true;
  for (const std::string& g : groups)
    if (g.find(part) != std::string::npos) return true;
  return false;
}

// A decoded temperature may begin with a minus, as M02 gives -02.
std::string_view WithoutMinus(const std::string& s) {
  std::string_view v = s;
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  return v;
}

TEST(MetarDecoderRobustness, RandomAndMutatedReports) {
  // A fixed seed makes every run see the same 20000 inputs, so a failing round can be replayed
  // from its trace.
  Generator gen(20240611);
  // The run must reach both ends: reports that fail and reports decoded far enough.
  int failed = 0, withTemperature = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = gen.Next();
    SCOPED_TRACE("round " + std::to_string(round) + ": \"" + text + "\"");
    // Exactly the text's bytes on the heap, no terminator: a read past its end is caught by
    // the address sanitizer.
    std::unique_ptr<char[]> bytes(new char[text.size()]);
    std::memcpy(bytes.get(), text.data(), text.size());
    const std::string_view view(bytes.get(), text.size());

    // Clears the fields each round so every value checked comes from this text.
    MetardecoderFinalization();
    const std::vector<std::string> groups = First51Groups(text);
    bool raised = false;
    try {
      DecodeMetar(view);
    } catch (const ConversionError&) {
      raised = true;
    }
    // An error must be raised exactly when the independent check predicts one.
    ASSERT_EQ(raised, AltimeterFails(groups));
    failed += raised;
    withTemperature += !MetarTemperature.empty();

    ASSERT_TRUE(MetarStation.empty() || IsGroup(groups, MetarStation)) << MetarStation;
    ASSERT_TRUE(MetarDate.empty() || IsGroup(groups, MetarDate)) << MetarDate;
    ASSERT_TRUE(MetarTime.empty() || IsGroup(groups, MetarTime)) << MetarTime;
    ASSERT_TRUE(InsideOneGroup(groups, MetarWindSpeed)) << MetarWindSpeed;
    // At most two digits may follow the minus.
    ASSERT_LE(WithoutMinus(MetarTemperature).size(), 2u);
    ASSERT_TRUE(InsideOneGroup(groups, WithoutMinus(MetarTemperature))) << MetarTemperature;
    ASSERT_LE(WithoutMinus(MetarDewpoint).size(), 2u);
    ASSERT_TRUE(InsideOneGroup(groups, WithoutMinus(MetarDewpoint))) << MetarDewpoint;
    if (!raised) {
      // When nothing was raised, the wind text is always built from the two wind fields.
      ASSERT_EQ(MetarWindText, "wind " + MetarWindDir + " at " + MetarWindSpeed);
    }
  }
  // Both counts above 100 show the inputs reach failing reports and reports decoded as far as the
  // temperature.
  EXPECT_GT(failed, 100);
  EXPECT_GT(withTemperature, 100);
}

}  // namespace
