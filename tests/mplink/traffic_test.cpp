/*
 * Decodes hand-built datagrams into the traffic table and checks what each entry ends up holding.
 * The tests cover which headers are accepted and how the header's callsign keys an entry. They
 * also cover how the model name is cut from its path, the position, speed and heading, the time
 * stamp, and the rules for storing and announcing chat. The datagrams come from the wire writer's
 * PositionDatagram with properties appended, and Parse hands the decoder a heap copy of exactly
 * the given length. Each test starts from the fixture's empty table and its clock at 13:45:30.25.
 */
#include "mplink/traffic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/geodesy.h"
#include "mplink/mpdata.h"
#include "traffic_fixture.h"

namespace {

using wire::Datagram;
using wire::Position;
using wire::PositionDatagram;
using Traffic = TrafficTest;

TEST_F(Traffic, HeaderDecidesWhatIsDecoded) {
  struct Case {
    const char* what;
    Position p;
    std::size_t length;
    uint32_t msgId;
    bool decoded;
  };
  // Stands for the whole datagram; any real length is smaller.
  constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  Position base;
  auto with = [&](auto change) {
    Position p = base;
    change(p);
    return p;
  };
  // A datagram under 32 bytes, or with a wrong magic even when byte-swapped, reports id 0 and
  // decodes nothing. Any other id is reported, read big-endian, but only 7 is decoded, and only
  // when all 232 bytes of the position part are present. The version word is not checked.
  const Case cases[] = {
      {"whole position message", base, kWhole, 7, true},
      {"other version", with([](Position& p) { p.version = 0x00020005; }), kWhole, 7, true},
      {"31 bytes", base, 31, 0, false},
      {"empty", base, 0, 0, false},
      {"other magic", with([](Position& p) { p.magic = 0x46474654; }), kWhole, 0, false},
      {"magic in host order", with([](Position& p) { p.magic = 0x53464746; }), kWhole, 0, false},
      {"chat id", with([](Position& p) { p.msgId = 1; }), kWhole, 1, false},
      {"id 6", with([](Position& p) { p.msgId = 6; }), kWhole, 6, false},
      {"id 8", with([](Position& p) { p.msgId = 8; }), kWhole, 8, false},
      {"id 7 in host order", with([](Position& p) { p.msgId = 0x07000000; }), kWhole, 0x07000000,
       false},
      {"header only", base, 32, 7, false},
      {"position message cut", base, 231, 7, false},
      {"position message whole, no properties", base, 232, 7, true},
  };
  for (const Case& c : cases) {
    ClearTable();
    Datagram d = PositionDatagram(c.p);
    // Every case carries a chat property after the position part, so a length of 232 is the
    // position part without it.
    d.String(10002, "hi", false).U32(0);
    const std::size_t length = c.length == kWhole ? d.bytes.size() : c.length;
    EXPECT_EQ(Parse(d.bytes, length), c.msgId) << c.what;
    EXPECT_EQ(AircraftCount, c.decoded ? 1 : 0) << c.what;
    if (c.decoded) {
      // 13:45:30.25 is 13 * 360000 + 45 * 6000 + 30 * 100 + 25 = 4953025 hundredths.
      EXPECT_EQ(AircraftTable[0].LastUpdate, 4953025u) << c.what;
    }
  }
}

TEST_F(Traffic, CallsignIsTheExactKey) {
  const struct {
    std::string field;  // the 8 bytes of the header's callsign field
    std::string key;
  } fields[] = {
      {"ABCDEFGH", "ABCDEFGH"},  // no NUL: all 8 characters
      {std::string("ab\0cd", 5), "ab"},
      {"OK-ABC", "OK-ABC"},
      {"ok-abc", "ok-abc"},  // case makes another pilot
      {"OK-AB", "OK-AB"},    // a prefix is another pilot
      {"OK-ABC", "OK-ABC"},  // known: updated, not added
  };
  // The key is the field up to its first NUL, or all 8 bytes when there is none. It is compared
  // exactly, so case and prefixes make other pilots, and the repeated OK-ABC only updates its
  // entry: 6 packets give 5 entries.
  for (const auto& f : fields) {
    Position p;
    p.callsign = f.field;
    Parse(PositionDatagram(p));
  }
  ASSERT_EQ(AircraftCount, 5);
  const char* keys[] = {"ABCDEFGH", "ab", "OK-ABC", "ok-abc", "OK-AB"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AircraftTable[i].Callsign, keys[i]);
}

// Every length a callsign field can hold, and a difference at every position of it.
TEST_F(Traffic, CallsignsDifferingInOneCharacterAreTwoPilots) {
  // For each length from 1 to 8, the second name differs at one position; sending both names twice
  // must leave exactly two entries, in the order first heard.
  for (std::size_t n = 1; n <= 8; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      ClearTable();
      const std::string first = std::string("ABCDEFGH").substr(0, n);
      std::string second = first;
      second[at] = 'z';
      for (const std::string& callsign : {first, second, first, second}) {
        Position p;
        p.callsign = callsign;
        Parse(PositionDatagram(p));
      }
      ASSERT_EQ(AircraftCount, 2) << first << " " << second;
      EXPECT_EQ(AircraftTable[0].Callsign, first);
      EXPECT_EQ(AircraftTable[1].Callsign, second);
    }
  }
  // An empty callsign is a key like any other, so two packets make one entry.
  ClearTable();
  Position nameless;
  nameless.callsign = "";
  Parse(PositionDatagram(nameless));
  Parse(PositionDatagram(nameless));
  ASSERT_EQ(AircraftCount, 1);
  EXPECT_EQ(AircraftTable[0].Callsign, "");
}

