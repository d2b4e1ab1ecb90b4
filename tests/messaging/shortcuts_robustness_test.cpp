// Seeded random and mutated abbreviation files: the reader never throws, every entry comes
// from one line, the array grows in steps of 10, and expanding any text works on the result.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "messaging/chatshortcuts.h"
#include "navdata/workdir.h"

namespace {

const char* const kGood[] = {
    "ctl=\"cleared to land runway ~, wind \"",
    "lup=\"line up and wait runway ~\"",
    "sq=\"squawk ~\"",
    "ga=\"go around\"",
    "del=",
    "=tail",
};

std::string RandomFile(std::mt19937& rng) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const char kBytes[] = {'=', '"', ' ',  '\t',   '\r',   '\n',   '~',   'a',
                                'Z', '0', '\0', '\x7F', '\x80', '\xC3', '\xFF'};
  std::string file;
  for (int line = pick(40); line > 0; --line) {
    std::string text = kGood[pick(static_cast<int>(std::size(kGood)))];
    switch (pick(4)) {
      case 0:  // random bytes
        text.clear();
        for (int n = pick(60); n > 0; --n) text += kBytes[pick(static_cast<int>(sizeof kBytes))];
        break;
      case 1:  // a good line mutated
        for (int n = 1 + pick(3); n > 0; --n) {
          const size_t at = static_cast<size_t>(pick(static_cast<int>(text.size()) + 1));
          text.insert(at, 1, kBytes[pick(static_cast<int>(sizeof kBytes))]);
        }
        break;
      case 2:  // a long quoted text that never closes
        text = "k=\"" + std::string(static_cast<size_t>(pick(5000)), 'x');
        break;
      default:
        break;
    }
    file += text;
    file += pick(3) == 0 ? "\r\n" : "\n";
  }
  return file;
}

TEST(ShortcutsRobustness, AnyFileLoadsAndEveryTextExpands) {
  TempWorkDir dir;
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    const std::string file = RandomFile(rng);
    dir.Write("atcshortcuts.txt", file);
    ClearShortcuts();
    ASSERT_NO_THROW(LoadShortcuts()) << round;
    // LF, CR and CR LF each end a line.
    size_t lines = 0;
    for (size_t i = 0; i < file.size(); ++i) {
      if (file[i] == '\n' || (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'))) {
        ++lines;
      }
    }
    ASSERT_LE(static_cast<size_t>(ShortcutCount), lines) << round;
    ASSERT_EQ(ShortcutTable.size(), (static_cast<size_t>(ShortcutCount) + 9) / 10 * 10) << round;
    for (int32_t i = 0; i < ShortcutCount; ++i) {
      const Tchatreplrec& e = ShortcutTable[static_cast<size_t>(i)];
      // No entry reaches across a line end.
      ASSERT_EQ(e.Key.find_first_of("\r\n"), std::string::npos) << round;
      ASSERT_EQ(e.Text.find_first_of("\r\n"), std::string::npos) << round;
      const std::string expanded = ExpandShortcut("OK-ABC " + e.Key);
      if (e.Key.find(' ') == std::string::npos) {
        // The first entry of that key decides; its text follows the head.
        ASSERT_EQ(expanded.rfind("OK-ABC ", 0), 0u) << round;
      }
    }
  }
  ClearShortcuts();
}

}  // namespace
