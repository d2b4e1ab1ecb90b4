// The traffic table: one entry per pilot heard on the relay, and the view presets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mplink/mpdata.h"

struct TrailPoint {
  double Lon = 0.0, Lat = 0.0, Alt = 0.0;
};

constexpr int kTrailSlots = 51;  // the radar keeps at most 45 in use

// One traffic entry.
struct aircraft {
  uint32_t LastUpdate = 0;  // hundredths of a second since midnight
  std::string Callsign;
  std::string Model;
  double X = 0.0, Y = 0.0, Z = 0.0;
  double Lon = 0.0, Lat = 0.0, Alt = 0.0;
  double VelX = 0.0, VelY = 0.0, VelZ = 0.0;
  double Speed = 0.0;  // knots
  double OriX = 0.0, OriY = 0.0, OriZ = 0.0;
  double Heading = 0.0;
  double ScreenX = 0.0, ScreenY = 0.0;
  // A radar frame has drawn this entry: until then its screen position may be that of an
  // earlier pilot in the same slot, and picking passes it over.
  bool Placed = false;
  std::string LastMessage;  // at most 127 characters
  bool MessagePending = false;
  bool ChatEnabled = false;
  TrailPoint Trail[kTrailSlots];
  int32_t TrailCount = 0;
};

constexpr int kAircraftSlots = 256;

extern aircraft AircraftTable[kAircraftSlots];
extern int32_t AircraftCount;

// One view preset of the radar.
struct view {
  double PanX = 0.0, PanY = 0.0;
  double ScaleX = 0.0, ScaleY = 0.0;  // nautical miles per pixel
  bool ShowRings = false;
  bool ShowOtherAirports = false;
  bool ShowNavaids = false;
  bool ShowMarkers = false;
  bool ShowFixes = false;
  bool OnlyImportantFixes = false;
};

// Indexed 1 to 5; index 0 is unused.
extern view Views[6];
extern int32_t CurrentView;

// The first entry in use whose callsign is exactly `callsign` (case counts), or nullptr.
aircraft* FindAircraft(std::string_view callsign);

// What a new entry shows until its pilot's first chat text arrives.
inline constexpr char kNoMessageYet[] = "<no message found>";

// Takes one received datagram of `length` bytes (at most 1024): checks the header and hands
// position messages to DecodePositionMsg. `msgId` becomes the header's message id, or 0 when
// the datagram is too short or its magic word does not match. Never throws: a datagram that
// cannot be handled is dropped silently.
void ParsePacket(const uint8_t* buffer, int32_t length, uint32_t& msgId);

// Decodes one position message into the sender's entry of AircraftTable, creating the entry
// when the callsign is new. Called only by ParsePacket.
void DecodePositionMsg(const uint8_t* buffer, int32_t length, msg_hdr header);
