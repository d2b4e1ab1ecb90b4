// The relay link of the real main window against UDP sockets of the test's own on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/geodesy.h"
#include "loopback_peer.h"
#include "main_window_fixture.h"
#include "wire_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

using Peer = BasicLoopbackPeer<Bytes>;

// The LKPR tower of the sample apt.dat.
constexpr double kTowerLon = 14.265704, kTowerLat = 50.106422;

class Link : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The station as the start-up leaves it at LKPR.
    StationData.Callsign = "LKPR_TW";
    StationData.OutgoingChat = "Hello";
    StationData.RefLon = kTowerLon;
    StationData.RefLat = kTowerLat;
    StationData.Elevation = 150.0;
    GeodeticToCartesian(kTowerLon, kTowerLat, 150.0, StationData.X, StationData.Y, StationData.Z);
    w.UDPclient.Host = "127.0.0.1";
    w.UDPclient.Port = relay.Port();
    w.Tposdata.SetInterval(100000);  // ticks only when a test asks for them
  }

  Bytes StationDatagram() const {
    uint8_t buffer[kPacketSize];
    int32_t length = 0;
    BuildPositionPacket(buffer, length);
    return Bytes(buffer, buffer + length);
  }

  // Sends one tick's datagram and waits for it at the relay, so the station's socket is known.
  void OpenLink() {
    w.TposdataTimer(nullptr);
    ASSERT_TRUE(relay.Wait().has_value());
  }

  static wire::Datagram Pilot(const std::string& callsign) {
    wire::Position p;
    p.callsign = callsign;
    return wire::PositionDatagram(p).SetLength();
  }

  Peer relay;
};

TEST_F(Link, GoingOnLineIsRefusedWhileAircraftRemain) {
  AddAircraft("OK-ABC", TimeOfDayHundredths());
  const std::string sentBefore = w.EpacketTX.Text();
  bool checkedWhileShown = false, timerWhileShown = true;
  modal.ExpectBox([&](const ModalRequest&) {
    checkedWhileShown = w.CBonline.Checked();
    timerWhileShown = w.Tposdata.Enabled();
  });
  w.Tposdata.SetInterval(20);
  w.CBonline.SetChecked(true);

  ASSERT_EQ(modal.Opened().size(), 1u);
  EXPECT_EQ(modal.Opened()[0].text,
            "Can not connect to server - please wait for previous connection timeout");
  EXPECT_EQ(modal.Opened()[0].caption, "Connection error");
  EXPECT_TRUE(checkedWhileShown);
  EXPECT_FALSE(timerWhileShown);
  EXPECT_FALSE(w.CBonline.Checked());
  EXPECT_FALSE(w.Tposdata.Enabled());
  RunMainLoopFor(200);
  EXPECT_TRUE(relay.Drain().empty());
  EXPECT_EQ(w.EpacketTX.Text(), sentBefore);
  EXPECT_FALSE(w.UDPclient.Connected());
}

TEST_F(Link, OnLineTheTimerSendsTheStationsDatagramAndCountsEachSend) {
  const int32_t sentBefore = Count(w.EpacketTX);
  w.Tposdata.SetInterval(50);
  w.CBonline.SetChecked(true);
  EXPECT_TRUE(w.Tposdata.Enabled());
  // The socket waits for the first send.
  EXPECT_FALSE(w.UDPclient.Connected());

  std::optional<Bytes> first = relay.Wait();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, StationDatagram());
  EXPECT_EQ(ntohs(relay.From().sin_port), w.UDPclient.LocalPort());
  const uint16_t stationPort = relay.From().sin_port;

  // The next tick sends the same datagram on the same socket.
  std::optional<Bytes> second = relay.Wait();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(relay.From().sin_port, stationPort);
  w.CBonline.SetChecked(false);
  EXPECT_FALSE(w.Tposdata.Enabled());
  EXPECT_FALSE(w.UDPclient.Connected());

  // So did any tick since; each send was counted.
  int32_t later = 1;
  while (std::optional<Bytes> d = relay.Poll()) {
    EXPECT_EQ(*d, *first);
    EXPECT_EQ(relay.From().sin_port, stationPort);
    ++later;
  }
  EXPECT_EQ(Count(w.EpacketTX), sentBefore + 1 + later);

  // Read back, the datagram is the tower at LKPR at 150 ft saying "Hello".
  ClearTable();
  uint32_t id = 0;
  ParsePacket(first->data(), static_cast<int32_t>(first->size()), id);
  ASSERT_EQ(AircraftCount, 1);
  EXPECT_EQ(AircraftTable[0].Callsign, "LKPR_TW");
  EXPECT_EQ(AircraftTable[0].Model, "atc-tower");
  EXPECT_NEAR(AircraftTable[0].Lon, kTowerLon, 1e-9);
  EXPECT_NEAR(AircraftTable[0].Lat, kTowerLat, 1e-9);
  EXPECT_NEAR(AircraftTable[0].Alt, 150.0, 1e-3);
  EXPECT_EQ(AircraftTable[0].LastMessage, "Hello");
}

