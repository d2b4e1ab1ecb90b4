// Mouse buttons on the radar picture of the real main window.
#include <gtest/gtest.h>

#include <string>

#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/projection.h"
#include "radar/views.h"
#include "reference_station.h"
#include "station_test_support.h"

namespace {

class RadarPicking : public StationWindowTest {
 protected:
  TFmain1& m = *Fmain1;

  // Marked only by what a test does.
  void SetUp() override { RadarDirty = false; }
  // Every case of a table starts with no traffic, no navigation data, an empty pilots list
  // and chat edit, and the radar not marked.
  void StartCase() {
    for (aircraft& a : AircraftTable) a = aircraft{};
    AircraftCount = 0;
    StationData = Rdata_letiste{};
    m.CLBpilots.Clear();
    m.CLBpilots.SetSorted(false);
    m.Echatmsg.SetText("");
    RadarDirty = false;
  }
  // An aircraft as the last frame drew it.
  static void AddAircraft(const std::string& callsign, double x, double y, bool placed = true) {
    aircraft& a = AircraftTable[AircraftCount++];
    a.Callsign = callsign;
    a.ScreenX = x;
    a.ScreenY = y;
    a.Placed = placed;
  }
  static void AddFix(const std::string& ident, int x, int y, bool important = false) {
    Rdata_ostatniletiste f;
    f.Ident = ident;
    f.ScreenX = x;
    f.ScreenY = y;
    f.Important = important;
    StationData.Fixes.push_back(f);
    ++StationData.FixCount;
  }
  void List(std::initializer_list<const char*> callsigns) {
    for (const char* c : callsigns) m.CLBpilots.Add(c);
    m.CLBpilots.SetSorted(true);
  }
  // The press as the image delivers it.
  void Press(TMouseButton button, int x, int y) {
    ASSERT_TRUE(m.Iradar.OnMouseDown);
    m.Iradar.OnMouseDown(&m.Iradar, button, 0, x, y);
  }
  std::string Selected() const {
    const int i = m.CLBpilots.ItemIndex();
    return i < 0 ? "" : m.CLBpilots.Item(i);
  }
};

TEST_F(RadarPicking, MiddleButtonTogglesTheNearestFixAndMarksTheBackground) {
  AddFix("GOLOP", 200, 100);
  AddFix("RATEV", 230, 100, true);
  Press(mbMiddle, 205, 100);
  EXPECT_TRUE(StationData.Fixes[0].Important);
  EXPECT_TRUE(StationData.Fixes[1].Important);
  EXPECT_TRUE(RadarDirty);
  Press(mbMiddle, 205, 100);
  EXPECT_FALSE(StationData.Fixes[0].Important);
  Press(mbMiddle, 228, 103);
  EXPECT_FALSE(StationData.Fixes[1].Important);

  // Nothing within the radius: nothing toggled, the background still redrawn.
  RadarDirty = false;
  Press(mbMiddle, 500, 300);
  EXPECT_FALSE(StationData.Fixes[0].Important);
  EXPECT_FALSE(StationData.Fixes[1].Important);
  EXPECT_TRUE(RadarDirty);
}

TEST_F(RadarPicking, MiddleButtonWithoutFixesChangesNothing) {
  AddAircraft("OK-ABC", 100, 100);
  List({"OK-ABC"});
  Press(mbMiddle, 100, 100);
  EXPECT_FALSE(RadarDirty);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(m.Echatmsg.Text(), "");
}

TEST_F(RadarPicking, LeftButtonSelectsTheNearestAircraftsLine) {
  AddAircraft("OK-ABC", 100, 100);
  AddAircraft("dlh123", 300, 200);
  AddAircraft("NEWBIE", 400, 300);  // not listed yet
  List({"DLH123", "OK-ABC"});
  Press(mbLeft, 104, 97);
  EXPECT_EQ(Selected(), "OK-ABC");
  // The list looks callsigns up without regard to case; the selection moves.
  Press(mbLeft, 310, 200);
  EXPECT_EQ(Selected(), "DLH123");
  EXPECT_EQ(m.CLBpilots.Count(), 2);
  Press(mbLeft, 400, 300);
  EXPECT_EQ(Selected(), "DLH123");
  Press(mbLeft, 600, 100);
  EXPECT_EQ(Selected(), "DLH123");
  EXPECT_FALSE(RadarDirty);
  EXPECT_EQ(m.Echatmsg.Text(), "");
}

TEST_F(RadarPicking, AnEntryNoFrameHasDrawnYetIsNotPicked) {
  // A new pilot in the slot of one who left: the stored position is the old pilot's.
  AddAircraft("NEWPLT", 100, 100, false);
  List({"NEWPLT"});
  Press(mbLeft, 100, 100);
  EXPECT_EQ(Selected(), "");
  Press(mbRight, 100, 100);
  EXPECT_EQ(m.Echatmsg.Text(), "");
}

TEST_F(RadarPicking, RightButtonAddressesTheNearestAircraftInTheChatEdit) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"", "-->OK-ABC: "},
      {"hello", "helloOK-ABC: "},
      {"-->DLH123: ", "-->DLH123: OK-ABC: "},
  };
  for (const Case& c : cases) {
    StartCase();
    AddAircraft("OK-ABC", 100, 100);
    m.Echatmsg.SetText(c.before);
    m.SetActiveControl(&m.CLBpilots);
    Press(mbRight, 90, 90);
    EXPECT_EQ(m.Echatmsg.Text(), c.after) << c.before;
    EXPECT_TRUE(m.Echatmsg.Focused()) << c.before;
    EXPECT_EQ(m.Echatmsg.SelStart(), static_cast<int>(std::string(c.after).size())) << c.before;
    EXPECT_EQ(m.Echatmsg.SelLength(), 0) << c.before;
  }
  // Nothing within the radius: the edit is left alone.
  Press(mbRight, 300, 300);
  EXPECT_EQ(m.Echatmsg.Text(), "-->DLH123: OK-ABC: ");
}

