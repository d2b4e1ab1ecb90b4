/*
 * Pins the clock with SetTestClock to check the time-of-day stamp in hundredths, then checks stamp
 * ages that wrap at midnight and the range of RandomInt.
 */
#include "rtl/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, TestClockGivesTheStampOfItsTime) {
  SetTestClock(13, 45, 30, 25);
  // 13 h 45 min 30 s is 49530 s, so 4953000 hundredths, plus 25.
  EXPECT_EQ(TimeOfDayHundredths(), 4953025u);
  ClearTestClock();
  EXPECT_LT(TimeOfDayHundredths(), kHundredthsPerDay);
}

TEST(Clock, AgeRunsOnAcrossMidnight) {
  struct Case {
    uint32_t now, stamp, age;
  } cases[] = {
      {2000, 0, 2000},
      {1000, 8640000 - 500, 1500},  // stamp 5 s before midnight, now 00:00:10
      {0, 8639999, 1},
      {500, 500, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StampAge(c.now, c.stamp), c.age);
}

TEST(Random, StaysInRange) {
  Randomize();
  for (int i = 0; i < 1000; ++i) {
    int32_t r = RandomInt(26);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 26);
  }
  EXPECT_EQ(RandomInt(0), 0);
}

}  // namespace
