// Simulated traffic of the relay generator: aircraft circling an airport, as wire datagrams.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "mplink/mpdata.h"

struct SimAircraft {
  std::string Callsign;  // "RG001" ...
  std::string Model;     // model path
  double RadiusNm = 0.0;
  double AltitudeFt = 0.0;
  double SpeedKt = 0.0;
  double StartBearing = 0.0;  // degrees from the airport at t = 0
  bool Clockwise = true;
  std::string Chat;  // sent in every datagram until replaced
};

// The kinds of datagrams a flood mixes.
enum class FloodKind { Valid, Malformed, Oversized };

class TrafficSim {
 public:
  // At most kMaxAircraft aircraft, spread over circles of 2 to 20 NM around the point.
  static constexpr int kMaxAircraft = 999;
  TrafficSim(int count, double lon, double lat);

  int Count() const { return static_cast<int>(aircraft_.size()); }
  SimAircraft& Aircraft(int i) { return aircraft_[static_cast<size_t>(i)]; }
  const SimAircraft& Aircraft(int i) const { return aircraft_[static_cast<size_t>(i)]; }

  // Where aircraft i is t seconds after the start: degrees, and its true heading.
  void Track(int i, double t, double& lon, double& lat, double& heading) const;

  // The position datagram of aircraft i at t seconds; never longer than 1024 bytes.
  std::vector<uint8_t> PositionDatagram(int i, double t) const;

  // The next datagram of a flood at t seconds: in turn a valid position of a random aircraft,
  // a malformed datagram (too short, wrong magic or id, cut position, property garbage) or
  // an oversized one (longer than 1024 bytes). None of them names a callsign that is not
  // one of the simulated aircraft, so a flood adds no aircraft of its own.
  std::vector<uint8_t> FloodDatagram(double t, FloodKind& kind);

  // A new chat text for aircraft i, different from its last one.
  void NewChat(int i);

  // The k-th text of an endless series of hostile chat texts, each different from the one
  // before it: line ends, tabs and other control characters, bytes that are not UTF-8, Unicode
  // line separators, up to the 127 bytes a packet carries; never a NUL.
  static std::string HostileChat(uint64_t k);

 private:
  std::vector<SimAircraft> aircraft_;
  double lon_, lat_;
  double nmPerDegLon_, nmPerDegLat_;
  std::mt19937 random_{20240601};
  uint64_t floodCount_ = 0;
  uint64_t chatCount_ = 0;
};
