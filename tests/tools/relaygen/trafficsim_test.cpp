/*
 * Checks the traffic simulator against the station's own decoder, then runs the built relay
 * generator as a subprocess against a UDP component of the test's own. Decoding a datagram with
 * ParsePacket records its sender in the shared aircraft table that FindAircraft, AircraftCount and
 * AircraftTable expose, so each test starts and ends with that table emptied. The tool tests read
 * the tool's standard output line by line: first the listening address, then key=value statistics
 * once it exits.
 */
#include "trafficsim.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "app/geodesy.h"
#include "mplink/byteorder.h"
#include "mplink/traffic.h"
#include "net/udp.h"
#include "rtl/conv.h"

namespace {

// The centre of every simulated circle; the tool test expects the same point back in the station
// line it prints, as lon=14.260000 lat=50.100800.
constexpr double kLon = 14.26, kLat = 50.1008;

class TrafficSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test builds or decodes wire words, so the byte order is set up before any of them.
    InitByteOrder();
    // Without this reset, exact counts such as 6 or 3 aircraft would include aircraft left over
    // from an earlier test.
    AircraftCount = 0;
  }
  void TearDown() override { AircraftCount = 0; }
};

// The station's own decoder reads back what the generator meant to send.
TEST_F(TrafficSimTest, PositionDatagramsDecodeToTheirTrack) {
  TrafficSim sim(6, kLon, kLat);
  // Only aircraft 2, RG003, gets a chat; the others send an empty text, which must decode to an
  // empty LastMessage, as the checks on RG003 and RG002 below expect.
  sim.NewChat(2);
  for (double t : {0.0, 37.5, 600.0}) {
    for (int i = 0; i < sim.Count(); ++i) {
      SCOPED_TRACE(sim.Aircraft(i).Callsign + " at " + FormatFixed(t, 1));
      std::vector<uint8_t> datagram = sim.PositionDatagram(i, t);
      ASSERT_LE(datagram.size(), static_cast<size_t>(kPacketSize));
      uint32_t id = 0;
      ParsePacket(datagram.data(), static_cast<int32_t>(datagram.size()), id);
      EXPECT_EQ(id, kPositionMsgId);
      const aircraft* a = FindAircraft(sim.Aircraft(i).Callsign);
      ASSERT_NE(a, nullptr);
      double lon, lat, heading;
      sim.Track(i, t, lon, lat, heading);
      EXPECT_NEAR(a->Lon, lon, 1e-7);
      EXPECT_NEAR(a->Lat, lat, 1e-7);
      EXPECT_NEAR(a->Alt, sim.Aircraft(i).AltitudeFt, 1e-3);
      EXPECT_NEAR(a->Speed, sim.Aircraft(i).SpeedKt, 1e-3);
      // Through singles on the wire: a hundredth of a degree is far finer than the radar shows.
      double diff = std::fabs(a->Heading - heading);
      // Compared round the circle: 359.995 against 0.003 gives diff 359.992, and 360 minus that
      // gives 0.008, which passes.
      EXPECT_LT(std::min(diff, 360.0 - diff), 1e-2);
      EXPECT_EQ(a->LastMessage, sim.Aircraft(i).Chat);
    }
  }
  EXPECT_EQ(AircraftCount, 6);
  // Aircraft 0 is sent with the first model path, and the table keeps only "c172p" of it.
  EXPECT_EQ(FindAircraft("RG001")->Model, "c172p");
  EXPECT_FALSE(FindAircraft("RG003")->LastMessage.empty());
  EXPECT_TRUE(FindAircraft("RG002")->LastMessage.empty());
}

TEST_F(TrafficSimTest, AircraftFlyAlongTheirCircleAtTheirHeading) {
  TrafficSim sim(12, kLon, kLat);
  double nmPerDegLon, nmPerDegLat;
  NmPerDegree(kLon, kLat, nmPerDegLon, nmPerDegLat);
  for (int i = 0; i < sim.Count(); ++i) {
    SCOPED_TRACE(i);
    for (double t : {0.0, 100.0}) {
      double lon1, lat1, h1, lon2, lat2, h2;
      sim.Track(i, t, lon1, lat1, h1);
      sim.Track(i, t + 0.1, lon2, lat2, h2);
      // Offsets from the centre in nautical miles, so their length must equal the radius.
      double east = (lon1 - kLon) * nmPerDegLon, north = (lat1 - kLat) * nmPerDegLat;
      EXPECT_NEAR(std::hypot(east, north), sim.Aircraft(i).RadiusNm, 1e-9);
      double dEast = (lon2 - lon1) * nmPerDegLon, dNorth = (lat2 - lat1) * nmPerDegLat;
      // atan2(east, north) measures clockwise from north, the same convention as the heading Track
      // returns.
      double course = std::atan2(dEast, dNorth) * 180.0 / M_PI;
      if (course < 0) course += 360.0;
      double diff = std::fabs(course - h1);
      EXPECT_LT(std::min(diff, 360.0 - diff), 0.5);
      // The distance covered in 0.1 s times 36000 is nautical miles per hour: 100 kt covers about
      // 0.002778 NM in 0.1 s.
      EXPECT_NEAR(std::hypot(dEast, dNorth) * 36000.0, sim.Aircraft(i).SpeedKt, 0.5);
    }
  }
}

