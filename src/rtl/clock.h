// Time of day in hundredths of a second, with a clock that tests can set, and the pseudo-random
// generator.
#pragma once

#include <cstdint>

// Hundredths of a second in a day: 24 × 360000.
constexpr uint32_t kHundredthsPerDay = 8640000;

// hours × 360000 + minutes × 6000 + seconds × 100 + hundredths of the local
// time of day, or the value a test has set.
uint32_t TimeOfDayHundredths();

// Age of a stamp at `now`, running on across midnight.
uint32_t StampAge(uint32_t now, uint32_t stamp);

// Tests fix the clock at a stamp; ClearTestClock goes back to the real clock.
void SetTestClock(uint32_t hundredths);
void SetTestClock(int hours, int minutes, int seconds, int hundredths);
void ClearTestClock();

// Seeds the generator from the clock.
void Randomize();
// A pseudo-random number 0 .. range - 1 (0 when range is not positive).
int32_t RandomInt(int32_t range);
