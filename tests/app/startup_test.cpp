// The main window's start-up, restart and shut-down, driven through its handlers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/fairport.h"
#include "app/fmain.h"
#include "app/geodesy.h"
#include "fgcom/ffgcomm.h"
#include "mplink/byteorder.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/views.h"
#include "rtl/clock.h"
#include "station_test_support.h"

namespace {

// The tower position in the fixture apt.dat; the start-up must take it as the reference point of
// LKPR.
constexpr double kTowerLat = 50.106422, kTowerLon = 14.265704;

// The small region of the fixtures: LKPR with a tower, two airports without one.
void CopyRegion(FixtureDir& dir) {
  // Each file is copied under the name the start-up reads from the working directory of the
  // fixture.
  dir.CopyFixture("app/apt.dat", "apt.dat");
  dir.CopyFixture("app/nav.dat", "nav.dat");
  dir.CopyFixture("app/fix.dat", "fix.dat");
}

// The first start-up, as the first activation of the main window runs it: through the guard,
// so that an error ends it with the error dialog.
void StartUp() {
  // OnActivate starts up only while this flag is set and clears it, so it is raised again before
  // each start-up a test drives.
  FirstActivate = true;
  // GuardedCall turns an exception from the handler into the error dialog, which the ModalScript
  // then sees as an ErrorDialog request.
  GuardedCall([] { Fmain1->OnActivate(Fmain1); });
}

// A release of the mouse button over "On-line".
void ReleaseOnline(TMouseButton button) {
  // The coordinates 5, 5 lie inside the check box; only the button decides whether a restart
  // happens.
  GuardedCall([button] { Fmain1->CBonline.OnMouseUp(&Fmain1->CBonline, button, 0, 5, 5); });
}

// Fills the start dialog while it is open, then confirms it.
ModalScript::Action Fill(std::function<void(TFairportsel&)> fill) {
  // The action runs while the form is shown modally; the script then closes it with the result
  // given to ExpectForm.
  return [fill](const ModalRequest&) { fill(*Fairportsel); };
}

class Startup : public StationTest {
 protected:
  TFmain1& m = *Fmain1;
};

TEST_F(Startup, CreationPreparesTheFirstActivation) {
  RadarDirty = false;
  RadarBackground.reset();
  NeedSwap = false;
  // FormCreate is called again on the existing window after the flags are cleared, so each
  // expectation below is set by creation itself.
  m.FormCreate(&m);
  EXPECT_TRUE(FirstActivate);
  EXPECT_TRUE(RadarDirty);
  ASSERT_NE(RadarBackground, nullptr);
  EXPECT_EQ(RadarBackground->Width(), 0);
  EXPECT_EQ(RadarBackground->Height(), 0);
  // NeedSwap must be true exactly on a host that stores the low byte first: the first byte of the
  // 16-bit value 1 is 1 only there.
  const uint16_t probe = 1;
  EXPECT_EQ(NeedSwap, *reinterpret_cast<const uint8_t*>(&probe) == 1);
  // Housekeeping runs from creation on; sending and the radar wait for the start-up.
  EXPECT_TRUE(m.TseznamLetadel.Enabled());
  EXPECT_FALSE(m.Tposdata.Enabled());
  EXPECT_FALSE(m.Trefreshradar.Enabled());
  EXPECT_FALSE(m.TmetarRefresh.Enabled());
}

// Runs the whole first start-up at LKPR, which has a tower, and checks every value it derives from
// the dialog and the fixture files.
TEST_F(Startup, ConfirmedDialogAtAnAirportWithATowerDoesEveryStep) {
  FixtureDir dir;
  CopyRegion(dir);
  RadarDirty = false;
  ModalScript script;
  // The dialog's defaults as they are: "TESTY" beside "LKPR".
  script.ExpectForm(Fairportsel, mrOk);
  StartUp();
  EXPECT_TRUE(script.Unexpected().empty());
  ASSERT_EQ(script.Opened().size(), 1u);  // the dialog only: no box

  const Rdata_letiste& sd = StationData;
  EXPECT_EQ(sd.Icao, "LKPR");
  EXPECT_EQ(sd.Callsign, "TESTY");
  EXPECT_EQ(sd.OutgoingChat, "Hello");
  EXPECT_DOUBLE_EQ(sd.RefLat, kTowerLat);
  EXPECT_DOUBLE_EQ(sd.RefLon, kTowerLon);
  EXPECT_EQ(sd.RunwayCount, 2);
  EXPECT_EQ(sd.TaxiwayCount, 1);
  EXPECT_GE(sd.OtherAirportCount, 1);
  EXPECT_EQ(sd.NavaidCount, 1);
  EXPECT_EQ(sd.FixCount, 2);
  EXPECT_FALSE(sd.Runways[0].ArrivalEnd1);
  EXPECT_FALSE(sd.Runways[0].DepartureEnd1);
  EXPECT_TRUE(sd.Runways[0].ArrivalEnd2);
  EXPECT_TRUE(sd.Runways[0].DepartureEnd2);
  EXPECT_FALSE(sd.Runways[1].ArrivalEnd2);
  EXPECT_DOUBLE_EQ(sd.Elevation, 150.0);
  // The derived distances and Cartesian position must equal what the geodesy functions give for
  // the tower position at elevation 150.
  double nmLon = 0, nmLat = 0, x = 0, y = 0, z = 0;
  NmPerDegree(kTowerLon, kTowerLat, nmLon, nmLat);
  GeodeticToCartesian(kTowerLon, kTowerLat, 150.0, x, y, z);
  EXPECT_DOUBLE_EQ(sd.NmPerDegLon, nmLon);
  EXPECT_DOUBLE_EQ(sd.NmPerDegLat, nmLat);
  EXPECT_DOUBLE_EQ(sd.X, x);
  EXPECT_DOUBLE_EQ(sd.Y, y);
  EXPECT_DOUBLE_EQ(sd.Z, z);

  EXPECT_EQ(m.UDPclient.Host, "mpserver01.flightgear.org");
  EXPECT_EQ(m.UDPclient.Port, 5000);
  // The interval comes from the "500" of Eportrepeat; sending stays off until the station goes
  // on-line.
  EXPECT_EQ(m.Tposdata.Interval(), 500u);
  EXPECT_FALSE(m.Tposdata.Enabled());
  EXPECT_EQ(m.MetarHttp.Host, "tgftp.nws.noaa.gov");
  EXPECT_EQ(m.MetarHttp.URI,
            "HTTP://tgftp.nws.noaa.gov/pub/data/observations/metar/stations/LKPR.TXT");
  EXPECT_EQ(m.MetarHttp.Port, 80);
  // Two minutes in Emetarrepeat become 2 × 60000 = 120000 ms.
  EXPECT_EQ(m.TmetarRefresh.Interval(), 120000u);
  EXPECT_TRUE(m.TmetarRefresh.Enabled());
  EXPECT_TRUE(m.MImetarOnoff.Checked());
  EXPECT_EQ(m.Licao.Caption(), "LKPR");
  EXPECT_EQ(m.Lnickname.Caption(), "TESTY");
  EXPECT_EQ(m.CBunmute.Caption(), Ffgcom->Ecoma.Text());

  // Preset 1 current with its default scale and, without a preset file, all layers off.
  EXPECT_EQ(CurrentView, 1);
  // Index 0 is unused; presets 1 to 5 each get their own default scale on both axes.
  const double scales[] = {0, 0.2, 0.08, 0.03, 0.005, 0.002};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_DOUBLE_EQ(Views[n].ScaleX, scales[n]);
    EXPECT_DOUBLE_EQ(Views[n].ScaleY, scales[n]);
    EXPECT_DOUBLE_EQ(Views[n].PanX, 0.0);
  }
  EXPECT_FALSE(m.CBshowcircles.Checked() || m.CBostatniletiste.Checked() || m.CBnav.Checked() ||
               m.CBmarker.Checked() || m.CBfix.Checked() || m.CBfiximp.Checked());
  EXPECT_TRUE(m.Trefreshradar.Enabled());
  EXPECT_FALSE(FirstActivate);

