// Random and mutated datagrams: the decoder never reads past a datagram, never writes past the
// table and never stores a chat text longer than 127 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "mplink/traffic.h"
#include "traffic_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define RADAR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RADAR_UNDER_ASAN 1
#endif
#endif

namespace {

using wire::Datagram;
using wire::Position;
using wire::PositionDatagram;
using wire::PutWord;

#ifdef RADAR_UNDER_ASAN
constexpr int kDatagrams = 250'000;  // the sanitizer build runs unoptimised and instrumented
#else
constexpr int kDatagrams = 1'000'000;
#endif

// Ids on both sides of every edge of the property-type table.
constexpr uint32_t kEdgeIds[] = {
    0,     99,    100,   107,   108,   109,   903,   904,   905,   906,
    909,   910,   929,   930,   931,   932,   933,   1005,  1006,  1007,
    1099,  1100,  1101,  10000, 10001, 10002, 10003, 10099, 10100, 10109,
    10110, 10199, 10200, 10209, 10210, 10299, 10300, 10309, 10310, 0xFFFFFFFF,
};

// Counts that run past any datagram, some of them chosen to wrap 32-bit arithmetic.
constexpr uint32_t kBadCounts[] = {
    128,        200,        250,        1000,       0x3FFFFFFF, 0x40000000, 0x40000001,
    0x7FFFFFFF, 0x80000000, 0xBFFFFFFF, 0xC0000000, 0xFFFFFFFE, 0xFFFFFFFF,
};

class Robustness : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    // The datagrams are made from a pool built once, so that the parsing, not the making,
    // takes the time.
    for (int i = 0; i < 64; ++i) pool_.push_back(Realistic());
    bare_ = PositionDatagram(Position{}).bytes;
  }

  // xorshift64*, seeded.
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>((Next() >> 32) % n); }
  uint32_t Below(std::size_t n) { return Below(static_cast<uint32_t>(n)); }
  void FillRandom(uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 8) {
      const uint64_t r = Next();
      std::memcpy(bytes + i, &r, std::min<std::size_t>(8, n - i));
    }
  }

  // A realistic datagram: model path, a dozen float properties, a string, a chat text of up
  // to 160 bytes, padded or not.
  std::vector<uint8_t> Realistic() {
    Position p;
    p.velX = 30.0f;
    p.oriZ = 1.0f;
    Datagram d = PositionDatagram(p);
    for (uint32_t id = 100; id < 112; ++id) d.Value(id, Below(0xFFFFFFFFu));
    d.Value(1100, 3).Value(904, 1);
    d.String(10001, "call" + std::to_string(Below(1000u)), true);
    std::string chat(Below(161u), '\0');
    FillRandom(reinterpret_cast<uint8_t*>(chat.data()), chat.size());
    d.String(10002, chat, Below(2u) == 0);
    d.U32(0);
    return d.SetLength().bytes;
  }

  // 300 distinct callsigns, more than the table holds; some of all 8 characters.
  static void PutCallsign(std::vector<uint8_t>& bytes, int round) {
    char field[8] = {};
    const std::string callsign = (round % 3 ? "C" : "CALLSN") + std::to_string(round % 300);
    std::memcpy(field, callsign.data(), std::min<std::size_t>(8, callsign.size()));
    std::memcpy(bytes.data() + 24, field, 8);
  }

  static void Feed(const std::vector<uint8_t>& bytes, std::size_t length) {
    Parse(bytes, std::min(length, bytes.size()));
  }

  // After every datagram.
  static bool TableIsSound() {
    if (AircraftCount < 0 || AircraftCount > 256) return false;
    for (int32_t i = 0; i < AircraftCount; ++i) {
      if (AircraftTable[i].LastMessage.size() > 127) return false;
    }
    return true;
  }

  static bool CallsignsAreUnique() {
    std::set<std::string> seen;
    for (int32_t i = 0; i < AircraftCount; ++i) {
      if (!seen.insert(AircraftTable[i].Callsign).second) return false;
    }
    return true;
  }

  std::vector<std::vector<uint8_t>> pool_;
  std::vector<uint8_t> bare_;  // header and position message only
};