TEST_F(Link, UncheckingBeforeTheFirstTickSendsNothing) {
  const std::string sentBefore = w.EpacketTX.Text();
  w.Tposdata.SetInterval(100);
  w.CBonline.SetChecked(true);
  w.CBonline.SetChecked(false);
  RunMainLoopFor(300);
  EXPECT_TRUE(relay.Drain().empty());
  EXPECT_EQ(w.EpacketTX.Text(), sentBefore);
}

TEST_F(Link, OnlyTheRelaysDatagramsReachTheTable) {
  OpenLink();
  const sockaddr_in station = relay.From();
  const int32_t receivedBefore = Count(w.EpacketRX);

  // A stranger's datagram goes first; the relay's one behind it.
  Peer stranger;
  stranger.SendTo(station, Pilot("OK-XYZ").bytes);
  relay.SendTo(station, Pilot("OK-ABC").bytes);
  ASSERT_TRUE(RunMainLoopUntil([] { return AircraftCount > 0; }, 3000));
  RunMainLoopFor(100);
  EXPECT_EQ(TableCallsigns(), "OK-ABC");
  EXPECT_EQ(Count(w.EpacketRX), receivedBefore + 1);

  // A second packet of the same pilot updates his entry.
  wire::Position moved;
  moved.callsign = "OK-ABC";
  moved.model = "Aircraft/b1900d/Models/b1900d.xml";
  relay.SendTo(station, wire::PositionDatagram(moved).SetLength().bytes);
  ASSERT_TRUE(RunMainLoopUntil([&] { return Count(w.EpacketRX) == receivedBefore + 2; }, 3000));
  EXPECT_EQ(TableCallsigns(), "OK-ABC");
  EXPECT_EQ(AircraftTable[0].Model, "b1900d");
}

TEST_F(Link, EveryReceiveEventCountsAlsoForDatagramsThatChangeNothing) {
  OpenLink();
  const sockaddr_in station = relay.From();
  wire::Position otherMagic;
  otherMagic.magic = 0x46474654;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"10 bytes", Bytes(10, 0x46)},
      {"other magic word", wire::PositionDatagram(otherMagic).SetLength().bytes},
      {"empty", Bytes()},
  };
  for (const Case& c : cases) {
    const int32_t before = Count(w.EpacketRX);
    relay.SendTo(station, c.bytes);
    EXPECT_TRUE(RunMainLoopUntil([&] { return Count(w.EpacketRX) == before + 1; }, 3000)) << c.what;
    RunMainLoopFor(50);
    EXPECT_EQ(Count(w.EpacketRX), before + 1) << c.what;
    EXPECT_EQ(AircraftCount, 0) << c.what;
  }
}