  // Later activations (after a dialog, from another application) never start again.
  ModalScript none;
  // FirstActivate is now false, so this activation opens no dialog.
  GuardedCall([this] { m.OnActivate(&m); });
  EXPECT_TRUE(none.Opened().empty());
}

TEST_F(Startup, ThePresetFileSetsTheLayerBoxesOfPresetOne) {
  FixtureDir dir;
  CopyRegion(dir);
  // The preset file is named after the ICAO code; each key is "Disp", the preset number and a
  // setting, and only preset 1's switches reach the layer boxes.
  dir.Write("LKPR.txt", "Disp1scX=0.5\nDisp1dst=T\nDisp1nav=T\nDisp2fix=T\nDisp1imp=t\n");
  RadarDirty = false;
  ModalScript script;
  script.ExpectForm(Fairportsel, mrOk);
  StartUp();
  EXPECT_TRUE(script.Unexpected().empty());
  EXPECT_DOUBLE_EQ(Views[1].ScaleX, 0.5);
  EXPECT_TRUE(m.CBshowcircles.Checked());
  EXPECT_TRUE(m.CBnav.Checked());
  // Disp2fix belongs to preset 2, so the box of preset 1 stays off.
  EXPECT_FALSE(m.CBfix.Checked());  // preset 2's switch
  // The lowercase "t" of Disp1imp leaves its box off.
  EXPECT_FALSE(m.CBfiximp.Checked());
  EXPECT_TRUE(RadarDirty);
}