TEST_F(Robustness, RandomAndMutatedDatagrams) {
  std::vector<uint8_t> bytes;
  std::size_t truncated = 0, truncateAt = 0;
  for (int round = 0; round < kDatagrams; ++round) {
    const uint32_t kind = Below(6u);
    switch (kind) {
      case 0: {  // the pool's datagrams cut at every length in turn
        if (truncateAt > pool_[truncated].size()) {
          truncated = (truncated + 1) % pool_.size();
          truncateAt = 0;
        }
        bytes = pool_[truncated];
        PutCallsign(bytes, round);
        Feed(bytes, truncateAt++);
        break;
      }
      case 1: {  // a string whose count runs past the end
        bytes = bare_;
        PutCallsign(bytes, round);
        const std::size_t words = 2 + Below(130u);
        bytes.resize(232 + 4 * words);
        PutWord(&bytes[232], Below(2u) ? 10002 : kEdgeIds[Below(std::size(kEdgeIds))]);
        PutWord(&bytes[236], Below(2u) ? kBadCounts[Below(std::size(kBadCounts))] : Below(300u));
        for (std::size_t i = 2; i < words; ++i) PutWord(&bytes[232 + 4 * i], Below(256u));
        Feed(bytes, 232 + Below(bytes.size() - 232 + 1));
        break;
      }
      case 2: {  // words around every type edge, small and runaway counts, characters
        bytes = bare_;
        PutCallsign(bytes, round);
        bytes.resize(232 + Below(1024u - 232 + 1));
        for (std::size_t at = 232; at + 4 <= bytes.size(); at += 4) {
          const uint32_t pick = Below(4u);
          PutWord(&bytes[at], pick == 0   ? kEdgeIds[Below(std::size(kEdgeIds))]
                              : pick == 1 ? Below(8u)
                              : pick == 2 ? kBadCounts[Below(std::size(kBadCounts))]
                                          : Below(256u));
        }
        Feed(bytes, bytes.size());
        break;
      }
      case 3: {  // random bytes, often behind a valid header start
        bytes.resize(Below(1025u));
        FillRandom(bytes.data(), bytes.size());
        if (bytes.size() >= 12 && Below(4u) != 0) {
          const uint8_t header[12] = {'F', 'G', 'F', 'S', 0, 1, 0, 1, 0, 0, 0, 7};
          std::memcpy(bytes.data(), header, sizeof header);
        }
        Feed(bytes, bytes.size());
        break;
      }
      default: {  // a pool datagram with some bytes changed, sometimes cut
        bytes = pool_[Below(pool_.size())];
        PutCallsign(bytes, round);
        for (uint32_t n = 1 + Below(8u); n > 0; --n) {
          uint8_t& b = bytes[232 + Below(bytes.size() - 232)];
          b = Below(2u) ? static_cast<uint8_t>(Below(256u)) : static_cast<uint8_t>(b ^ 0xFF);
        }
        Feed(bytes, Below(4u) ? bytes.size() : Below(bytes.size() + 1));
        break;
      }
    }
    ASSERT_TRUE(TableIsSound()) << "round " << round << " kind " << kind;
    if (round % 4096 == 0) {
      ASSERT_TRUE(CallsignsAreUnique()) << "round " << round;
      // The housekeeping frees entries now and then, leaving their old contents in the slots.
      AircraftCount = static_cast<int32_t>(Below(static_cast<uint32_t>(AircraftCount) + 1));
      for (int32_t i = 0; i < AircraftCount; ++i) AircraftTable[i].MessagePending = false;
    }
  }
  EXPECT_TRUE(CallsignsAreUnique());
}

}  // namespace