TEST_F(Link, ClosedRelayPortGivesOneBoxAndTakesTheStationOffLineFirst) {
  {
    Peer gone;
    w.UDPclient.Port = gone.Port();
  }  // nobody listens there any more
  struct Seen {
    std::string text, caption;
    bool online, timer;
  };
  std::vector<Seen> seen;
  auto record = [&](const ModalRequest& r) {
    seen.push_back({r.text, r.caption, w.CBonline.Checked(), w.Tposdata.Enabled()});
  };
  modal.ExpectBox(record).ExpectBox(record);
  w.Tposdata.SetInterval(50);
  w.CBonline.SetChecked(true);
  ASSERT_TRUE(RunMainLoopUntil([&] { return !seen.empty(); }, 3000));
  RunMainLoopFor(300);

  // The refusal of the port comes back as an error of the socket: one box with the system's
  // text; when it surfaced inside a send, the send's own box follows it.
  ASSERT_GE(seen.size(), 1u);
  ASSERT_LE(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Chyba UDP port");
  EXPECT_FALSE(seen[0].text.empty());
  if (seen.size() == 2) {
    EXPECT_EQ(seen[1].text, "chyba pri odesilani");
    EXPECT_EQ(seen[1].caption, "odchozi data");
  }
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.online);
    EXPECT_FALSE(s.timer);
  }
  EXPECT_FALSE(w.CBonline.Checked());
  EXPECT_FALSE(w.UDPclient.Connected());
  const int32_t sent = Count(w.EpacketTX);
  RunMainLoopFor(300);
  EXPECT_EQ(Count(w.EpacketTX), sent);

  // On-line again, to a relay that listens: a fresh socket at the first send, the counter
  // going on from where it stood.
  w.UDPclient.Port = relay.Port();
  w.CBonline.SetChecked(true);
  ASSERT_TRUE(relay.Wait().has_value());
  w.CBonline.SetChecked(false);
  EXPECT_EQ(Count(w.EpacketTX), sent + 1 + static_cast<int32_t>(relay.Drain().size()));
}

TEST_F(Link, ErrorInsideTheSendIsFollowedByTheSendsOwnBox) {
  // A relay host that does not resolve fails inside Connect, so the send that follows has no
  // socket.
  w.UDPclient.Host = "";
  w.CBonline.SetChecked(true);
  const int32_t sent = Count(w.EpacketTX);
  struct Seen {
    std::string text, caption;
    bool online;
  };
  std::vector<Seen> seen;
  auto record = [&](const ModalRequest& r) {
    seen.push_back({r.text, r.caption, w.CBonline.Checked()});
  };
  modal.ExpectBox(record).ExpectBox(record);
  w.TposdataTimer(nullptr);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Chyba UDP port");
  EXPECT_FALSE(seen[0].text.empty());
  EXPECT_EQ(seen[1].text, "chyba pri odesilani");
  EXPECT_EQ(seen[1].caption, "odchozi data");
  EXPECT_FALSE(seen[0].online);
  EXPECT_FALSE(seen[1].online);
  EXPECT_FALSE(w.Tposdata.Enabled());
  EXPECT_EQ(Count(w.EpacketTX), sent + 1);
}

TEST_F(Link, BuilderThatFailsSkipsTheSendButCountsTheAttempt) {
  w.CBonline.SetChecked(true);
  const int32_t sent = Count(w.EpacketTX);
  PositionPacketBuilder = [](uint8_t(&)[kPacketSize], int32_t&) {};
  w.TposdataTimer(nullptr);
  EXPECT_TRUE(modal.Opened().empty());
  EXPECT_TRUE(w.CBonline.Checked());
  EXPECT_TRUE(w.Tposdata.Enabled());
  EXPECT_FALSE(w.UDPclient.Connected());
  EXPECT_EQ(Count(w.EpacketTX), sent + 1);
  RunMainLoopFor(100);
  EXPECT_TRUE(relay.Drain().empty());

  // The next tick with a working builder sends as usual.
  PositionPacketBuilder = BuildPositionPacket;
  w.TposdataTimer(nullptr);
  EXPECT_TRUE(relay.Wait().has_value());
  EXPECT_EQ(Count(w.EpacketTX), sent + 2);
}

TEST_F(Link, SocketErrorEventWithoutTextStillShowsItsBox) {
  w.CBonline.SetChecked(true);
  bool onlineWhileShown = true;
  modal.ExpectBox([&](const ModalRequest&) { onlineWhileShown = w.CBonline.Checked(); });
  w.UDPclientError("", nullptr);
  ASSERT_EQ(modal.Opened().size(), 1u);
  EXPECT_EQ(modal.Opened()[0].text, "");
  EXPECT_EQ(modal.Opened()[0].caption, "Chyba UDP port");
  EXPECT_FALSE(onlineWhileShown);
  EXPECT_FALSE(w.Tposdata.Enabled());
}

}  // namespace
