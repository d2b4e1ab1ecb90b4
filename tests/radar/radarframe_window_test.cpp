// The radar frame on the real main window: its timer, the stale background, the boxes and
// the pilots list it reads.
#include <gtest/gtest.h>

#include <string>

#include "app/fmain.h"
#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "navdata/frunways.h"
#include "radar/projection.h"
#include "radar/views.h"
#include "reference_station.h"
#include "station_test_support.h"

namespace {

class RadarFrame : public StationWindowTest {
 protected:
  TFmain1& m = *Fmain1;

  void SetUp() override {
    SetReferenceStation();
    SetDefaultViews();
    CurrentView = 1;
    ASSERT_GT(m.Iradar.Width(), 100);
    ASSERT_GT(m.Iradar.Height(), 100);
  }
  // An aircraft `dx`, `dy` pixels from the reference point in the current view.
  static aircraft& AddAircraft(const std::string& callsign, double dx, double dy, double alt) {
    const view& v = Views[CurrentView];
    aircraft& a = AircraftTable[AircraftCount++];
    a.Callsign = callsign;
    a.Lon = StationData.RefLon + dx * v.ScaleX / StationData.NmPerDegLon;
    a.Lat = StationData.RefLat - dy * v.ScaleY / StationData.NmPerDegLat;
    a.Alt = alt;
    a.ChatEnabled = true;
    a.LastMessage = "hi";
    return a;
  }
  RadarPixel Where(const aircraft& a) const {
    return LonLatToRadar(a.Lon, a.Lat, m.Iradar.Width(), m.Iradar.Height());
  }
  TColor Pixel(int64_t x, int64_t y) {
    return m.Iradar.Picture().Canvas().GetPixel(static_cast<int>(x), static_cast<int>(y));
  }
  void Frame() {
    ASSERT_TRUE(m.Trefreshradar.OnTimer);
    m.Trefreshradar.OnTimer(&m.Trefreshradar);
  }
};

TEST_F(RadarFrame, TheTimerDrawsTheImageAtItsSizeAndTheBackgroundOnlyWhenStale) {
  EXPECT_EQ(m.Trefreshradar.Interval(), 1000u);
  m.CBshowcircles.SetChecked(true);
  RadarDirty = true;
  Frame();
  EXPECT_FALSE(RadarDirty);
  const int w = m.Iradar.Width(), h = m.Iradar.Height();
  EXPECT_EQ(m.Iradar.Picture().Width(), w);
  EXPECT_EQ(m.Iradar.Picture().Height(), h);
  EXPECT_EQ(RadarBackground->Width(), w);
  const int cx = w / 2, cy = h - h / 2;
  // The station cross, and the first ring 100 pixels out (20 NM at 0.2), beside the cross.
  EXPECT_EQ(Pixel(cx, 5), 0x808080u);
  EXPECT_EQ(Pixel(cx - 100, cy - 1), 0x303030u);

  // A change that does not mark the background stale shows only when something does.
  m.CBshowcircles.SetChecked(false);  // its change handler marks it
  RadarDirty = false;
  Frame();
  EXPECT_EQ(Pixel(cx - 100, cy - 1), 0x303030u);
  RadarDirty = true;
  Frame();
  EXPECT_EQ(Pixel(cx - 100, cy - 1), 0x000000u);
}

TEST_F(RadarFrame, ColoursFromThePilotsListAndPositionsForPicking) {
  aircraft& a = AddAircraft("OK-ABC", -100, -60, 3000);
  aircraft& b = AddAircraft("DLH123", 100, 60, 3000);
  m.CLBpilots.Add("DLH123");
  m.CLBpilots.Add("ok-abc");
  m.CLBpilots.SetSorted(true);  // as the pilots list runs: callsigns without regard to case
  m.CLBpilots.SetChecked(1, true);
  RadarDirty = true;
  Frame();
  const RadarPixel pa = Where(a), pb = Where(b);
  EXPECT_EQ(Pixel(pa.X, pa.Y - 4), 0x00FFFFu);  // ticked: yellow
  EXPECT_EQ(Pixel(pb.X, pb.Y - 4), 0x0093FFu);  // listed, neither: orange
  EXPECT_TRUE(a.Placed && b.Placed);
  EXPECT_EQ(a.ScreenX, pa.X);
  EXPECT_EQ(b.ScreenY, pb.Y);
  m.CLBpilots.SetItemIndex(0);
  Frame();
  EXPECT_EQ(Pixel(pb.X, pb.Y - 4), 0x0000FFu);  // selected: red
  EXPECT_EQ(Pixel(pb.X, 2), 0x000000u);
  m.CBselcross.SetChecked(true);
  Frame();
  EXPECT_EQ(Pixel(pb.X, 2), 0x0000FFu);
  EXPECT_EQ(a.TrailCount, 3);  // one point per frame
}

TEST_F(RadarFrame, TheSeparationBoxOfTheRunwayDialogIsReadAtEveryFrame) {
  // 4 NM apart at 0.2 NM per pixel: 20 pixels.
  AddAircraft("A", -10, -60, 30000);
  AddAircraft("B", 10, -60, 30500);
  ASSERT_TRUE(Frwys->CBseparation.Checked());  // ticked at creation
  const RadarPixel mid = {m.Iradar.Width() / 2, Where(AircraftTable[0]).Y};
  Frame();
  EXPECT_EQ(Pixel(mid.X + 2, mid.Y), 0xFFFFFFu);
  EXPECT_EQ(Pixel(mid.X + 2, mid.Y - 1), 0xFFFFFFu);  // 3 pixels thick
  Frwys->CBseparation.SetChecked(false);
  Frame();
  EXPECT_EQ(Pixel(mid.X + 2, mid.Y), 0x000000u);
}

}  // namespace