// What a station reads of a flood (at most 1024 bytes of each datagram) never adds an aircraft
// of its own: every flooded callsign is one of the simulated aircraft.
TEST_F(TrafficSimTest, FloodMixesItsKindsAndAddsNoAircraft) {
  TrafficSim sim(4, kLon, kLat);
  std::set<std::string> callsigns;
  for (int i = 0; i < sim.Count(); ++i) callsigns.insert(sim.Aircraft(i).Callsign);
  int kinds[3] = {0, 0, 0};
  size_t longest = 0;
  // The kind cycles Valid, Malformed, Oversized, so 3000 datagrams give exactly 1000 of each.
  for (int k = 0; k < 3000; ++k) {
    FloodKind kind;
    std::vector<uint8_t> datagram = sim.FloodDatagram(k * 0.001, kind);
    ++kinds[static_cast<int>(kind)];
    if (kind == FloodKind::Oversized) {
      EXPECT_GT(datagram.size(), static_cast<size_t>(kPacketSize));
    } else {
      EXPECT_LE(datagram.size(), static_cast<size_t>(kPacketSize));
    }
    longest = std::max(longest, datagram.size());
    uint32_t id = 0;
    // A station reads at most 1024 bytes, so oversized datagrams are decoded cut to that length.
    ParsePacket(datagram.data(), std::min<int32_t>(static_cast<int32_t>(datagram.size()), 1024),
                id);
    if (kind == FloodKind::Valid) {
      EXPECT_EQ(id, kPositionMsgId);
    }
  }
  EXPECT_EQ(kinds[0], 1000);
  EXPECT_EQ(kinds[1], 1000);
  EXPECT_EQ(kinds[2], 1000);
  EXPECT_LE(longest, 65507u);  // still one UDP datagram
  // Flooded datagrams name only the 4 simulated callsigns, so no more than 4 entries can appear.
  EXPECT_LE(AircraftCount, 4);
  for (int32_t i = 0; i < AircraftCount; ++i)
    EXPECT_EQ(callsigns.count(AircraftTable[i].Callsign), 1u);
}

