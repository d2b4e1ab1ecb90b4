#include "mplink/traffic.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "app/geodesy.h"
#include "mplink/byteorder.h"
#include "rtl/clock.h"

aircraft AircraftTable[kAircraftSlots];
int32_t AircraftCount = 0;

view Views[6];
int32_t CurrentView = 1;

namespace {

constexpr double kKnotsPerMetrePerSecond = 1.9438445;

uint32_t LoadWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, 4);
  return Swap32(word);
}

// The characters of a fixed field up to its first NUL, all of them when there is none.
std::string_view UpToNul(const char* field, std::size_t size) {
  const void* nul = std::memchr(field, '\0', size);
  return std::string_view(field, nul ? static_cast<const char*>(nul) - field : size);
}

// Callsigns have at most 8 characters, so two fixed-size loads per side that may overlap
// (the first and the last 4, or 2, bytes) compare them whole without a library call: with a
// full table the look-up runs this 256 times for every datagram.
bool SameCallsign(const std::string& key, std::string_view callsign) {
  const std::size_t n = callsign.size();
  if (key.size() != n) return false;
  const char* a = key.data();
  const char* b = callsign.data();
  if (n >= 4 && n <= 8) {
    uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4);
    std::memcpy(&b0, b, 4);
    std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n >= 2 && n < 4) {
    uint16_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 2);
    std::memcpy(&b0, b, 2);
    std::memcpy(&a1, a + n - 2, 2);
    std::memcpy(&b1, b + n - 2, 2);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  return std::memcmp(a, b, n) == 0;
}

// The model name is the file name of the model path without its extension: a leading dot
// stays, and a path ending in a separator stays whole.
std::string_view ModelName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos && path.size() > slash + 1) path.remove_prefix(slash + 1);
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}

// Takes a chat text (already cut to 127 bytes) as the pilot's new message when it differs
// from the stored one. A text that is empty up to its first NUL is stored but never announced.
void TakeChat(aircraft& entry, std::string_view text) {
  if (text == std::string_view(entry.LastMessage)) return;
  entry.LastMessage.assign(text.data(), text.size());
  if (!text.empty() && text[0] != '\0') entry.MessagePending = true;
}

// The property block from offset 232. Nothing is ever read beyond the datagram: a value word
// cut off by the end is never read anyway (the loop steps over it and ends), and a string
// whose count word or character words run past the end ends the loop without being stored.
// The position is 64-bit so that a huge count cannot wrap it back into the datagram.
void DecodeProperties(aircraft& a, const uint8_t* buffer, int32_t length) {
  int64_t position = kPropertyBlockStart;
  while (position + 4 < length) {
    const uint32_t id = LoadWord(buffer + position);
    switch (PropertyTypeById(id)) {
      case 'F':
      case 'I':
      case 'B':
        position += 8;
        break;
      case 'S': {
        if (position + 8 > length) return;  // the count word runs past the end
        const uint32_t n = LoadWord(buffer + position + 4);
        const int64_t end = position + 8 + 4 * static_cast<int64_t>(n);
        if (end > length) return;  // so do the character words
        if (id == kChatPropertyId) {
          // Chat texts are bytes; only the first 127 are kept, the rest need not be read.
          char text[kMaxChatChars];
          const uint32_t kept = n < kMaxChatChars ? n : kMaxChatChars;
          for (uint32_t i = 0; i < kept; ++i) {
            text[i] = static_cast<char>(LoadWord(buffer + position + 8 + 4 * i) & 0xFF);
          }
          TakeChat(a, std::string_view(text, kept));
        }
        // Other strings carry nothing the station shows.
        position = end + 4 * ((4 - n % 4) % 4);  // padding words up to a multiple of 4
        break;
      }
      default:  // no known size: step over the id alone
        position += 4;
        break;
    }
  }
}

}  // namespace

aircraft* FindAircraft(std::string_view callsign) {
  for (int32_t i = 0; i < AircraftCount; ++i) {
    if (SameCallsign(AircraftTable[i].Callsign, callsign)) return &AircraftTable[i];
  }
  return nullptr;
}

void ParsePacket(const uint8_t* buffer, int32_t length, uint32_t& msgId) {
  // The out value is defined on every path, also for a datagram too short for a header.
  msgId = 0;
  // A bad datagram from the network must never reach the controller as an error: whatever
  // goes wrong ends its handling here, silently.
  try {
    if (length < kHeaderSize) return;
    msg_hdr header;
    std::memcpy(&header, buffer, kHeaderSize);
    if (Swap32(header.Magic) == kMsgMagic) msgId = Swap32(header.MsgId);
    // The version is not looked at.
    if (msgId == kPositionMsgId) DecodePositionMsg(buffer, length, header);
  } catch (...) {
  }
}

void DecodePositionMsg(const uint8_t* buffer, int32_t length, msg_hdr header) {
  // A position message that is not whole is dropped before it touches the table.
  if (length < kPropertyBlockStart) return;

  const std::string_view callsign = UpToNul(header.Callsign, sizeof header.Callsign);
  aircraft* entry = FindAircraft(callsign);
  if (entry == nullptr) {
    // With all entries in use a new pilot is ignored until the housekeeping frees one.
    if (AircraftCount >= kAircraftSlots) return;
    entry = &AircraftTable[AircraftCount];
    ++AircraftCount;
    entry->Callsign.assign(callsign.data(), callsign.size());
    entry->LastMessage = kNoMessageYet;
    entry->MessagePending = true;
    entry->Model.clear();
    entry->ChatEnabled = true;
    entry->TrailCount = 0;
    entry->Placed = false;
  }
  aircraft& a = *entry;

  msg_pos pos;
  std::memcpy(&pos, buffer + kHeaderSize, kPositionMsgSize);

  const std::string_view model = ModelName(UpToNul(pos.Model, sizeof pos.Model));
  if (model != std::string_view(a.Model)) a.Model.assign(model.data(), model.size());

  a.X = WireToDouble(pos.PosX);
  a.Y = WireToDouble(pos.PosY);
  a.Z = WireToDouble(pos.PosZ);
  CartesianToGeodetic(a.X, a.Y, a.Z, a.Lon, a.Lat, a.Alt);

  a.VelX = WireToSingle(pos.VelX);
  a.VelY = WireToSingle(pos.VelY);
  a.VelZ = WireToSingle(pos.VelZ);
  // The whole vector, climb and descent included.
  a.Speed =
      std::sqrt(a.VelX * a.VelX + a.VelY * a.VelY + a.VelZ * a.VelZ) * kKnotsPerMetrePerSecond;

  a.OriX = WireToSingle(pos.OriX);
  a.OriY = WireToSingle(pos.OriY);
  a.OriZ = WireToSingle(pos.OriZ);
  HeadingFromOrientation(a.Lon, a.Lat, a.OriX, a.OriY, a.OriZ, a.Heading);

  // A property block cut short still renews the stamp: the position part was whole.
  DecodeProperties(a, buffer, length);
  a.LastUpdate = TimeOfDayHundredths();
}
