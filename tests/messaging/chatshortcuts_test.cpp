// The abbreviation table: the file's lines split at "=", the expansion of the last word with the
// four weather keywords first, and the caret mark.
#include "messaging/chatshortcuts.h"

#include <gtest/gtest.h>

#include <string>

#include "navdata/workdir.h"
#include "weather/atiscompose.h"
#include "weather/metardecoder.h"

namespace {

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearShortcuts();
    MetarFullText.clear();
    MetarWindText.clear();
    AtisMessage.clear();
    InfoMessage.clear();
  }
  void TearDown() override { SetUp(); }

  // The table as "key=text" lines.
  static std::string Table() {
    std::string s;
    for (int32_t i = 0; i < ShortcutCount; ++i) {
      const Tchatreplrec& e = ShortcutTable[static_cast<size_t>(i)];
      s += (i ? "|" : "") + e.Key + "=" + e.Text;
    }
    return s;
  }

  TempWorkDir dir;
};

TEST_F(Shortcuts, FileLinesSplitAtTheEqualsSignIntoKeyAndText) {
  dir.Write("atcshortcuts.txt",
            "ctl=\"cleared to land runway ~, wind \"\n"
            "ga=go around\n"  // unquoted: a blank ends the text
            "  atis =  \"information ~ is current\"  \n"
            "twr \"Prague tower\"\n"  // two words and no "=" make an entry too
            "say=\"say \"\"again\"\"\"\n"
            "del=\n"
            "=appended\r\n"
            "single\n"
            "\n"
            "qnh=QNH=ignored\n");
  LoadShortcuts();
  EXPECT_EQ(Table(),
            "ctl=cleared to land runway ~, wind |ga=go|atis=information ~ is current|"
            "twr=Prague tower|say=say \"again\"|del=|=appended|qnh=QNH");
}

TEST_F(Shortcuts, TheLastWordIsExpandedByAKeywordFirstThenByTheFirstMatchingEntry) {
  dir.Write("atcshortcuts.txt",
            "ctl=\"cleared to land runway ~, wind \"\n"
            "qnh=\"QNH 1013\"\n"
            "qnh=\"second qnh\"\n"
            "metarw=never\n"
            "METARF=capitals\n"
            "del=\n"
            "=appended\n");
  LoadShortcuts();
  MetarFullText = "wind 240 degrees 5 knots, visibility 10 km";
  AtisMessage = "Prague information A";
  InfoMessage = "runway 24 in use";
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"ctl", "cleared to land runway ~, wind "},  // one word: the text alone
      {"OK-ABC qnh", "OK-ABC QNH 1013"},           // the first of two entries
      {"OK-ABC metarf", "OK-ABC wind 240 degrees 5 knots, visibility 10 km"},
      {"atism", "Prague information A"},
      {"OK-ABC atisi", "OK-ABC runway 24 in use"},
      {"wind metarw", "wind "},          // a keyword before any report: the word goes
      {"METARF", "capitals"},            // in capitals it is an ordinary word
      {"metarw again", "metarw again"},  // only the last word counts
      {"OK-ABC del", "OK-ABC "},         // an empty text deletes the word
      {"say ", "say appended"},          // the empty last word meets the empty key
      {"", "appended"},
      {"hello", "hello"},
      {"a\tctl", "a\tctl"},  // only a blank separates words
      {"a  qnh", "a  QNH 1013"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandShortcut(c.text), c.expanded) << c.text;
}

TEST_F(Shortcuts, WithoutAFileTheTableStaysAsItWasAndTheKeywordsStillWork) {
  LoadShortcuts();
  EXPECT_EQ(ShortcutCount, 0);
  EXPECT_TRUE(ShortcutTable.empty());
  dir.Write("atcshortcuts.txt", "a=one\n");
  LoadShortcuts();
  std::filesystem::remove(dir.Path() / "atcshortcuts.txt");
  LoadShortcuts();
  EXPECT_EQ(Table(), "a=one");
  MetarWindText = "calm";
  EXPECT_EQ(ExpandShortcut("wind metarw"), "wind calm");
  std::filesystem::create_directory(dir.Path() / "dir");
  std::filesystem::rename(dir.Path() / "dir", dir.Path() / "atcshortcuts.txt");
  LoadShortcuts();  // a directory in its place is no file either
  EXPECT_EQ(Table(), "a=one");
}

TEST_F(Shortcuts, TheArrayGrowsByTenAndAppendsToWhatItHolds) {
  std::string file;
  for (int i = 0; i < 11; ++i) file += "k" + std::to_string(i) + "=t\n";
  dir.Write("atcshortcuts.txt", file);
  LoadShortcuts();
  EXPECT_EQ(ShortcutCount, 11);
  EXPECT_EQ(ShortcutTable.size(), 20u);
  LoadShortcuts();  // not emptied: the same entries once more
  EXPECT_EQ(ShortcutCount, 22);
  EXPECT_EQ(ShortcutTable.size(), 30u);
  EXPECT_EQ(ShortcutTable[11].Key, "k0");
  ClearShortcuts();
  EXPECT_EQ(ShortcutCount, 0);
  EXPECT_EQ(ShortcutTable.size(), 0u);
}

TEST_F(Shortcuts, TheUnitReadsTheFileOfTheWorkingDirectoryAtItsStart) {
  dir.Write("atcshortcuts.txt", "rwy=\"runway 24\"\n");
  ShortcutCount = 3;  // whatever it held: the unit starts from an empty table
  ShortcutTable.assign(10, Tchatreplrec{"x", "y"});
  ChatshortcutsInitialization();
  EXPECT_EQ(Table(), "rwy=runway 24");
  ChatshortcutsFinalization();
  EXPECT_EQ(ShortcutCount, 0);
  EXPECT_TRUE(ShortcutTable.empty());
}

TEST_F(Shortcuts, TheSampleFileGivesWholeTowerPhrases) {
  dir.Copy(std::string(RADAR_SAMPLE_DIR) + "/atcshortcuts.txt", "atcshortcuts.txt");
  LoadShortcuts();
  ASSERT_GE(ShortcutCount, 5);
  for (int32_t i = 0; i < ShortcutCount; ++i) {
    // Quoted as it must be: a phrase cut at its first blank would be a single word.
    EXPECT_NE(ShortcutTable[static_cast<size_t>(i)].Text.find(' '), std::string::npos)
        << ShortcutTable[static_cast<size_t>(i)].Key;
  }
  EXPECT_EQ(ExpandShortcut("OK-ABC ctl"), "OK-ABC cleared to land runway ~, wind ");
}

TEST(StripCaretMark, RemovesTheFirstMarkAndGivesItsPosition) {
  struct Case {
    const char* text;
    const char* stripped;
    int32_t caret;
  };
  const Case cases[] = {
      {"cleared to land runway ~, wind ~", "cleared to land runway , wind ~", 23},
      {"~taxi", "taxi", 0},
      {"end~", "end", 3},
      {"no mark", "no mark", 99},  // the caret is left as it was
      {"", "", 99},
  };
  for (const Case& c : cases) {
    int32_t caret = 99;
    EXPECT_EQ(StripCaretMark(c.text, caret), c.stripped) << c.text;
    EXPECT_EQ(caret, c.caret) << c.text;
  }
}

}  // namespace