TEST_F(RadarPicking, SecondRightClickAppendsTheOtherCallsign) {
  AddAircraft("OK-ABC", 100, 100);
  AddAircraft("DLH123", 200, 100);
  Press(mbRight, 100, 100);
  Press(mbRight, 200, 100);
  EXPECT_EQ(m.Echatmsg.Text(), "-->OK-ABC: DLH123: ");
}

}  // namespace

namespace {

TEST_F(RadarPicking, PicksWhereTheLastFrameDrewTheAircraft) {
  SetDefaultViews();
  CurrentView = 1;
  SetReferenceStation();
  aircraft& a = AircraftTable[AircraftCount++];
  a.Callsign = "OK-ABC";
  a.Lon = 14.3;
  a.Lat = 50.12;
  List({"OK-ABC"});
  const int w = m.Iradar.Width(), h = m.Iradar.Height();
  ASSERT_GT(w, 100);
  const RadarPixel drawn = LonLatToRadar(a.Lon, a.Lat, w, h);

  // Heard, but not drawn yet.
  Press(mbLeft, static_cast<int>(drawn.X), static_cast<int>(drawn.Y));
  EXPECT_EQ(Selected(), "");

  m.TrefreshradarTimer(nullptr);
  Press(mbLeft, static_cast<int>(drawn.X) + 3, static_cast<int>(drawn.Y) - 3);
  EXPECT_EQ(Selected(), "OK-ABC");

  // It flies on; until the next frame the click goes by the old picture.
  m.Bpilot_zadnyClick(nullptr);
  a.Lon = 14.9;
  const RadarPixel now = LonLatToRadar(a.Lon, a.Lat, w, h);
  ASSERT_GT(now.X - drawn.X, 100);
  Press(mbLeft, static_cast<int>(now.X), static_cast<int>(now.Y));
  EXPECT_EQ(Selected(), "");
  Press(mbLeft, static_cast<int>(drawn.X), static_cast<int>(drawn.Y));
  EXPECT_EQ(Selected(), "OK-ABC");
}

}  // namespace
