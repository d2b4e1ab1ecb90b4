/*
 * Checks the station's outgoing encoding byte for byte against datagrams that the test's own wire
 * writer assembles separately. Three things are covered: the property-type table at every range
 * edge, the chat property block and the whole position datagram. ChatBlock and ExpectedPacket
 * build the reference bytes without going through the encoder, so any change to the encoder's
 * layout shows up as a mismatch. Codec runs InitByteOrder first in each test and keeps the station
 * callsign and outgoing chat, which the tests overwrite.
 */
#include "mplink/mpdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mplink/byteorder.h"
#include "wire_writer.h"

namespace {

// Each id just below, at and just above a range edge is checked, so moving any boundary by one
// fails a case; ids outside every range, from 0 up to the largest 32-bit value, give 'X'.
TEST(PropertyType, EveryRangeEdge) {
  struct Case {
    uint32_t id;
    char type;
  } cases[] = {
      {0, 'X'},     {99, 'X'},    {100, 'F'},   {107, 'F'},        {108, 'S'},   {109, 'F'},
      {903, 'F'},   {904, 'B'},   {905, 'S'},   {906, 'F'},        {909, 'F'},   {910, 'X'},
      {929, 'X'},   {930, 'B'},   {931, 'F'},   {932, 'B'},        {933, 'F'},   {1005, 'F'},
      {1006, 'B'},  {1007, 'X'},  {1099, 'X'},  {1100, 'I'},       {1101, 'X'},  {10000, 'X'},
      {10001, 'S'}, {10002, 'S'}, {10003, 'X'}, {10099, 'X'},      {10100, 'S'}, {10109, 'S'},
      {10110, 'X'}, {10199, 'X'}, {10200, 'F'}, {10209, 'F'},      {10210, 'X'}, {10299, 'X'},
      {10300, 'I'}, {10309, 'I'}, {10310, 'X'}, {0xFFFFFFFF, 'X'},
  };
  for (const auto& c : cases) EXPECT_EQ(PropertyTypeById(c.id), c.type) << c.id;
}

// The chat property as the wire carries it: id, count, character words, one zero word.
std::vector<uint8_t> ChatBlock(const std::string& text) {
  // Writes the id, the count and one unpadded word per character, then the closing zero word; for
  // "Hello" that is 4 + 4 + 5 * 4 + 4 = 32 bytes.
  wire::Datagram d;
  d.String(10002, text, false).U32(0);
  return d.bytes;
}

class Codec : public ::testing::Test {
 protected:
  // The tests overwrite the global station callsign and outgoing chat, so SetUp keeps them and
  // TearDown puts them back for the tests that follow.
  void SetUp() override {
    InitByteOrder();
    saved_ = StationData.Callsign;
    savedChat_ = StationData.OutgoingChat;
  }
  void TearDown() override {
    StationData.Callsign = saved_;
    StationData.OutgoingChat = savedChat_;
  }

