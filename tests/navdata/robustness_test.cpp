// Seeded random and mutated input for every navigation reader: each either loads or stops
// with a conversion or list-index error, and no count ever passes its table.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "navdata/navdata.h"
#include "navdata/workdir.h"
#include "rtl/errors.h"

namespace {

// Reference point that the second airport pass and the navaid and fix readers run around. It
// equals the RefLon/RefLat that the LKPR sample sets, and Coordinates scatters every generated
// point about it.
constexpr double kRefLon = 14.265704;
constexpr double kRefLat = 50.106422;

// Opened in binary, so a CRLF sample keeps its '\r' at each line end. A missing file gives an
// empty vector, and Pick needs a non-empty one, so the three samples must be present.
std::vector<std::string> SampleLines(const char* name) {
  std::ifstream in(std::string(RADAR_SAMPLE_DIR) + "/" + name, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Each round builds one Mutator from its seed, and every random choice of that round draws from
// the same generator in call order. A seed therefore reproduces its files exactly, but any added
// or reordered draw shifts every line after it.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  // Both bounds are inclusive, so Int(0, 1) yields 0 or 1 and Int(0, 7) picks among eight edits.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Builds 0 to 40 bytes from Byte's alphabet, so an empty line is one of the outcomes.
  std::string RandomLine() {
    std::string line;
    for (int i = Int(0, 40); i > 0; --i) line.push_back(Byte());
    return line;
  }

  // Applies one to three edits in turn, each at a fresh position, so later edits work on the
  // already damaged line.
  std::string Mutate(std::string line) {
    for (int n = Int(1, 3); n > 0; --n) {
      // The position ranges over [0, size]. The end itself is a valid insert point, while the
      // overwrite and erase cases test at < size and do nothing there.
      size_t at = line.empty() ? 0 : static_cast<size_t>(Int(0, static_cast<int>(line.size())));
      switch (Int(0, 7)) {
        case 0:  // drop a stretch
          // erase clamps the count to what is left, so a stretch starting near the end simply
          // truncates the line.
          if (at < line.size()) line.erase(at, static_cast<size_t>(Int(1, 12)));
          break;
        case 1:
          if (at < line.size()) line[at] = Byte();
          break;
        case 2:
          line.insert(at, 1, Byte());
          break;
        case 3:
          // Truncates at the position. When at equals the size, the line stays as it was.
          line.resize(at);
          break;
        case 4:
          line.insert(at, 1, '"');
          break;
        case 5:  // a long identifier or number
          line.insert(at, std::string(static_cast<size_t>(Int(5, 30)), Int(0, 1) ? 'X' : '9'));
          break;
        case 6:
          // Either blanks around a tab or a bare carriage return in the middle of a field.
          line.insert(at, Int(0, 1) ? " \t " : "\r");
          break;
        default:
          // One number is too large for a double and the other is small and negative in exponent
          // form, both aimed at the conversions.
          line.insert(at, Int(0, 1) ? "1e999" : "-0.5e-3");
          break;
      }
    }
    return line;
  }

  // A valid line most of the time, so that runs also reach the table limits.
  std::string Pick(const std::vector<std::string>& lines, double mutationRate) {
    // The sample line is drawn first, even when a random line replaces it. At rate 0 both chances
    // are false and the line is returned untouched. At rate 1.0 a quarter of calls give a random
    // line and every other call mutates, because Chance(1.0) is always true.
    const std::string& line =
        lines[static_cast<size_t>(Int(0, static_cast<int>(lines.size()) - 1))];
    if (Chance(mutationRate / 4)) return RandomLine();
    return Chance(mutationRate) ? Mutate(line) : line;
  }

  // Latitude within 2.5 and longitude within 3.5 degrees of the reference, written as "lat lon".
  std::string Coordinates() { return Number(kRefLat, 2.5) + " " + Number(kRefLon, 3.5); }

 private:
  char Byte() {
    // sizeof counts the terminating NUL, so the upper index sizeof - 2 keeps that NUL out of the
    // draws.
    static const char kBytes[] = " \t\"=.-+0123456789eExX1AZ\x80\xff";
    return kBytes[Int(0, sizeof kBytes - 2)];
  }
  // The integer part is truncated and the fraction is 0 to 999999 with no leading zeros. For
  // example 14.265704 ± 3.5 gives whole parts 10 to 17 and text such as "12.4071" or "12.7".
  std::string Number(double centre, double spread) {
    double v = std::uniform_real_distribution<double>(centre - spread, centre + spread)(rng_);
    return std::to_string(static_cast<int>(v)) + "." + std::to_string(Int(0, 999999));
  }

  std::mt19937 rng_;
};

// Ends every line, the last included, with '\n'. An empty vector yields an empty file.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// Counts must lie between zero and the size of their backing vector, or their fixed caps for
// airports and navaids. Every slot, counted or not, must hold an identifier of at most ten
// characters. An ASSERT here returns only from this helper, which is why the round loop checks
// HasFatalFailure.
void ExpectTablesIntact(const char* reader) {
  const Rdata_letiste& sd = StationData;
  SCOPED_TRACE(reader);
  ASSERT_GE(sd.RunwayCount, 0);
  ASSERT_LE(static_cast<size_t>(sd.RunwayCount), sd.Runways.size());
  ASSERT_GE(sd.TaxiwayCount, 0);
  ASSERT_LE(static_cast<size_t>(sd.TaxiwayCount), sd.Taxiways.size());
  ASSERT_GE(sd.OtherAirportCount, 0);
  ASSERT_LE(sd.OtherAirportCount, 254);
  ASSERT_GE(sd.NavaidCount, 0);
  ASSERT_LE(sd.NavaidCount, 511);
  ASSERT_GE(sd.FixCount, 0);
  ASSERT_LE(static_cast<size_t>(sd.FixCount), sd.Fixes.size());
  // Walks all slots rather than only the counted ones, so entries left behind by the first pass
  // are checked too when the counts are reset for the second.
  for (int i = 0; i < kOtherAirportSlots; ++i) ASSERT_LE(sd.OtherAirports[i].Ident.size(), 10u);
  for (int i = 0; i < kNavaidSlots; ++i) ASSERT_LE(sd.Navaids[i].Ident.size(), 10u);
  for (const auto& f : sd.Fixes) ASSERT_LE(f.Ident.size(), 10u);
}

// Runs a reader; only the two errors of bad input may leave it.
template <typename Reader>
void RunReader(const char* name, int& stopped, Reader reader) {
  // The table check after the try runs whether the reader returned, stopped or threw something
  // else. A count pushed past its table before a throw is therefore still caught.
  try {
    reader();
  } catch (const ConversionError&) {
    ++stopped;
  } catch (const ListIndexError&) {
    ++stopped;
  } catch (const std::exception& e) {
    ADD_FAILURE() << name << " threw " << e.what();
  } catch (...) {
    ADD_FAILURE() << name << " threw something else";
  }
  ExpectTablesIntact(name);
}

TEST(NavigationReaders, SurviveRandomAndMutatedLines) {
  const std::vector<std::string> apt = SampleLines("apt.dat");
  const std::vector<std::string> nav = SampleLines("nav.dat");
  const std::vector<std::string> fix = SampleLines("fix.dat");
  // Picked by seed % 6. Seed 1 uses 0.0005, seed 5 uses 1.0 and seed 6 uses 0.0, so the 120 seeds
  // give each rate 20 rounds.
  const double rates[] = {0.0, 0.0005, 0.005, 0.05, 0.3, 1.0};
  // Entered for the whole test, so the readers find the three files written below in their working
  // directory.
  TempWorkDir dir;
  int stopped = 0, rounds = 0, airportLimit = 0, navaidLimit = 0;
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    Mutator m(seed);
    const double rate = rates[seed % 6];

    // Headers, runways and towers of the own airport and of many near neighbours.
    auto runway = [&m] {
      return "10 " + m.Coordinates() + (m.Int(0, 1) ? " 06x" : " xxx") +
             " 64.92 12156 0000.0000 0000.0000 148 111111 01 0 0 0.25 0";
    };
    std::vector<std::string> aptLines;
    for (int i = 0, n = m.Int(500, 5000); i < n; ++i) {
      // Cases 3 and 4 both fall to the default, so plain runway lines make up about two fifths of
      // the draws.
      switch (m.Int(0, 4)) {
        case 0:
          aptLines.push_back(m.Pick(apt, rate));
          break;
        case 1:
          // The headers include the own ident, an eleven-character one longer than the ten the
          // table check allows, a two-letter one and a code-17 line. Each header is followed by a
          // runway so that the airport gets a position.
          aptLines.push_back(m.Pick({"1 1246 1 0 LKPR Praha", "1 500 0 0 NEIGHBOUR12 x",
                                     "1 300 0 0 LK", "17 800 0 0 H001 heli"},
                                    rate));
          aptLines.push_back(m.Pick({runway()}, rate));
          break;
        case 2:
          // A code-14 line placed near the reference.
          aptLines.push_back(m.Pick({"14 " + m.Coordinates() + " 50 0 Tower"}, rate));
          break;
        default:
          aptLines.push_back(m.Pick({runway()}, rate));
          break;
      }
    }
    std::vector<std::string> navLines;
    // A quarter of the lines come from the sample and the rest are synthetic with a
    // thirteen-character identifier. The codes include 99 and codes absent from the sample's 2 to
    // 13.
    for (int i = 0, n = m.Int(0, 1500); i < n; ++i) {
      const char* codes[] = {"2", "3", "4", "7", "12", "13", "99"};
      navLines.push_back(m.Int(0, 3) == 0
                             ? m.Pick(nav, rate)
                             : m.Pick({std::string(codes[m.Int(0, 6)]) + " " + m.Coordinates() +
                                       " 1000 11450 130 3.0 VLMIDENTIFIER NAME"},
                                      rate));
    }
    std::vector<std::string> fixLines;
    // Half sample lines and half synthetic fixes carrying a thirteen-character identifier.
    for (int i = 0, n = m.Int(0, 600); i < n; ++i) {
      fixLines.push_back(m.Int(0, 1) ? m.Pick(fix, rate)
                                     : m.Pick({m.Coordinates() + " FIXIDENTIFIER"}, rate));
    }
    // Write truncates, so nothing of the previous round's files survives.
    dir.Write("apt.dat", Join(aptLines));
    dir.Write("nav.dat", Join(navLines));
    dir.Write("fix.dat", Join(fixLines));

    // Starts each round from a default table with zero counts. Icao names the own airport, the
    // ident that the sample test shows never enters the neighbour list.
    StationData = Rdata_letiste{};
    StationData.Icao = "LKPR";
    RunReader("apt.dat B", stopped, [] { LoadAptDat('B'); });
    // Set after the 'B' pass, which reads the reference from apt.dat in the sample. This keeps the
    // later readers working around the known point even when 'B' read damaged input.
    StationData.RefLon = kRefLon;
    StationData.RefLat = kRefLat;
    RunReader("apt.dat O", stopped, [] { LoadAptDat('O'); });
    RunReader("nav.dat", stopped, [] { LoadNavDat(); });
    RunReader("fix.dat", stopped, [] { LoadFixDat(); });
    // Counts that reached their cap. The totals prove that the generated input actually fills the
    // tables and does not merely stay small.
    airportLimit += StationData.OtherAirportCount == 254;
    navaidLimit += StationData.NavaidCount == 511;
    // A second start-up appends after counts set back to zero, over the same arrays.
    StationData.RunwayCount = StationData.TaxiwayCount = StationData.OtherAirportCount = 0;
    StationData.FixCount = StationData.NavaidCount = 0;
    // Only the 'B' and fix readers run again. Their checks see vectors already grown by the first
    // run while the counts start from zero.
    RunReader("apt.dat B again", stopped, [] { LoadAptDat('B'); });
    RunReader("fix.dat again", stopped, [] { LoadFixDat(); });
    ++rounds;
    // Stops at the first broken table rather than piling up failures over the remaining seeds.
    if (HasFatalFailure()) return;
  }
  // The run must have exercised both the error paths and the clean paths.
  EXPECT_GT(stopped, 0);
  // Each round runs six readers, so a total below rounds * 6 means at least one reader finished
  // without a stop.
  EXPECT_LT(stopped, rounds * 6);
  EXPECT_GT(airportLimit, 0);
  EXPECT_GT(navaidLimit, 0);
}

}  // namespace