// The callsign is cut to seven characters, and the port keeps only its low 16 bits: 70000 − 65536
// = 4464, and −1 becomes 65535.
TEST_F(Startup, AnEightCharacterCallsignLosesItsLastCharacterAndPortsKeepSixteenBits) {
  FixtureDir dir;
  CopyRegion(dir);
  struct Case {
    const char* callsign;
    const char* port;
    const char* cut;
    uint16_t udpPort;
  } cases[] = {
      {"LKPR_TW", "5000", "LKPR_TW", 5000},
      {"LKPRX_TW", "70000", "LKPRX_T", 4464},
      {"ABCDEFGHIJ", "-1", "ABCDEFG", 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callsign);
    ModalScript script;
    script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                        d.Ecallsign.SetText(c.callsign);
                        d.Eport.SetText(c.port);
                      }));
    StartUp();
    EXPECT_TRUE(script.Unexpected().empty());
    EXPECT_EQ(StationData.Callsign, c.cut);
    EXPECT_EQ(m.Lnickname.Caption(), c.cut);
    EXPECT_EQ(m.UDPclient.Port, c.udpPort);
    // The dialog keeps what was typed.
    EXPECT_EQ(Fairportsel->Ecallsign.Text(), c.callsign);
  }
}

// Minutes become milliseconds (5 → 300000, 3 → 180000); zero minutes leave the METAR timer and its
// menu item off.
TEST_F(Startup, MetarServerTextAndInterval) {
  FixtureDir dir;
  CopyRegion(dir);
  struct Case {
    const char* url;
    const char* port;
    const char* minutes;
    const char* host;  // expected
    const char* uri;
    uint16_t metarPort;
    uint32_t interval;
    bool enabled;
  } cases[] = {
      {"metar.example.org/st/", "8080", "5", "metar.example.org",
       "HTTP://metar.example.org/st/LKPR.TXT", 8080, 300000, true},
      // Without "/" host, target and port keep what they had, and the port is not even read;
      // the interval is still taken.
      {"metar.example.net", "bad", "3", "prev.host", "prev-uri", 1234, 180000, true},
      {"/only/a/path/", "81", "0", "", "HTTP:///only/a/path/LKPR.TXT", 81, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Known previous values show which of host, URI and port the start-up changed.
    m.MetarHttp.Host = "prev.host";
    m.MetarHttp.URI = "prev-uri";
    m.MetarHttp.Port = 1234;
    ModalScript script;
    script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                        d.EmetarUrl.SetText(c.url);
                        d.EmetarPort.SetText(c.port);
                        d.EmetarRepeat.SetText(c.minutes);
                      }));
    StartUp();
    EXPECT_TRUE(script.Unexpected().empty());
    EXPECT_EQ(m.MetarHttp.Host, c.host);
    EXPECT_EQ(m.MetarHttp.URI, c.uri);
    EXPECT_EQ(m.MetarHttp.Port, c.metarPort);
    EXPECT_EQ(m.TmetarRefresh.Interval(), c.interval);
    EXPECT_EQ(m.TmetarRefresh.Enabled(), c.enabled);
    EXPECT_EQ(m.MImetarOnoff.Checked(), c.enabled);
    EXPECT_TRUE(m.Trefreshradar.Enabled());
  }
}