 private:
  std::string saved_, savedChat_;
};

TEST_F(Codec, ChatPropertyBytes) {
  const std::string long127(127, 'a');
  std::string long150;
  for (int i = 0; i < 150; ++i) long150 += static_cast<char>('A' + i % 26);
  struct Case {
    std::string text;
    int32_t length;
    std::string sent;  // what the property carries
  } cases[] = {
      {"", 12, ""},
      {"Hello", 32, "Hello"},
      {long127, 520, long127},
      {long150, 520, long150.substr(0, 127)},
      // Bytes above 0x7F are characters like any other, not sign-extended into the word.
      {"\xC3\xA9t\xE9", 28, "\xC3\xA9t\xE9"},
      // The cut counts bytes, even inside a multi-byte character.
      {std::string(126, 'x') + "\xC3\xA9", 520, std::string(126, 'x') + "\xC3"},
  };
  // Lengths are 12 bytes of framing plus four per character: 12 for an empty text, 32 for "Hello"
  // and 520 for 127 characters; 150 characters also give 520, because only the first 127 bytes are
  // sent.
  for (const auto& c : cases) {
    uint8_t block[1024];
    // The block starts out as 0xAA, so the final loop proves that the encoder zeroes every byte
    // after the property, up to 1024.
    std::memset(block, 0xAA, sizeof block);
    // Starting at -1 shows that the encoder writes the length rather than leaving it as it was.
    int32_t length = -1;
    EncodeChatProperty(c.text, block, length);
    EXPECT_EQ(length, c.length) << c.text;
    const std::vector<uint8_t> expected = ChatBlock(c.sent);
    // The reference must have the case's length before the bytes are compared, so a wrong case
    // table fails here and not as a byte mismatch.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.length));
    EXPECT_EQ(std::vector<uint8_t>(block, block + c.length), expected) << c.text;
    for (int i = c.length; i < 1024; ++i) ASSERT_EQ(block[i], 0) << c.text << " at " << i;
  }
}

TEST_F(Codec, EmptyChatBlockReadsAsTheWireExample) {
  uint8_t block[1024];
  int32_t length = 0;
  EncodeChatProperty("", block, length);
  // Compared with literal bytes rather than the wire writer, so an error shared by the encoder and
  // the writer would still show.
  const uint8_t expected[12] = {0x00, 0x00, 0x27, 0x12, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(length, 12);
  EXPECT_EQ(std::memcmp(block, expected, 12), 0);
}

// The station's whole datagram, written independently.
std::vector<uint8_t> ExpectedPacket(const std::string& callsign, double x, double y, double z,
                                    const std::string& chat) {
  wire::Datagram d;
  // The header is six words and the 8-byte callsign field, 32 bytes in all; its third word is the
  // message id 7 and its fourth, at bytes 12 to 15, the length that SetLength fills in.
  d.U32(0x46474653).U32(0x00010001).U32(7).U32(0).U32(0).U32(0).Field(callsign, 8);
  // From the 96-byte model field on, the position part runs to byte 228; the zero word after it
  // ends at 232, where the chat block begins.
  d.Field("Aircraft/ATC/VerQELradar/atc-tower.xml", 96).F64(1.0).F64(1.0).F64(x).F64(y).F64(z);
  d.F32(1.0f).F32(0.0f).F32(0.0f);
  for (int i = 0; i < 12; ++i) d.F32(0.0f);
  d.U32(0);
  // The station sends at most 127 bytes of chat, so the reference cuts the text the same way.
  const std::vector<uint8_t> block = ChatBlock(chat.substr(0, 127));
  d.bytes.insert(d.bytes.end(), block.begin(), block.end());
  return d.SetLength().bytes;
}

TEST_F(Codec, PositionPacketBytes) {
  struct Case {
    std::string callsign, chat;
    int32_t length;
    std::string field;  // the callsign field's text
  } cases[] = {
      {"LKPR_TW", "", 244, "LKPR_TW"},
      {"LKPR_TW", "Hello", 264, "LKPR_TW"},
      {"LKPR_TW", std::string(127, 'z'), 752, "LKPR_TW"},
      {"LKPR_TW", std::string(300, 'z'), 752, "LKPR_TW"},
      {"EDDFTWR1", "Hello", 264, "EDDFTWR1"},   // 8 characters: no NUL in the field
      {"EDDFTWR12", "Hello", 264, "EDDFTWR1"},  // longer: cut to 8
      {"", "Hello", 264, ""},
  };
  StationData.X = 3973217.572154028;
  StationData.Y = -1009806.935589315;
  StationData.Z = 4870165.1659114;
  for (const auto& c : cases) {
    StationData.Callsign = c.callsign;
    StationData.OutgoingChat = c.chat;
    uint8_t buffer[1024];
    std::memset(buffer, 0xFF, sizeof buffer);
    int32_t length = 0;
    BuildPositionPacket(buffer, length);
    // The datagram is 232 bytes plus the chat block: 244 with no chat, 264 with "Hello" and 752
    // from 127 characters on, however long the chat is.
    ASSERT_EQ(length, c.length) << c.callsign << " " << c.chat.size();
    const std::vector<uint8_t> expected =
        ExpectedPacket(c.field, StationData.X, StationData.Y, StationData.Z, c.chat);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + length), expected)
        << c.callsign << " " << c.chat.size();
    // The header's length field and the reserved word, spelled out.
    EXPECT_EQ(buffer[12] << 24 | buffer[13] << 16 | buffer[14] << 8 | buffer[15], c.length);
    // Bytes 228 to 231 are the zero word between the position part and the chat block.
    for (int i = 228; i < 232; ++i) EXPECT_EQ(buffer[i], 0);
    // The buffer started out as 0xFF, so this shows that the builder clears the rest of the 1024
    // bytes.
    for (int i = length; i < 1024; ++i) ASSERT_EQ(buffer[i], 0) << "past the datagram at " << i;
  }
}

}  // namespace
