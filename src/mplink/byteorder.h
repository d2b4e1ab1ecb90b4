// Host to wire byte order (the wire is big-endian) for 32-bit words and 64-bit doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// True when the host stores numbers in the opposite order to the wire. False until the
// probe has run; only InitByteOrder writes it.
extern bool NeedSwap;

// Probes the host once at start; calling it again gives the same answer.
void InitByteOrder();

namespace byteorder_detail {

// Copies the bytes of `from` into a `To`, in reverse order when the host needs it. Bytes are
// only moved, never computed with, so every bit pattern comes through unchanged. Inline:
// the decoder converts every word of every datagram through here.
template <typename To, typename From>
inline To MoveBytes(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  unsigned char bytes[sizeof(From)];
  std::memcpy(bytes, &from, sizeof(From));
  if (NeedSwap) {
    for (std::size_t i = 0; i < sizeof(From) / 2; ++i) {
      const unsigned char b = bytes[i];
      bytes[i] = bytes[sizeof(From) - 1 - i];
      bytes[sizeof(From) - 1 - i] = b;
    }
  }
  To to;
  std::memcpy(&to, bytes, sizeof(To));
  return to;
}

}  // namespace byteorder_detail

// NaN payloads, infinities and negative zero pass unchanged.
inline uint32_t SingleToWire(float value) { return byteorder_detail::MoveBytes<uint32_t>(value); }
inline uint64_t DoubleToWire(double value) { return byteorder_detail::MoveBytes<uint64_t>(value); }
inline double WireToDouble(uint64_t word) { return byteorder_detail::MoveBytes<double>(word); }
inline float WireToSingle(uint32_t word) { return byteorder_detail::MoveBytes<float>(word); }
// Serves both directions, host to wire and wire to host.
inline uint32_t Swap32(uint32_t word) { return byteorder_detail::MoveBytes<uint32_t>(word); }
