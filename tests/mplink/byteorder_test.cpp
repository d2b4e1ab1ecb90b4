/*
 * Checks that the byte-order helpers put words on the wire big-endian. NeedSwap starts false and
 * is set by InitByteOrder to true on a little-endian host. The 32-bit, single and double
 * conversions then reverse bytes only when that flag is set. The fixture probes before and after
 * each test, so tests that set NeedSwap by hand leave it probed for the next one.
 */
#include "mplink/byteorder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>

namespace {

// Copies the value's object representation, so comparing with a byte list shows the order in
// memory whatever the host is.
template <std::size_t N, typename T>
std::array<uint8_t, N> MemoryBytes(T value) {
  // A size that does not match sizeof(T) fails at compile time instead of copying too few or too
  // many bytes.
  static_assert(sizeof(T) == N);
  std::array<uint8_t, N> bytes;
  std::memcpy(bytes.data(), &value, N);
  return bytes;
}

// Read during static initialisation, before any test has probed.
const bool kNeedSwapBeforeProbe = NeedSwap;

TEST(ByteOrderStart, NoSwapUntilTheProbeHasRun) { EXPECT_FALSE(kNeedSwapBeforeProbe); }

class ByteOrder : public ::testing::Test {
 protected:
  // Every test starts from the probed flag, and TearDown undoes any NeedSwap a test wrote by hand.
  void SetUp() override { InitByteOrder(); }
  void TearDown() override { InitByteOrder(); }
};

TEST_F(ByteOrder, ProbeFindsTheHostOrderAndKeepsIt) {
  EXPECT_EQ(NeedSwap, std::endian::native == std::endian::little);
  // Probing again must give the same flag, not toggle it.
  InitByteOrder();
  EXPECT_EQ(NeedSwap, std::endian::native == std::endian::little);
}

// After the probe a converted word lies in memory exactly as it goes on the wire, whatever
// the host.
TEST_F(ByteOrder, ConvertedWordsLieInMemoryBigEndian) {
  using B4 = std::array<uint8_t, 4>;
  using B8 = std::array<uint8_t, 8>;
  EXPECT_EQ(MemoryBytes<4>(Swap32(0x46474653)), (B4{'F', 'G', 'F', 'S'}));
  // 10002 is 0x2712, so the four bytes are 00 00 27 12, with the high byte first.
  EXPECT_EQ(MemoryBytes<4>(Swap32(10002)), (B4{0x00, 0x00, 0x27, 0x12}));
  // 1.0f has the bits 0x3F800000, so its exponent byte 0x3F leads on the wire.
  EXPECT_EQ(MemoryBytes<4>(SingleToWire(1.0f)), (B4{0x3F, 0x80, 0x00, 0x00}));
  EXPECT_EQ(MemoryBytes<4>(SingleToWire(-0.0f)), (B4{0x80, 0x00, 0x00, 0x00}));
  EXPECT_EQ(MemoryBytes<8>(DoubleToWire(1.0)), (B8{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(MemoryBytes<8>(DoubleToWire(-2.5)), (B8{0xC0, 0x04, 0, 0, 0, 0, 0, 0}));

  // Wire bytes are copied into a host word first, as a received datagram would be, and then
  // converted back.
  uint32_t word;
  const uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};
  std::memcpy(&word, one, 4);
  EXPECT_EQ(WireToSingle(word), 1.0f);
  uint64_t dword;
  const uint8_t minus[8] = {0xC0, 0x04, 0, 0, 0, 0, 0, 0};
  std::memcpy(&dword, minus, 8);
  EXPECT_EQ(WireToDouble(dword), -2.5);
}

// Patterns whose bits must survive: NaN payloads (quiet and signalling), negative zero,
// infinities, denormals and asymmetric byte patterns that show a misplaced byte.
constexpr uint32_t kSinglePatterns[] = {
    0x7FC00000, 0x7FA00001, 0xFFC12345, 0x7F800001, 0x80000000, 0x7F800000,
    0xFF800000, 0x00000001, 0x807FFFFF, 0x01020304, 0xDEADBEEF, 0x00000000,
};
constexpr uint64_t kDoublePatterns[] = {
    0x7FF8000000000000, 0x7FF0000000000001, 0xFFF4000000C0FFEE, 0x8000000000000000,
    0x7FF0000000000000, 0xFFF0000000000000, 0x0000000000000001, 0x0102030405060708,
    0xDEADBEEFCAFEF00D, 0x0000000000000000,
};

TEST_F(ByteOrder, RoundTripsKeepEveryBitPattern) {
  // Both flag values are tried, so each direction must be the exact inverse of the other on any
  // host.
  for (bool swap : {true, false}) {
    NeedSwap = swap;
    for (uint32_t bits : kSinglePatterns) {
      // Bits are compared through bit_cast because a NaN never equals itself as a float.
      const uint32_t back =
          std::bit_cast<uint32_t>(WireToSingle(SingleToWire(std::bit_cast<float>(bits))));
      EXPECT_EQ(back, bits) << std::hex << bits << " swap " << swap;
      EXPECT_EQ(Swap32(Swap32(bits)), bits) << std::hex << bits;
    }
    for (uint64_t bits : kDoublePatterns) {
      const uint64_t back =
          std::bit_cast<uint64_t>(WireToDouble(DoubleToWire(std::bit_cast<double>(bits))));
      EXPECT_EQ(back, bits) << std::hex << bits << " swap " << swap;
    }
  }
}

TEST_F(ByteOrder, SwappingReversesTheBytesOfThePattern) {
  NeedSwap = true;
  EXPECT_EQ(Swap32(0x01020304), 0x04030201u);
  // 0x7FA00001 is a signalling NaN; reversed it is 0x0100A07F, with its payload bits unchanged.
  EXPECT_EQ(SingleToWire(std::bit_cast<float>(0x7FA00001u)), 0x0100A07Fu);  // payload intact
  EXPECT_EQ(std::bit_cast<uint32_t>(WireToSingle(0x0100A07Fu)), 0x7FA00001u);
  EXPECT_EQ(DoubleToWire(std::bit_cast<double>(0x7FF0000000000001ull)), 0x010000000000F07Full);
  EXPECT_EQ(std::bit_cast<uint64_t>(WireToDouble(0x0807060504030201ull)), 0x0102030405060708ull);
}

// Before the probe has run, as on a big-endian host, every conversion passes bytes through.
TEST_F(ByteOrder, WithoutSwapEveryConversionPassesBytesThrough) {
  // With the flag cleared, each conversion must return its input bits unchanged.
  NeedSwap = false;
  for (uint32_t bits : kSinglePatterns) {
    EXPECT_EQ(Swap32(bits), bits);
    EXPECT_EQ(SingleToWire(std::bit_cast<float>(bits)), bits);
    EXPECT_EQ(std::bit_cast<uint32_t>(WireToSingle(bits)), bits);
  }
  for (uint64_t bits : kDoublePatterns) {
    EXPECT_EQ(DoubleToWire(std::bit_cast<double>(bits)), bits);
    EXPECT_EQ(std::bit_cast<uint64_t>(WireToDouble(bits)), bits);
  }
}

}  // namespace
