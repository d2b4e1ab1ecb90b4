// The composer's texts: the phonetic alphabet, the letter's wrap, the ATIS message from the
// decoded report and the information message with the runway ends in use for arrivals.
#include "weather/atiscompose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "rtl/errors.h"
#include "weather/metardecoder.h"

namespace {

// The loop checks each letter from A to Z against the list indexed by c - 'A', so the spellings
// "Juliet", "Xray" and "Whiskey" are the ones the composer must give.
TEST(PhoneticAlphabet, IcaoWordsInTheStationsSpelling) {
  const std::vector<std::string> expected = {
      "Alpha",  "Bravo", "Charlie", "Delta",  "Echo",     "Foxtrot", "Golf",   "Hotel",  "India",
      "Juliet", "Kilo",  "Lima",    "Mike",   "November", "Oscar",   "Papa",   "Quebec", "Romeo",
      "Sierra", "Tango", "Uniform", "Victor", "Whiskey",  "Xray",    "Yankee", "Zulu"};
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(PhoneticWord(c), expected[c - 'A']) << c;
}

TEST(AtisLetter, AdvancesAndWrapsFromZToA) {
  EXPECT_EQ(NextAtisLetter('A'), 'B');
  EXPECT_EQ(NextAtisLetter('K'), 'L');
  // Z wraps around to A rather than going past the alphabet.
  EXPECT_EQ(NextAtisLetter('Z'), 'A');
}

TEST(AtisLetter, FirstLetterIsDrawnFromTheGenerator) {
  std::vector<bool> seen(26);
  // Each initialization draws AtisLetter anew; every draw must stay within A..Z, and over 2000
  // draws all 26 letters must turn up at least once.
  for (int i = 0; i < 2000; ++i) {
    AtiscomposeInitialization();
    ASSERT_GE(AtisLetter, 'A');
    ASSERT_LE(AtisLetter, 'Z');
    seen[static_cast<size_t>(AtisLetter - 'A')] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 26);
}

TEST(AtisMessage, ReadsTheDecodedReport) {
  // Clears the decoded fields left by earlier tests, so the message reads only this report.
  MetardecoderFinalization();
  DecodeMetar(
      "2010/05/14 12:00\n"
      "LKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n");
  // The Q1015 group shows as altimeter 29.97, the same pressure in inches of mercury, and M02
  // becomes dewpoint -02.
  EXPECT_EQ(ComposeAtisMessage('K'),
            "ATIS information Kilo, wind 240 varying 200 to 280 at 10KT, visibility more than "
            "10km, temperature 18, dewpoint -02, altimeter 29.97");
  // With every decoded field cleared, the message keeps its fixed words and leaves blanks where
  // the values were, as in "wind  at ,".
  MetardecoderFinalization();
  EXPECT_EQ(ComposeAtisMessage('X'),
            "ATIS information Xray, wind  at , visibility , temperature , dewpoint , altimeter ");
}

// Builds a runway with only its designator and the two arrival flags set; the other fields keep
// their defaults.
Rdata_draha Runway(const std::string& designator, bool end1, bool end2) {
  Rdata_draha r;
  r.Designator = designator;
  r.ArrivalEnd1 = end1;
  r.ArrivalEnd2 = end2;
  return r;
}

class ArrivalRunwaysTest : public ::testing::Test {
 protected:
  // StationData is shared global state, so it is reset both before and after each test to keep
  // runway tables from leaking between tests.
  void SetUp() override { StationData = Rdata_letiste{}; }
  void TearDown() override { StationData = Rdata_letiste{}; }
  void Set(const std::vector<Rdata_draha>& runways) {
    StationData.Runways = runways;
    // RunwayCount is set apart from the vector; ArrivalRunwayList reads only that many runways, as
    // the next test shows.
    StationData.RunwayCount = static_cast<int32_t>(runways.size());
  }
};

// End 1 is the designator itself and end 2 the opposite end, number plus 18 with L and R swapped
// and C kept: "06x" gives 24, "06R" gives 24L, "13C" gives 31C. The x suffix never appears for a
// numbered designator. Ends go end 1 before end 2, runways in table order, joined by " and ".
TEST_F(ArrivalRunwaysTest, EndsInUseInTableOrder) {
  struct Case {
    std::vector<Rdata_draha> runways;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{Runway("06x", false, false)}, ""},
      {{Runway("06x", false, true)}, "24"},
      {{Runway("06x", true, false)}, "06"},
      {{Runway("06x", true, true)}, "06 and 24"},
      {{Runway("24L", true, false)}, "24L"},
      {{Runway("06R", false, true)}, "24L"},
      {{Runway("13C", false, true)}, "31C"},
      {{Runway("06x", false, true), Runway("12x", true, false), Runway("04R", true, true)},
       "24 and 12 and 04R and 22L"},
  };
  for (const Case& c : cases) {
    Set(c.runways);
    EXPECT_EQ(ArrivalRunwayList(), c.expected);
  }
}

TEST_F(ArrivalRunwaysTest, OnlyTheCountedRunwaysAreRead) {
  Set({Runway("06x", true, false), Runway("12x", true, false)});
  // The vector holds two runways but the count says one, so "12x" is never read.
  StationData.RunwayCount = 1;
  EXPECT_EQ(ArrivalRunwayList(), "06");
}

TEST_F(ArrivalRunwaysTest, RunwayWithoutNumberHasNoOppositeEnd) {
  // "Hx" as end 2 needs a number for its opposite end, so the conversion fails and the whole call
  // throws although the first runway alone would give "06".
  Set({Runway("06x", true, false), Runway("Hx", false, true)});
  EXPECT_THROW(ArrivalRunwayList(), ConversionError);
  // Only the opposite end needs the number.
  Set({Runway("Hx", true, false)});
  // As end 1 the designator is written with its x kept, whereas "06x" came out as "06".
  EXPECT_EQ(ArrivalRunwayList(), "Hx");
}

TEST(InfoMessage, ExampleAndEmptyRunwayList) {
  // The arguments fill the letter's word, transition level, runway list and fgcom text in that
  // order; an empty runway list leaves "runway in use ," with nothing between.
  EXPECT_EQ(ComposeInfoMessage('K', "5000 ft", "24", "none"),
            "Information Kilo, transition level 5000 ft, runway in use 24, fgcom none");
  EXPECT_EQ(ComposeInfoMessage('J', "FL70", "", "910.000"),
            "Information Juliet, transition level FL70, runway in use , fgcom 910.000");
}

}  // namespace
