/*
 * Gives the time of day in hundredths, either from the local clock or from a value fixed by
 * SetTestClock. One Mersenne Twister is shared by Randomize and RandomInt; it starts from seed 1,
 * so until Randomize runs its sequence is the same every run.
 */
#include "rtl/clock.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <random>

namespace {
std::optional<uint32_t> testClock;
std::mt19937 generator(1);
}  // namespace

uint32_t TimeOfDayHundredths() {
  if (testClock) return *testClock;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto sinceEpoch = now.time_since_epoch();
  // The hundredths come from the same clock reading as the seconds. For example, 13:05:07.458
  // gives 4680000 + 30000 + 700 + 45 = 4710745.
  auto centis =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10;
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<uint32_t>(local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
                               static_cast<int>(centis));
}

uint32_t StampAge(uint32_t now, uint32_t stamp) {
  int64_t age = static_cast<int64_t>(now) - static_cast<int64_t>(stamp);
  // A stamp later than now is taken to be from the previous day. For example, now 100 and stamp
  // 8639900 give −8639800 + 8640000 = 200, which is 2 seconds.
  if (age < 0) age += kHundredthsPerDay;
  return static_cast<uint32_t>(age);
}

void SetTestClock(uint32_t hundredths) { testClock = hundredths; }

void SetTestClock(int hours, int minutes, int seconds, int hundredths) {
  SetTestClock(static_cast<uint32_t>(hours * 360000 + minutes * 6000 + seconds * 100 + hundredths));
}

void ClearTestClock() { testClock.reset(); }

void Randomize() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  generator.seed(static_cast<std::mt19937::result_type>(ticks ^ TimeOfDayHundredths()));
}

int32_t RandomInt(int32_t range) {
  if (range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, range - 1)(generator);
}