// Pumps the default GLib main context until done returns true or ms milliseconds pass, sleeping 1
// ms when nothing was dispatched so the loop does not spin; with a done that is always false it is
// a timed pump that delivers the UDP callbacks.
bool RunUntil(const std::function<bool()>& done, int ms) {
  gint64 end = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() >= end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// Runs the built tool against a station-like UDP component of our own on 127.0.0.1.
TEST_F(TrafficSimTest, RelaygenAnswersTheStationWithItsTraffic) {
  // Port 0 lets the tool choose its port, which it reports on its first line.
  std::string command = std::string(RELAYGEN_PATH) +
                        " --port 0 --aircraft 3 --rate 20 --seconds 1 --chat-every 0.3"
                        " --hostile-pilots 1 --wait 5 --linger 1 --stats";
  FILE* tool = popen(command.c_str(), "r");
  ASSERT_NE(tool, nullptr);
  char line[512];
  ASSERT_NE(fgets(line, sizeof line, tool), nullptr);
  std::string first = line;
  ASSERT_EQ(first.rfind("listening=127.0.0.1:", 0), 0u) << first;

  TLUDPComponent udp;
  udp.Host = "127.0.0.1";
  udp.Port = static_cast<uint16_t>(StrToInt(first.substr(20, first.size() - 21)));
  int received = 0, hostileDatagrams = 0, hostileTexts = 0;
  std::string lastHostile;
  udp.OnReceive = [&](TLSocket* s) {
    uint8_t buffer[kPacketSize];
    int n = udp.Get(buffer, sizeof buffer, s);
    uint32_t id = 0;
    ParsePacket(buffer, n, id);
    if (id == kPositionMsgId) ++received;
    // The hostile pilot, the last one, has a new text in every datagram.
    if (n > 32 && std::string(reinterpret_cast<char*>(buffer) + 24, 5) == "RG003") {
      ++hostileDatagrams;
      if (FindAircraft("RG003")->LastMessage != lastHostile) ++hostileTexts;
      lastHostile = FindAircraft("RG003")->LastMessage;
    }
  };
  StationData.Callsign = "LKPR_TW";
  StationData.OutgoingChat = "Hello";
  GeodeticToCartesian(kLon, kLat, 150.0, StationData.X, StationData.Y, StationData.Z);
  uint8_t packet[kPacketSize];
  int32_t length = 0;
  BuildPositionPacket(packet, length);
  ASSERT_TRUE(udp.Connect());
  // The station sends every 200 ms while the tool plays (1 s) and lingers (1 s).
  for (int tick = 0; tick < 8; ++tick) {
    EXPECT_EQ(udp.Send(packet, length), length);
    RunUntil([] { return false; }, 200);
  }

  std::string output;
  while (fgets(line, sizeof line, tool) != nullptr) output += line;
  EXPECT_EQ(pclose(tool), 0) << output;
  // A last short pump delivers datagrams still queued when the tool exited.
  RunUntil([] { return false; }, 50);

  // No datagram is lost on the loopback at this rate: the component got all the tool sent.
  auto value = [&](const std::string& key) {
    // Searching for "\nkey=" matches only a whole key at the start of a line; the first output
    // line was already consumed, so it is never searched.
    size_t at = output.find("\n" + key + "=");
    if (at == std::string::npos) return std::string("<none>");
    // Skips the newline and the '=' to reach the value.
    at += key.size() + 2;
    return output.substr(at, output.find('\n', at) - at);
  };
  EXPECT_EQ(IntToStr(received), value("sent_positions"));
  EXPECT_GE(received, 40);
  EXPECT_EQ(AircraftCount, 3);
  EXPECT_NE(FindAircraft("RG003"), nullptr);
  EXPECT_EQ(value("sent_chats"), "3");
  EXPECT_NE(FindAircraft("RG001")->LastMessage, "");
  EXPECT_NE(output.find("station callsign=LKPR_TW model=atc-tower lon=14.260000 lat=50.100800 "
                        "alt_ft=150.00 chat=Hello\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(value("received_positions"), value("received"));
  EXPECT_GT(hostileDatagrams, 10);
  // HostileChat gives each text a new leading number, so every hostile datagram must show a text
  // unlike the one before it.
  EXPECT_EQ(hostileTexts, hostileDatagrams);
  // The station's chat text as it first came, in hex: "Hello".
  EXPECT_NE(output.find(" datagram=1 gap=-1.000 hex=48656c6c6f\n"), std::string::npos) << output;
  // A second "station_chat" after the first one must not exist.
  EXPECT_EQ(output.find("station_chat", output.find("station_chat") + 1), std::string::npos)
      << "the text never changed, so it is reported once";
  EXPECT_GE(StrToInt(value("received")), 5);
}

TEST_F(TrafficSimTest, HostileChatTextsFitAPacketHoldNoNulAndChangeEveryTime) {
  std::string previous;
  int withLineEnds = 0, notUtf8 = 0;
  // Each text starts with its number k, so consecutive texts differ even when the same case is
  // drawn.
  for (uint64_t k = 0; k < 2000; ++k) {
    const std::string text = TrafficSim::HostileChat(k);
    ASSERT_LE(text.size(), static_cast<size_t>(kMaxChatChars)) << k;
    ASSERT_EQ(text.find('\0'), std::string::npos) << k;
    ASSERT_NE(text, previous) << k;
    withLineEnds += text.find_first_of("\r\n") != std::string::npos;
    notUtf8 += !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
    previous = text;
  }
  // The thresholds are well below the share of cases that always produce these bytes, so the test
  // does not depend on exact draws.
  EXPECT_GT(withLineEnds, 400);
  EXPECT_GT(notUtf8, 400);
}

TEST_F(TrafficSimTest, RelaygenRefusesBadOptions) {
  // Zero aircraft, a non-numeric rate, a port above 65535, an unknown option, a missing value and
  // a negative count; each must end the tool with exit status 1, with its error text discarded.
  for (const char* options : {"--aircraft 0", "--rate x", "--port 70000", "--frobnicate 1",
                              "--seconds", "--hostile-pilots -1"}) {
    SCOPED_TRACE(options);
    std::string command = std::string(RELAYGEN_PATH) + " " + options + " 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

}  // namespace
