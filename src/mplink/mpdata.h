// The station record and the multiplayer packet codec of the station's own position.
#pragma once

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
