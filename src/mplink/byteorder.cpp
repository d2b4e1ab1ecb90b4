#include "mplink/byteorder.h"

#include <cstring>

bool NeedSwap = false;

namespace {

// Copies the bytes of `from` into `to`, in reverse order when the host needs it.
template <typename To, typename From>
To MoveBytes(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  unsigned char bytes[sizeof(From)];
  std::memcpy(bytes, &from, sizeof(From));
  if (NeedSwap) {
    for (std::size_t i = 0; i < sizeof(From) / 2; ++i) {
      unsigned char b = bytes[i];
      bytes[i] = bytes[sizeof(From) - 1 - i];
      bytes[sizeof(From) - 1 - i] = b;
    }
  }
  To to;
  std::memcpy(&to, bytes, sizeof(To));
  return to;
}

}  // namespace

void InitByteOrder() {
  const uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);  // the byte at the lowest address
  NeedSwap = (first == 1);
}

uint32_t SingleToWire(float value) { return MoveBytes<uint32_t>(value); }
uint64_t DoubleToWire(double value) { return MoveBytes<uint64_t>(value); }
double WireToDouble(uint64_t word) { return MoveBytes<double>(word); }
float WireToSingle(uint32_t word) { return MoveBytes<float>(word); }
uint32_t Swap32(uint32_t word) { return MoveBytes<uint32_t>(word); }
