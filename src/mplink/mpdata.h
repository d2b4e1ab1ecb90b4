// The station record and the multiplayer packet codec of the station's own position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A runway or taxiway segment of the own airport (an apt.dat row "10").
struct Rdata_draha {
  std::string Designator;  // "xxx" marks a taxiway segment
  double Lat = 0.0;        // latitude comes first in this record
  double Lon = 0.0;
  double Heading = 0.0;  // true heading of the end named by Designator
  double Length = 0.0;   // feet
  double Width = 0.0;    // feet
  bool DepartureEnd1 = false;
  bool DepartureEnd2 = false;
  bool ArrivalEnd1 = false;
  bool ArrivalEnd2 = false;
};

// A neighbouring airport or a fix.
struct Rdata_ostatniletiste {
  double Lon = 0.0;
  double Lat = 0.0;
  std::string Ident;  // at most 10 characters
  bool Important = false;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
};

// A navaid of nav.dat.
struct Rdata_ndbs {
  double Lon = 0.0;
  double Lat = 0.0;
  std::string Ident;  // at most 10 characters
  int32_t TypeCode = 0;
};

constexpr int kOtherAirportSlots = 256;  // at most 254 in use
constexpr int kNavaidSlots = 512;        // at most 511 in use

// The station record: the station fields, then the navigation data of the region.
struct Rdata_letiste {
  double X = 0.0, Y = 0.0, Z = 0.0;  // earth-centred position, metres
  double RefLon = 0.0, RefLat = 0.0;
  double Elevation = 0.0;  // feet
  std::string OutgoingChat;
  std::string Callsign;  // at most 7 characters after the start-up
  std::string Icao;
  double NmPerDegLon = 0.0, NmPerDegLat = 0.0;

  std::vector<Rdata_draha> Runways;  // grows by 5
  int32_t RunwayCount = 0;
  std::vector<Rdata_draha> Taxiways;  // grows by 10
  int32_t TaxiwayCount = 0;
  Rdata_ostatniletiste OtherAirports[kOtherAirportSlots];
  int32_t OtherAirportCount = 0;
  std::vector<Rdata_ostatniletiste> Fixes;  // grows by 20
  int32_t FixCount = 0;
  Rdata_ndbs Navaids[kNavaidSlots];
  int32_t NavaidCount = 0;
};

extern Rdata_letiste StationData;

// The multiplayer wire format (protocol 1.1): one datagram per message, a 32-byte header,
// for position messages a 200-byte position message, then the property block.
constexpr uint32_t kMsgMagic = 0x46474653;  // "FGFS"
constexpr uint32_t kMsgVersion = 0x00010001;
constexpr uint32_t kPositionMsgId = 7;
constexpr uint32_t kChatPropertyId = 10002;
constexpr int32_t kHeaderSize = 32;
constexpr int32_t kPositionMsgSize = 200;
constexpr int32_t kPropertyBlockStart = kHeaderSize + kPositionMsgSize;  // 232
constexpr int32_t kPacketSize = 1024;                                    // no datagram is longer
constexpr int32_t kMaxChatChars = 127;
// The station shows itself to the network as a tower.
inline constexpr char kStationModel[] = "Aircraft/ATC/VerQELradar/atc-tower.xml";

// Header. Its fields are held in wire order: they are filled with converted words and copied
// byte for byte to and from the datagram.
struct msg_hdr {
  uint32_t Magic;
  uint32_t Version;
  uint32_t MsgId;
  uint32_t MsgLen;  // the whole datagram, header included
  uint32_t ReplyAddress;
  uint32_t ReplyPort;
  char Callsign[8];  // NUL-padded; no NUL when all 8 are used
};
static_assert(sizeof(msg_hdr) == kHeaderSize);

// Position message, in wire order like the header: doubles as 64-bit words, singles as
// 32-bit words.
struct msg_pos {
  char Model[96];  // model path, NUL-padded
  uint64_t Time;
  uint64_t Lag;
  uint64_t PosX, PosY, PosZ;  // earth-centred, metres
  uint32_t OriX, OriY, OriZ;  // angle-axis vector, radians
  uint32_t VelX, VelY, VelZ;  // m/s
  uint32_t AngVelX, AngVelY, AngVelZ;
  uint32_t AccX, AccY, AccZ;
  uint32_t AngAccX, AngAccY, AngAccZ;
  uint32_t Reserved;
};
static_assert(sizeof(msg_pos) == kPositionMsgSize);
static_assert(offsetof(msg_pos, Time) == 96 && offsetof(msg_pos, PosX) == 112);
static_assert(offsetof(msg_pos, OriX) == 136 && offsetof(msg_pos, VelX) == 148);
static_assert(offsetof(msg_pos, Reserved) == 196);

// Type letter of a property id: 'F' float, 'I' integer, 'B' boolean (one value word each),
// 'S' string, 'X' no known type.
char PropertyTypeById(uint32_t id);

// Writes the chat property of `text` at the start of `block`, the rest of the block zero;
// `length` becomes its size in bytes. The text is cut to 127 bytes.
void EncodeChatProperty(const std::string& text, uint8_t (&block)[kPacketSize], int32_t& length);

// Fills `buffer` with the station's position packet from StationData and sets `length` to
// the bytes to send. On any failure `length` keeps the caller's value.
void BuildPositionPacket(uint8_t (&buffer)[kPacketSize], int32_t& length);
