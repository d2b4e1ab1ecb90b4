// Window-free steps of the link and housekeeping: counters, staleness, table removal.
#pragma once

#include <cstdint>
#include <string>

// An aircraft silent for longer than this (hundredths of a second) is dropped.
constexpr uint32_t kStaleAgeHundredths = 2000;

// The entry stamped `stamp` has sent nothing for more than 20 s at `now`, counted across
// midnight.
bool IsStale(uint32_t now, uint32_t stamp);

// Removes entry `index` of AircraftTable: the later entries move one place down in order,
// AircraftCount goes down by one and the freed slot is left empty. An index outside the
// entries in use changes nothing.
void RemoveAircraft(int32_t index);

// One step of a counter kept as decimal text: read as a signed 32-bit integer, add 1, written
// back as plain decimal digits. Throws ConversionError when the text is not an integer.
std::string CountStep(const std::string& text);
