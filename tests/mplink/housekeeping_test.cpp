/*
 * Checks three things: the removal of entries from the global aircraft table, the rule that marks
 * a packet stale, and the text counter step. The fixture resets every slot and the count around
 * each test. Fill appends entries whose message and trail count show whether slots moved or were
 * cleared.
 */
#include "mplink/housekeeping.h"

#include <gtest/gtest.h>

#include <string>

#include "mplink/traffic.h"
#include "rtl/errors.h"

namespace {

class Housekeeping : public ::testing::Test {
 protected:
  void SetUp() override { ClearTable(); }
  void TearDown() override { ClearTable(); }
  // Every slot is reset, not just those in use, so a check that a freed slot is empty cannot pass
  // on leftovers.
  static void ClearTable() {
    for (aircraft& a : AircraftTable) a = aircraft{};
    AircraftCount = 0;
  }
  // Writes at AircraftCount with no bound, so callers keep the total within kAircraftSlots.
  static void Fill(std::initializer_list<const char*> callsigns) {
    for (const char* c : callsigns) {
      AircraftTable[AircraftCount].Callsign = c;
      AircraftTable[AircraftCount].LastMessage = std::string(c) + " says";
      AircraftTable[AircraftCount].TrailCount = 3;
      ++AircraftCount;
    }
  }
  static std::string Callsigns() {
    std::string s;
    for (int32_t i = 0; i < AircraftCount; ++i) s += AircraftTable[i].Callsign + " ";
    return s;
  }
};

TEST_F(Housekeeping, RemovalClosesTheGapKeepingTheOrder) {
  Fill({"A", "B", "C", "D"});
  // Removing index 1 from A B C D moves C and D down one slot each, giving A C D.
  RemoveAircraft(1);
  EXPECT_EQ(Callsigns(), "A C D ");
  EXPECT_EQ(AircraftTable[1].LastMessage, "C says");
  // The freed slot holds nothing of the entry that moved out of it.
  EXPECT_EQ(AircraftTable[3].Callsign, "");
  EXPECT_EQ(AircraftTable[3].TrailCount, 0);
  RemoveAircraft(2);
  EXPECT_EQ(Callsigns(), "A C ");
  RemoveAircraft(0);
  RemoveAircraft(0);
  EXPECT_EQ(AircraftCount, 0);
}

TEST_F(Housekeeping, RemovalOutsideTheEntriesInUseChangesNothing) {
  Fill({"A", "B"});
  // Index 2 equals the count and -1 is negative, so neither names an entry in use.
  RemoveAircraft(2);
  RemoveAircraft(-1);
  EXPECT_EQ(Callsigns(), "A B ");
}

TEST_F(Housekeeping, RemovalOfTheLastOfAFullTable) {
  // A full table checks that the entry in the very last slot moves down and that slot is cleared.
  for (int i = 0; i < kAircraftSlots; ++i) Fill({"X"});
  AircraftTable[kAircraftSlots - 1].Callsign = "LAST";
  RemoveAircraft(0);
  EXPECT_EQ(AircraftCount, kAircraftSlots - 1);
  EXPECT_EQ(AircraftTable[kAircraftSlots - 2].Callsign, "LAST");
  EXPECT_EQ(AircraftTable[kAircraftSlots - 1].Callsign, "");
}

TEST(StaleRule, MoreThanTwentySecondsAcrossMidnight) {
  struct Case {
    uint32_t now, stamp;
    bool stale;
  };
  // Stamps are hundredths of a second since midnight, with 8640000 per day. At now 1500 with a
  // stamp of 8639500, 500 + 1500 = 2000 have passed, which is not stale; at 1501 it is.
  const Case cases[] = {
      {2000, 0, false},
      {2001, 0, true},
      {5000000, 5000000, false},     // a packet of this very moment
      {1000, 8640000 - 500, false},  // 5 s before midnight, seen 10 s after it
      {1500, 8640000 - 500, false},  // exactly 20.00 s across midnight
      {1501, 8640000 - 500, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStale(c.now, c.stamp), c.stale) << c.now << " " << c.stamp;
  }
}

TEST(CountStep, AddsOneToTheDecimalText) {
  struct Case {
    const char* text;
    const char* next;
  };
  const Case cases[] = {
      {"0", "1"},
      {"9", "10"},
      {"-1", "0"},
      // The counter is a signed 32-bit number: past its largest value it wraps.
      {"2147483647", "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(CountStep(c.text), c.next) << c.text;
}

TEST(CountStep, TextThatIsNoNumberThrows) {
  // Empty text, letters and a fraction are all rejected with ConversionError.
  for (const char* text : {"", "abc", "1.5"}) {
    EXPECT_THROW(CountStep(text), ConversionError) << text;
  }
}

}  // namespace