// A field that does not convert ends the start-up at its step: the error dialog shows the
// text, the settings before it are taken, nothing after it.
enum StartupStep { kPort, kRepeat, kMetarPort, kMetarRepeat };
// A pointer to member picks the dialog field that gets the bad text; the steps are in the order
// the start-up converts the fields.
struct BadField {
  TEdit TFairportsel::*field;
  const char* text;
  StartupStep step;
};

class StartupBadField : public Startup, public testing::WithParamInterface<BadField> {};

INSTANTIATE_TEST_SUITE_P(EachField, StartupBadField,
                         testing::Values(BadField{&TFairportsel::Eport, "50x0", kPort},
                                         BadField{&TFairportsel::Eportrepeat, "fast", kRepeat},
                                         BadField{&TFairportsel::EmetarPort, "8o", kMetarPort},
                                         BadField{&TFairportsel::EmetarRepeat, "2.5",
                                                  kMetarRepeat}));

TEST_P(StartupBadField, ANumericFieldThatDoesNotConvertEndsTheStartUpAtItsStep) {
  FixtureDir dir;
  CopyRegion(dir);
  const BadField& c = GetParam();
  SCOPED_TRACE(c.text);
  // Values that differ from the typed ones, so each expectation below can tell whether its step
  // ran.
  m.UDPclient.Port = 1111;
  m.MetarHttp.Host = "prev.host";
  m.MetarHttp.URI = "prev-uri";
  m.MetarHttp.Port = 1234;
  ModalScript script;
  script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                      // Changing the ICAO code first makes its change handler fill the callsign,
                      // which becomes "LKVO_TW".
                      d.Eicao.SetText("LKVO");
                      d.Eserver.SetText("relay.example.org");
                      d.Eport.SetText("5001");
                      d.Eportrepeat.SetText("250");
                      d.EmetarPort.SetText("81");
                      (d.*c.field).SetText(c.text);
                    }));
  script.ExpectError(mrOk);
  StartUp();
  EXPECT_TRUE(script.Unexpected().empty());
  const auto errors = script.Opened(ModalRequest::ErrorDialog);
  ASSERT_EQ(errors.size(), 1u);
  // The error text must quote the field's text exactly.
  EXPECT_NE(errors[0].text.find(std::string("\"") + c.text + "\""), std::string::npos)
      << errors[0].text;

  EXPECT_EQ(StationData.Callsign, "LKVO_TW");
  EXPECT_EQ(StationData.Icao, "LKVO");
  EXPECT_EQ(m.UDPclient.Host, "relay.example.org");
  // Each setting is taken only when the failing step comes after it; 600 is the interval
  // ResetShell leaves.
  EXPECT_EQ(m.UDPclient.Port, c.step > kPort ? 5001 : 1111);
  EXPECT_EQ(m.Tposdata.Interval(), c.step > kRepeat ? 250u : 600u);
  // Host and URI are set as soon as the METAR step is reached, before its port converts, so a bad
  // METAR port still changes them.
  EXPECT_EQ(m.MetarHttp.Host, c.step >= kMetarPort ? "tgftp.nws.noaa.gov" : "prev.host");
  EXPECT_EQ(m.MetarHttp.URI,
            c.step >= kMetarPort
                ? "HTTP://tgftp.nws.noaa.gov/pub/data/observations/metar/stations/LKVO.TXT"
                : "prev-uri");
  EXPECT_EQ(m.MetarHttp.Port, c.step > kMetarPort ? 81 : 1234);
  // The METAR timer is switched on only after its interval converts, which no case here reaches.
  EXPECT_FALSE(m.TmetarRefresh.Enabled());
  EXPECT_TRUE(m.MImetarOnoff.Checked());

  // Nothing of the later steps.
  EXPECT_EQ(m.Licao.Caption(), "ICAO c.");
  EXPECT_EQ(m.Lnickname.Caption(), "Chat:");
  EXPECT_EQ(StationData.RunwayCount, 0);
  EXPECT_EQ(StationData.NavaidCount, 0);
  EXPECT_DOUBLE_EQ(Views[1].ScaleX, 0.0);
  EXPECT_DOUBLE_EQ(StationData.X, 0.0);
  EXPECT_FALSE(m.Trefreshradar.Enabled());
  // The first activation is consumed even though the start-up failed.
  EXPECT_FALSE(FirstActivate);

  // Later activations leave it so; a right click on "On-line" starts again, and the
  // dialog offers the values as typed.
  GuardedCall([this] { m.OnActivate(&m); });
  std::string offered;
  // The second fill records what the dialog offers, then puts good numbers in every numeric field
  // so the restart runs to the end.
  script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                      offered = (d.*c.field).Text();
                      d.Eport.SetText("5001");
                      d.Eportrepeat.SetText("250");
                      d.EmetarPort.SetText("81");
                      d.EmetarRepeat.SetText("2");
                    }));
  ReleaseOnline(mbRight);
  EXPECT_EQ(offered, c.text);
  EXPECT_TRUE(script.Unexpected().empty());
  // Every expected form and error was used; nothing is left waiting.
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(m.Licao.Caption(), "LKVO");
  EXPECT_TRUE(m.Trefreshradar.Enabled());
}