TEST_F(Traffic, PacketUpdatesTheFirstEntryWithItsCallsign) {
  AircraftTable[0].Callsign = "DUP";
  AircraftTable[1].Callsign = "DUP";
  AircraftCount = 2;
  Position p;
  p.callsign = "DUP";
  p.x = 1000.0;
  // With two entries holding the same callsign, only the first one receives the update.
  Parse(PositionDatagram(p));
  EXPECT_EQ(AircraftCount, 2);
  EXPECT_EQ(AircraftTable[0].X, 1000.0);
  EXPECT_EQ(AircraftTable[1].X, 0.0);
}

// The look-up the pilots list uses with the text of a line: names of any length, only the
// entries in use, the first of two with the same callsign.
TEST_F(Traffic, FindAircraftTakesTheFirstEntryInUseWithExactlyTheName) {
  const char* names[] = {"A", "OK", "ABC", "OK-ABC", "LKPR_TWR", "LONGER_THAN_8", "DUP", "DUP"};
  // Eight entries are in use, the last two sharing a name; the name longer than 8 bytes is set
  // directly, since the header field could not carry it.
  for (const char* name : names) AircraftTable[AircraftCount++].Callsign = name;
  AircraftTable[AircraftCount].Callsign = "UNUSED";  // a slot past the entries in use
  const struct {
    const char* name;
    int index;  // -1: not found
  } cases[] = {
      {"A", 0},
      {"OK", 1},
      {"ABC", 2},
      {"OK-ABC", 3},
      {"LKPR_TWR", 4},
      {"LONGER_THAN_8", 5},
      {"DUP", 6},
      {"ok", -1},
      {"OK-AB", -1},
      {"LKPR_TWS", -1},
      {"LONGER_THAN_9", -1},
      {"UNUSED", -1},
      {"", -1},
  };
  // Matching is exact and case-sensitive and limited to the first AircraftCount entries. The empty
  // name matches nothing, because no entry in use has it, even though the cleared slots past the
  // count do.
  for (const auto& c : cases) {
    const aircraft* found = FindAircraft(c.name);
    EXPECT_EQ(found, c.index < 0 ? nullptr : &AircraftTable[c.index]) << c.name;
  }
}

