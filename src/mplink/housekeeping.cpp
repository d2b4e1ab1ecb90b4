#include "mplink/housekeeping.h"

#include <algorithm>
#include <utility>

#include "mplink/traffic.h"
#include "rtl/clock.h"
#include "rtl/conv.h"

bool IsStale(uint32_t now, uint32_t stamp) { return StampAge(now, stamp) > kStaleAgeHundredths; }

void RemoveAircraft(int32_t index) {
  if (index < 0 || index >= AircraftCount) return;
  std::move(AircraftTable + index + 1, AircraftTable + AircraftCount, AircraftTable + index);
  --AircraftCount;
  AircraftTable[AircraftCount] = aircraft{};
}

std::string CountStep(const std::string& text) {
  // 32-bit arithmetic as the counter's type has it: past the largest value it wraps.
  const uint32_t next = static_cast<uint32_t>(StrToInt(text)) + 1u;
  return IntToStr(static_cast<int32_t>(next));
}