struct BadFile {
  const char* name;
  std::function<void(FixtureDir&)> prepare;
  const char* icao;
  // Tells whether the preset defaults were written before the reader failed, which decides the
  // scale of preset 1.
  bool presetsSet;  // the default presets were written before the error
};

class StartupBadFile : public Startup, public testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(
    EachReader, StartupBadFile,
    testing::Values(BadFile{"apt.dat runway row",
                            [](FixtureDir& dir) {
                              // The bad runway row fails while apt.dat is read, before any preset
                              // is set.
                              dir.CopyFixture("app/apt_bad_runway.dat", "apt.dat");
                            },
                            "XBAD", false},
                    BadFile{"preset file",
                            [](FixtureDir& dir) {
                              CopyRegion(dir);
                              // The line "Disp1X=1,5" fails while the preset file is read, after
                              // the defaults; the test expects the circles box off even though
                              // Disp1dst=T comes before it.
                              dir.Write("LKPR.txt", "Disp1dst=T\nDisp1X=1,5\nDisp1nav=T\n");
                            },
                            "LKPR", true}));

TEST_P(StartupBadFile, AReaderErrorEndsTheStartUpAtItsStep) {
  const BadFile& c = GetParam();
  SCOPED_TRACE(c.name);
  FixtureDir dir;
  c.prepare(dir);
  ModalScript script;
  script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) { d.Eicao.SetText(c.icao); }));
  script.ExpectError(mrOk);
  StartUp();
  EXPECT_TRUE(script.Unexpected().empty());
  EXPECT_EQ(script.Pending(), 0u);
  // The ICAO caption is set before any file is read, so it shows in both cases.
  EXPECT_EQ(m.Licao.Caption(), c.icao);
  EXPECT_DOUBLE_EQ(Views[1].ScaleX, c.presetsSet ? 0.2 : 0.0);
  EXPECT_FALSE(m.CBshowcircles.Checked());
  // The station position is computed only after all files are read.
  EXPECT_DOUBLE_EQ(StationData.X, 0.0);
  EXPECT_FALSE(m.Trefreshradar.Enabled());
}