TEST_F(Traffic, ModelNameFromThePath) {
  const struct {
    std::string path, model;
  } cases[] = {
      {"Aircraft/ATC/VerQELradar/atc-tower.xml", "atc-tower"},
      {"Aircraft/abc/Models/abc-1.xml", "abc-1"},
      {"plainname", "plainname"},
      {"models\\a.b.c", "a.b"},
      {".ac", ".ac"},
      {"Aircraft/abc/", "Aircraft/abc/"},
      {"dir/.hidden", ".hidden"},
      {"a/b.c/d", "d"},
      {"", ""},
      {std::string(92, 'M') + ".xml", std::string(92, 'M')},  // 96 characters, no NUL
      {std::string(96, 'M') + "ignored", std::string(96, 'M')},
  };
  // The model is the part after the last slash or backslash, cut at its last dot. A dot at the
  // start is kept, and a path ending in a slash is kept whole. A field with no NUL is read in
  // full, so 92 M plus .xml fill it exactly and lose the .xml, while text past 96 bytes is not
  // part of the field.
  for (const auto& c : cases) {
    Position p;
    p.model = c.path;
    Parse(PositionDatagram(p));
    // Every packet carries the same default callsign, so the one entry just takes each new model.
    ASSERT_EQ(AircraftCount, 1);
    EXPECT_EQ(AircraftTable[0].Model, c.model) << c.path;  // the same pilot, a new model
  }
}

TEST_F(Traffic, PositionSpeedAndHeading) {
  const struct {
    float vx, vy, vz;
    double knots;
  } speeds[] = {
      {3.0f, 4.0f, 0.0f, 9.7192225},
      {0.0f, 0.0f, -5.0f, 9.7192225},  // the vertical part counts
      {0.0f, 0.0f, 0.0f, 0.0},
      {-1.5f, 2.0f, 6.0f, 6.5 * 1.9438445},
  };
  // Speed is the length of the full 3-D velocity in knots, m/s times 1.9438445: (3, 4, 0) is 5
  // m/s, which is 9.7192225 kt, and (-1.5, 2, 6) is sqrt(42.25) = 6.5 m/s.
  for (const auto& s : speeds) {
    Position p;
    p.velX = s.vx;
    p.velY = s.vy;
    p.velZ = s.vz;
    p.oriX = 0.25f;
    p.oriY = -1.5f;
    p.oriZ = 2.0f;
    Parse(PositionDatagram(p));
    const aircraft& a = AircraftTable[0];
    EXPECT_NEAR(a.Speed, s.knots, 1e-9);
    EXPECT_EQ(a.VelX, s.vx);
    EXPECT_EQ(a.VelY, s.vy);
    EXPECT_EQ(a.VelZ, s.vz);

    // The Cartesian position and the orientation are stored unchanged beside the geodetic form;
    // the default Position decodes to 14.26, 50.1 and 1000 m.
    EXPECT_EQ(a.X, p.x);
    EXPECT_EQ(a.Y, p.y);
    EXPECT_EQ(a.Z, p.z);
    EXPECT_NEAR(a.Lon, 14.26, 1e-9);
    EXPECT_NEAR(a.Lat, 50.1, 1e-9);
    EXPECT_NEAR(a.Alt, 1000.0, 1e-6);

    EXPECT_EQ(a.OriX, 0.25);
    EXPECT_EQ(a.OriY, -1.5);
    EXPECT_EQ(a.OriZ, 2.0);
    double heading;
    // The heading must be exactly what HeadingFromOrientation gives for the stored longitude and
    // latitude, and it must lie between 0 and 360.
    HeadingFromOrientation(a.Lon, a.Lat, 0.25, -1.5, 2.0, heading);
    EXPECT_EQ(a.Heading, heading);
    EXPECT_GE(a.Heading, 0.0);
    EXPECT_LE(a.Heading, 360.0);
  }
}

TEST_F(Traffic, TimeStampIsTakenForEveryDecodedPacket) {
  Parse(PositionDatagram(Position{}));
  EXPECT_EQ(AircraftTable[0].LastUpdate, 4953025u);

  SetTestClock(13, 45, 31, 0);
  const Datagram d = PositionDatagram(Position{});
  // 231 bytes is one short of the position part, so the packet is dropped and the earlier stamp is
  // kept.
  Parse(d.bytes, 231);  // not whole: dropped, the stamp stays
  EXPECT_EQ(AircraftTable[0].LastUpdate, 4953025u);
  Parse(d);
  // 13:45:31.00 is 4953100 hundredths, 75 later than the first stamp.
  EXPECT_EQ(AircraftTable[0].LastUpdate, 4953100u);
}

