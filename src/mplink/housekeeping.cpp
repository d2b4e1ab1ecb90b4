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

std::string TrimBlanks(const std::string& text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  auto first = std::find_if_not(text.begin(), text.end(), blank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}