// An airport without a tower gives one message box and takes its first runway as the reference
// point, at the first start-up and at a restart alike.
TEST_F(Startup, AnAirportWithoutATowerUsesItsFirstRunwayAgainAfterARestart) {
  FixtureDir dir;
  CopyRegion(dir);
  ModalScript script;
  script.ExpectForm(Fairportsel, mrOk, Fill([](TFairportsel& d) { d.Eicao.SetText("XNTA"); }));
  script.ExpectBox();
  StartUp();
  ASSERT_EQ(script.Opened(ModalRequest::MessageBox).size(), 1u);
  EXPECT_EQ(script.Opened(ModalRequest::MessageBox)[0].text,
            "Airport has no tower. First runway used as position.");
  EXPECT_EQ(script.Opened(ModalRequest::MessageBox)[0].caption, "Reading data");
  EXPECT_DOUBLE_EQ(StationData.RefLat, 50.3);
  EXPECT_DOUBLE_EQ(StationData.RefLon, 14.5);
  EXPECT_TRUE(m.Trefreshradar.Enabled());

  // Traffic heard meanwhile stays through the restart. The clock stands still, so the
  // housekeeping tick, which runs inside the dialog's loop, finds none of it stale.
  m.CBonline.SetChecked(true);
  // The frozen clock and LastUpdate set to its time keep both aircraft fresh for the housekeeping
  // tick that runs while the dialog is open.
  SetTestClock(12, 0, 0, 0);
  AircraftTable[0].Callsign = "OK-ABC";
  AircraftTable[1].Callsign = "D-EFGH";
  AircraftTable[0].LastUpdate = AircraftTable[1].LastUpdate = TimeOfDayHundredths();
  AircraftCount = 2;
  std::string offered;
  script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                      offered = d.Eicao.Text();
                      // The restart switches off-line before the dialog opens.
                      EXPECT_FALSE(m.CBonline.Checked());
                      d.Eicao.SetText("XNTB");
                    }));
  script.ExpectBox();
  ReleaseOnline(mbRight);
  EXPECT_TRUE(script.Unexpected().empty());
  EXPECT_EQ(offered, "XNTA");
  EXPECT_EQ(script.Opened(ModalRequest::MessageBox).size(), 2u);
  EXPECT_DOUBLE_EQ(StationData.RefLat, 49.9);
  EXPECT_DOUBLE_EQ(StationData.RefLon, 14.1);
  EXPECT_EQ(StationData.Icao, "XNTB");
  EXPECT_EQ(StationData.RunwayCount, 1);
  // The aircraft table survives the restart unchanged.
  EXPECT_EQ(AircraftCount, 2);
  EXPECT_EQ(AircraftTable[1].Callsign, "D-EFGH");
  EXPECT_FALSE(m.CBonline.Checked());
  EXPECT_FALSE(FirstActivate);
}

TEST_F(Startup, OnlyTheRightButtonOverOnlineRestarts) {
  FixtureDir dir;
  CopyRegion(dir);
  ModalScript script;
  // Left and middle releases do nothing: no dialog opens and the first activation flag stays
  // clear.
  ReleaseOnline(mbLeft);
  ReleaseOnline(mbMiddle);
  EXPECT_TRUE(script.Opened().empty());
  EXPECT_FALSE(FirstActivate);

  // A restart resets what the start-up sets: outgoing text, presets' pans and scales.
  StationData.OutgoingChat = "typed";
  Views[1].PanX = 42.0;
  Views[3].ShowMarkers = true;  // a layer switch is kept
  script.ExpectForm(Fairportsel, mrOk);
  ReleaseOnline(mbRight);
  EXPECT_TRUE(script.Unexpected().empty());
  EXPECT_EQ(StationData.OutgoingChat, "Hello");
  EXPECT_DOUBLE_EQ(Views[1].PanX, 0.0);
  EXPECT_TRUE(Views[3].ShowMarkers);
}

