#include "mplink/mpdata.h"

#include <algorithm>
#include <cstring>

#include "mplink/byteorder.h"

Rdata_letiste StationData;

char PropertyTypeById(uint32_t id) {
  // Ranges in ascending order; each entry holds up to and including `last`.
  struct Range {
    uint32_t last;
    char type;
  };
  static constexpr Range kRanges[] = {
      {99, 'X'},    {107, 'F'},   {108, 'S'},   {903, 'F'},   {904, 'B'},   {905, 'S'},
      {909, 'F'},   {929, 'X'},   {930, 'B'},   {931, 'F'},   {932, 'B'},   {1005, 'F'},
      {1006, 'B'},  {1099, 'X'},  {1100, 'I'},  {10000, 'X'}, {10002, 'S'}, {10099, 'X'},
      {10109, 'S'}, {10199, 'X'}, {10209, 'F'}, {10299, 'X'}, {10309, 'I'},
  };
  for (const Range& r : kRanges) {
    if (id <= r.last) return r.type;
  }
  return 'X';
}

void EncodeChatProperty(const std::string& text, uint8_t (&block)[kPacketSize], int32_t& length) {
  std::memset(block, 0, sizeof block);
  // Chat texts are bytes; the cut is by bytes too.
  const uint32_t count = static_cast<uint32_t>(std::min<std::size_t>(text.size(), kMaxChatChars));
  for (uint32_t i = 1; i <= count; ++i) {
    const uint32_t word = Swap32(static_cast<unsigned char>(text[i - 1]));
    std::memcpy(block + 4 + 4 * i, &word, 4);
  }
  const uint32_t countWord = Swap32(count);
  const uint32_t idWord = Swap32(kChatPropertyId);
  std::memcpy(block + 4, &countWord, 4);
  std::memcpy(block, &idWord, 4);
  // The trailing zero word is part of the property; the padding of the string rule is not
  // sent, since the chat property stands last.
  length = static_cast<int32_t>(4 * count + 12);
}

void BuildPositionPacket(uint8_t (&buffer)[kPacketSize], int32_t& length) {
  // A send tick must never fail on building: any error leaves the length as the caller set it.
  try {
    std::memset(buffer, 0, sizeof buffer);

    msg_hdr hdr{};
    hdr.Magic = Swap32(kMsgMagic);
    hdr.Version = Swap32(kMsgVersion);
    hdr.MsgId = Swap32(kPositionMsgId);
    hdr.ReplyAddress = Swap32(0);
    hdr.ReplyPort = Swap32(0);
    const std::string& callsign = StationData.Callsign;
    std::memcpy(hdr.Callsign, callsign.data(), std::min(callsign.size(), sizeof hdr.Callsign));

    msg_pos pos{};
    std::memcpy(pos.Model, kStationModel, sizeof kStationModel - 1);
    pos.Time = DoubleToWire(1.0);
    pos.Lag = DoubleToWire(1.0);
    pos.PosX = DoubleToWire(StationData.X);
    pos.PosY = DoubleToWire(StationData.Y);
    pos.PosZ = DoubleToWire(StationData.Z);
    // The tower's orientation is the same wherever it stands.
    pos.OriX = SingleToWire(1.0f);
    pos.OriY = SingleToWire(0.0f);
    pos.OriZ = SingleToWire(0.0f);
    pos.VelX = pos.VelY = pos.VelZ = SingleToWire(0.0f);
    pos.AngVelX = pos.AngVelY = pos.AngVelZ = SingleToWire(0.0f);
    pos.AccX = pos.AccY = pos.AccZ = SingleToWire(0.0f);
    pos.AngAccX = pos.AngAccY = pos.AngAccZ = SingleToWire(0.0f);
    pos.Reserved = 0;

    uint8_t chat[kPacketSize];
    int32_t chatLength = 0;
    EncodeChatProperty(StationData.OutgoingChat, chat, chatLength);
    hdr.MsgLen = Swap32(static_cast<uint32_t>(chatLength + kPropertyBlockStart));

    std::memcpy(buffer, &hdr, kHeaderSize);
    std::memcpy(buffer + kHeaderSize, &pos, kPositionMsgSize);
    std::memcpy(buffer + kPropertyBlockStart, chat, static_cast<std::size_t>(chatLength));
    length = kPropertyBlockStart + chatLength;
  } catch (...) {
  }
}