TEST_F(Traffic, NewEntryStartsFreshInAUsedSlot) {
  // What a removed pilot left in the slot.
  aircraft& slot = AircraftTable[0];
  slot.Callsign = "OLD";
  slot.LastMessage = "old text";
  slot.MessagePending = false;
  slot.ChatEnabled = false;
  slot.TrailCount = 30;
  slot.Placed = true;
  slot.ScreenX = 120.0;
  slot.Model = "old";
  Position p;
  p.model = "Aircraft/abc/Models/abc-1.xml";
  // The new callsign takes the first slot. Decoding resets the slot's message, pending and chat
  // flags, trail and placement, and takes the callsign OK-ABC and the model from the packet.
  Parse(PositionDatagram(p));
  ASSERT_EQ(AircraftCount, 1);
  EXPECT_EQ(slot.Callsign, "OK-ABC");
  EXPECT_EQ(slot.LastMessage, "<no message found>");
  EXPECT_TRUE(slot.MessagePending);
  EXPECT_TRUE(slot.ChatEnabled);
  EXPECT_EQ(slot.TrailCount, 0);
  EXPECT_FALSE(slot.Placed);  // the screen position is the old pilot's until a frame draws
  EXPECT_EQ(slot.Model, "abc-1");

  // A known pilot's chat switch and trail belong to other parts of the station.
  slot.ChatEnabled = false;
  slot.TrailCount = 7;
  slot.MessagePending = false;
  slot.Placed = true;
  // An update of a known pilot leaves those flags as they were. With no chat property in the
  // packet, it also keeps the stored text and its pending flag.
  Parse(PositionDatagram(p));
  EXPECT_FALSE(slot.ChatEnabled);
  EXPECT_EQ(slot.TrailCount, 7);
  EXPECT_TRUE(slot.Placed);
  EXPECT_FALSE(slot.MessagePending);
  EXPECT_EQ(slot.LastMessage, "<no message found>");
}

TEST_F(Traffic, ChatRules) {
  std::string text150;
  for (int i = 0; i < 150; ++i) text150 += static_cast<char>('a' + i % 26);
  const std::string none = "\x01none";  // marks a packet without a chat property
  const struct {
    std::string chat;
    bool clearFirst;  // the chat list took the previous message
    std::string stored;
    bool pending;
  } steps[] = {
      {none, false, "<no message found>", true},  // new pilot, no chat yet
      {"", false, "", true},                      // empty: stored, pending from creation
      {"Hi", true, "Hi", true},
      {"Hi", true, "Hi", false},  // the same text again changes nothing
      {"Hi ", false, "Hi ", true},
      {"", true, "", false},                                            // empty: never announced
      {std::string("\0abc", 4), true, std::string("\0abc", 4), false},  // empty up to the NUL
      {none, true, std::string("\0abc", 4), false},
      {text150, true, text150.substr(0, 127), true},
      {text150, true, text150.substr(0, 127), false},  // equal after the cut
      {text150.substr(0, 127), true, text150.substr(0, 127), false},
      {"\xC3\xA9t\xE9", true, "\xC3\xA9t\xE9", true},  // bytes, not signed characters
  };
  // The steps run in order on one entry, each depending on what the previous one left. A text that
  // differs from the stored one after the 127-byte cut is stored and marked pending. The same text
  // again, an empty text or a text whose first byte is NUL is stored without marking, and a packet
  // without chat keeps both.
  for (const auto& s : steps) {
    if (s.clearFirst) AircraftTable[0].MessagePending = false;
    Datagram d = PositionDatagram(Position{});
    // The chat bytes are written unpadded and followed by the closing zero word.
    if (s.chat != none) d.String(10002, s.chat, false).U32(0);
    Parse(d);
    ASSERT_EQ(AircraftCount, 1);
    EXPECT_EQ(AircraftTable[0].LastMessage, s.stored) << "chat " << s.chat;
    EXPECT_EQ(AircraftTable[0].MessagePending, s.pending) << "chat " << s.chat;
  }
}

