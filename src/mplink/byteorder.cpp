#include "mplink/byteorder.h"

bool NeedSwap = false;

void InitByteOrder() {
  const uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);  // the byte at the lowest address
  NeedSwap = (first == 1);
}