// The paths that close the main window end the program, so each runs in a process of its
// own. The child reports what it saw on stderr and leaves at once.
[[noreturn]] void Report(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
  _exit(0);
}

// Puts what the child saw on one line, so a single regular expression in the parent can check it.
std::string Outcome(const ModalScript& script) {
  std::string s = Application.Terminated() ? "closed" : "open";
  s += " boxes=" + std::to_string(script.Opened(ModalRequest::MessageBox).size());
  for (const auto& box : script.Opened(ModalRequest::MessageBox))
    s += " [" + box.text + "|" + box.caption + "]";
  s += " unexpected=" + std::to_string(script.Unexpected().size());
  s += " icao=" + StationData.Icao + " runways=" + std::to_string(StationData.RunwayCount) +
       " navaids=" + std::to_string(StationData.NavaidCount) +
       " fixes=" + std::to_string(StationData.FixCount) +
       " scale=" + std::to_string(Views[1].ScaleX) + " licao=" + Fmain1->Licao.Caption() +
       " radar=" + (Fmain1->Trefreshradar.Enabled() ? "on" : "off");
  return s;
}

using StartupDeathTest = Startup;

// Closing the dialog by its frame returns mrNone; the program ends before anything is read, and no
// box opens.
TEST_F(StartupDeathTest, ADialogClosedByItsFrameEndsTheProgramWithoutABox) {
  EXPECT_EXIT(
      {
        std::string outcome;
        {
          FixtureDir dir;
          CopyRegion(dir);
          ModalScript script;
          script.ExpectForm(Fairportsel, mrNone, [](const ModalRequest&) { Fairportsel->Close(); });
          StartUp();
          outcome = Outcome(script);
        }
        Report(outcome);
      },
      testing::ExitedWithCode(0),
      "^closed boxes=0 unexpected=0 icao= runways=0 navaids=0 fixes=0 scale=0.000000 "
      "licao=ICAO c. radar=off\n$");
}

// An ICAO code missing from apt.dat, or no apt.dat at all, gives one box and ends the program; the
// preset files prove that no later step runs, as the scale stays 0.
TEST_F(StartupDeathTest, AnAirportNotInAptDatEndsTheProgramAfterOneBox) {
  struct Case {
    const char* name;
    bool withAptDat;
  } cases[] = {{"unknown code", true}, {"no apt.dat", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          std::string outcome;
          {
            FixtureDir dir;
            CopyRegion(dir);
            if (!c.withAptDat) dir.Remove("apt.dat");
            // A preset file that would be read if the start-up went on.
            dir.Write("LKXX.txt", "Disp1scX=0.7\n");
            dir.Write("LKPR.txt", "Disp1scX=0.7\n");
            ModalScript script;
            script.ExpectForm(Fairportsel, mrOk, Fill([&](TFairportsel& d) {
                                // The pattern's "LK.." matches both codes.
                                d.Eicao.SetText(c.withAptDat ? "LKXX" : "LKPR");
                              }));
            script.ExpectBox();
            StartUp();
            outcome = Outcome(script);
          }
          Report(outcome);
        },
        testing::ExitedWithCode(0),
        "^closed boxes=1 \\[Airport was not found. Application terminated.\\|Reading data\\] "
        "unexpected=0 icao=LK.. runways=0 navaids=0 fixes=0 scale=0.000000 licao=LK.. "
        "radar=off\n$");
  }
}

TEST_F(StartupDeathTest, QuitDropsTheRelayLinkAndEndsTheProgram) {
  EXPECT_EXIT(
      {
        Fmain1->UDPclient.Host = "127.0.0.1";
        Fmain1->UDPclient.Port = 9;
        const bool connected = Fmain1->UDPclient.Connect();
        ModalScript script;
        Fmain1->MIquit.Click();
        Report(std::string(connected ? "connected" : "no socket") + " " +
               (Fmain1->UDPclient.Connected() ? "still" : "dropped") + " " +
               (Application.Terminated() ? "closed" : "open"));
      },
      testing::ExitedWithCode(0), "^connected dropped closed\n$");
}

}  // namespace