TEST_F(Traffic, PropertyWalkFindsTheChatBehindOtherProperties) {
  Datagram d = PositionDatagram(Position{});
  // Value words that would derail a walk that read them as ids: 108 is a string id and
  // 0xFFFFFFFF a count past the end.
  for (uint32_t id : {100u, 101u, 107u, 109u, 500u, 903u, 906u, 931u, 1005u, 10200u, 10209u}) {
    d.Value(id, 108);
  }
  // The value 0xFFFFFFFF on id 1100 must be taken as a value, not as a count.
  d.Value(1100, 0xFFFFFFFF).Value(10300, 108).Value(904, 108).Value(930, 108).Value(1006, 108);
  d.U32(50).U32(929).U32(10210);              // no known type: four bytes each
  // Padded strings whose padding words hold 100, a float id, which the walk must step over.
  d.String(10001, "OtherString", true, 100);  // read and dropped
  d.String(108, "x", true, 100).String(905, "yz", true, 100).String(10109, "", true);
  d.String(10002, "found", false).U32(0);
  Parse(d);
  EXPECT_EQ(AircraftTable[0].LastMessage, "found");
}

TEST_F(Traffic, StringPropertyStepsOverItsPadding) {
  // Padding words hold a float id, so a walk that does not skip them exactly loses the chat.
  const struct {
    std::string text;
    std::size_t step;
  } cases[] = {{"abcde", 40}, {"abcd", 24}, {"", 8}, {"abcdefg", 40}, {"a", 24}};
  for (const auto& c : cases) {
    ClearTable();
    Datagram d = PositionDatagram(Position{});
    d.String(10100, c.text, true, 100);
    // A padded string takes its id, its count and its characters rounded up to a multiple of four
    // words: "abcde" is 8 + 8 * 4 = 40 bytes, "a" is 8 + 4 * 4 = 24 and "" is just 8.
    ASSERT_EQ(d.bytes.size(), 232 + c.step) << c.text;
    d.String(10002, "OK", false).U32(0);
    Parse(d);
    EXPECT_EQ(AircraftTable[0].LastMessage, "OK") << c.text;
  }
}

TEST_F(Traffic, PropertiesCutOffByTheEndAreNotRead) {
  // Every case ends the walk early; the position part was whole, so the stamp is renewed
  // and what was whole before the cut is kept.
  auto counted = [](uint32_t count, int words) {
    Datagram d = PositionDatagram(Position{});
    d.String(10002, "first", false).U32(0);
    d.U32(10002).U32(count);
    for (int i = 0; i < words; ++i) d.U32('z');
    return d;
  };
  auto cut = [](uint32_t id, int extraBytes) {
    Datagram d = PositionDatagram(Position{});
    d.String(10002, "first", false).U32(0);
    d.U32(id);
    for (int i = 0; i < extraBytes; ++i) d.bytes.push_back(0x41);
    return d;
  };
  const struct {
    const char* what;
    Datagram d;
  } cases[] = {
      {"count one past the words", counted(6, 5)},
      {"count far past the end", counted(200, 3)},
      {"count whose bytes wrap 32 bits", counted(0x40000000, 2)},
      {"count 0x40000001", counted(0x40000001, 2)},
      {"largest count", counted(0xFFFFFFFF, 4)},
      {"count word cut to 1 byte", cut(10002, 1)},
      {"count word cut to 3 bytes", cut(10002, 3)},
      {"value word cut to 1 byte", cut(100, 1)},
      {"value word cut to 3 bytes", cut(1100, 3)},
  };
  // Each case follows a whole "first" chat property with a count past the words present or a word
  // cut short; the decoder stops there and keeps "first". For 0x40000000, the count times four
  // bytes wraps to 0 in 32 bits, and for 0x40000001 it wraps to 4.
  for (const auto& c : cases) {
    ClearTable();
    Parse(c.d);
    ASSERT_EQ(AircraftCount, 1) << c.what;
    EXPECT_EQ(AircraftTable[0].LastMessage, "first") << c.what;
    EXPECT_EQ(AircraftTable[0].LastUpdate, 4953025u) << c.what;
  }
}

