// Host to wire byte order (the wire is big-endian) for 32-bit words and 64-bit doubles.
#pragma once

#include <cstdint>

// True when the host stores numbers in the opposite order to the wire. False until the
// probe has run; only InitByteOrder writes it.
extern bool NeedSwap;

// Probes the host once at start; calling it again gives the same answer.
void InitByteOrder();

// Each conversion only moves bytes (reversed when NeedSwap), so every bit pattern, NaN
// payloads and negative zero included, comes through unchanged.
uint32_t SingleToWire(float value);
uint64_t DoubleToWire(double value);
double WireToDouble(uint64_t word);
float WireToSingle(uint32_t word);
// Serves both directions, host to wire and wire to host.
uint32_t Swap32(uint32_t word);
