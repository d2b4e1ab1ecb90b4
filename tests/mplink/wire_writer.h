// Writes multiplayer datagrams byte by byte in big-endian order, independently of the codec.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace wire {

// One big-endian 32-bit word at `at`.
inline void PutWord(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

class Datagram {
 public:
  std::vector<uint8_t> bytes;

  Datagram& U32(uint32_t v) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    PutWord(bytes.data() + at, v);
    return *this;
  }
  Datagram& U64(uint64_t v) {
    return U32(static_cast<uint32_t>(v >> 32)).U32(static_cast<uint32_t>(v));
  }
  Datagram& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
  Datagram& F64(double v) { return U64(std::bit_cast<uint64_t>(v)); }
  // A fixed-width text field, NUL-padded (cut when the text is longer).
  Datagram& Field(const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    return *this;
  }
  // A property with one value word ("F", "I", "B").
  Datagram& Value(uint32_t id, uint32_t word) { return U32(id).U32(word); }
  // A string property: id, count, one word per byte, and the padding words up to a multiple of
  // 4 character words, each padding word holding `padWord`.
  Datagram& String(uint32_t id, const std::string& text, bool pad = true, uint32_t padWord = 0) {
    U32(id).U32(static_cast<uint32_t>(text.size()));
    for (char c : text) U32(static_cast<unsigned char>(c));
    if (pad) {
      for (std::size_t n = text.size(); n % 4 != 0; ++n) U32(padWord);
    }
    return *this;
  }
  // Header's length field := the datagram's size.
  Datagram& SetLength() {
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(n >> (24 - 8 * i));
    return *this;
  }
};

struct Position {
  std::string callsign = "OK-ABC";
  std::string model = "Aircraft/c172p/Models/c172p.xml";
  uint32_t magic = 0x46474653;
  uint32_t version = 0x00010001;
  uint32_t msgId = 7;
  double x = 3973217.572154028, y = 1009806.935589315, z = 4870165.1659114;  // 14.26 E 50.1 N
  float oriX = 0.0f, oriY = 0.0f, oriZ = 0.0f;
  float velX = 0.0f, velY = 0.0f, velZ = 0.0f;
};

// Header and position message (232 bytes); properties are appended by the caller.
inline Datagram PositionDatagram(const Position& p) {
  Datagram d;
  d.U32(p.magic).U32(p.version).U32(p.msgId).U32(232).U32(0).U32(0).Field(p.callsign, 8);
  d.Field(p.model, 96).F64(1.0).F64(1.0).F64(p.x).F64(p.y).F64(p.z);
  d.F32(p.oriX).F32(p.oriY).F32(p.oriZ).F32(p.velX).F32(p.velY).F32(p.velZ);
  for (int i = 0; i < 9; ++i) d.F32(0.0f);
  d.U32(0);
  return d;
}

// A heap copy of exactly `length` bytes, so that the address sanitizer sees any read past it.
inline std::unique_ptr<uint8_t[]> ExactCopy(const uint8_t* data, std::size_t length) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[length]);
  if (length > 0) std::memcpy(copy.get(), data, length);
  return copy;
}

}  // namespace wire