TEST_F(Traffic, FullTableIgnoresNewCallsigns) {
  for (int i = 0; i < 256; ++i) {
    Position p;
    p.callsign = "P" + std::to_string(i);
    Parse(PositionDatagram(p));
  }
  // 256 distinct callsigns fill the table.
  ASSERT_EQ(AircraftCount, 256);
  const std::string lastCallsign = AircraftTable[255].Callsign;

  Position newcomer;
  newcomer.callsign = "NEW";
  Datagram d = PositionDatagram(newcomer);
  d.String(10002, "let me in", false).U32(0);
  // A new callsign in a full table makes no entry and its chat is stored nowhere: the last slot
  // keeps its callsign and its initial message.
  Parse(d);
  EXPECT_EQ(AircraftCount, 256);
  EXPECT_EQ(Find("NEW"), nullptr);
  EXPECT_EQ(AircraftTable[255].Callsign, lastCallsign);
  EXPECT_EQ(AircraftTable[255].LastMessage, "<no message found>");

  // Known pilots are still heard.
  Position known;
  known.callsign = "P255";
  known.x = 1234.0;
  Parse(PositionDatagram(known));
  EXPECT_EQ(AircraftTable[255].X, 1234.0);
}

TEST_F(Traffic, StationPacketParsesBackToItsPlace) {
  // The station globals that the test overwrites are kept here and put back at the end.
  const std::string saved = StationData.Callsign, savedChat = StationData.OutgoingChat;
  const double savedX = StationData.X, savedY = StationData.Y, savedZ = StationData.Z;
  const struct {
    double lon, lat, alt;
    std::string chat, stored;
  } cases[] = {
      {14.26, 50.1, 1000.0, "Hello", "Hello"},
      {-122.375, 37.619, 13.0, std::string(127, 'q'), std::string(127, 'q')},
      {151.18, -33.95, 21.0, std::string(200, 'r'), std::string(127, 'r')},
      {0.0, 0.0, 0.0, "", ""},
  };
  for (const auto& c : cases) {
    ClearTable();
    StationData.Callsign = "LKPR_TW";
    StationData.OutgoingChat = c.chat;
    // The station's own datagram is fed back through the decoder. The place survives the Cartesian
    // round trip to 1e-9 degrees and 1e-6 m, and the model comes from the tower path. The velocity
    // words are zero, so the speed is 0, and chat past 127 bytes arrives cut.
    GeodeticToCartesian(c.lon, c.lat, c.alt, StationData.X, StationData.Y, StationData.Z);
    uint8_t buffer[1024];
    int32_t length = 0;
    BuildPositionPacket(buffer, length);
    uint32_t msgId = 0;
    // An exact-size copy, so the decoder gets no bytes past the length that the builder reported.
    auto exact = wire::ExactCopy(buffer, static_cast<std::size_t>(length));
    ParsePacket(exact.get(), length, msgId);
    EXPECT_EQ(msgId, 7u);
    const aircraft* a = Find("LKPR_TW");
    ASSERT_NE(a, nullptr) << c.lon;
    EXPECT_NEAR(a->Lon, c.lon, 1e-9);
    EXPECT_NEAR(a->Lat, c.lat, 1e-9);
    EXPECT_NEAR(a->Alt, c.alt, 1e-6);
    EXPECT_EQ(a->Model, "atc-tower");
    EXPECT_EQ(a->Speed, 0.0);
    EXPECT_EQ(a->LastMessage, c.stored);
  }
  StationData.Callsign = saved;
  StationData.OutgoingChat = savedChat;
  StationData.X = savedX;
  StationData.Y = savedY;
  StationData.Z = savedZ;
}

}  // namespace
