// View switching, zoom and pan on the real main window, through its buttons and menu items.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/fmain.h"
#include "mplink/traffic.h"
#include "radar/views.h"
#include "station_test_support.h"

namespace {

class ViewButtons : public StationWindowTest {
 protected:
  TFmain1& m = *Fmain1;

  void SetUp() override {
    StartCase();
    // One aircraft: every frame adds a point to its trail.
    AircraftTable[0].Callsign = "OK-ABC";
    AircraftCount = 1;
  }
  // The frames drawn so far.
  static int Frames() { return AircraftTable[0].TrailCount; }
  // A background that the next frame must redraw, if the radar is marked stale, to the
  // picture's size.
  void ShrinkBackground() {
    RadarDirty = false;
    RadarBackground->SetSize(1, 1);
  }
  bool BackgroundRedrawn() const {
    return RadarBackground->Width() == m.Iradar.Width() && m.Iradar.Width() > 1;
  }
  // The presets as the start-up leaves them, preset 1 current, its layer boxes clear and the
  // radar not marked: every test, and every case of a table, starts here.
  void StartCase() {
    for (auto& v : Views) v = view{};
    SetDefaultViews();
    CurrentView = 1;
    m.LoadLayerBoxes(view{});
    RadarDirty = false;
  }
  // The six layer boxes as letters, in the preset's order ("-" unticked).
  std::string Boxes() const {
    std::string s;
    const TCheckBox* boxes[] = {&m.CBshowcircles, &m.CBostatniletiste, &m.CBnav, &m.CBmarker,
                                &m.CBfix,         &m.CBfiximp};
    for (int i = 0; i < 6; ++i) s += boxes[i]->Checked() ? "DONMFi"[i] : '-';
    return s;
  }
  void SetBoxes(const char* letters) {
    TCheckBox* boxes[] = {&m.CBshowcircles, &m.CBostatniletiste, &m.CBnav, &m.CBmarker,
                          &m.CBfix,         &m.CBfiximp};
    for (int i = 0; i < 6; ++i) boxes[i]->SetChecked(letters[i] != '-');
  }
  static std::string Stored(int n) {
    const view& v = Views[n];
    return std::string() + (v.ShowRings ? 'D' : '-') + (v.ShowOtherAirports ? 'O' : '-') +
           (v.ShowNavaids ? 'N' : '-') + (v.ShowMarkers ? 'M' : '-') + (v.ShowFixes ? 'F' : '-') +
           (v.OnlyImportantFixes ? 'i' : '-');
  }
};

TEST_F(ViewButtons, EveryButtonAndZoomItemSwitchesToItsPresetAndDrawsAFrameAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> click;
    int view;
  };
  const Case cases[] = {
      {"1", [&] { m.Bview1.Click(); }, 1},       {"2", [&] { m.Bview2.Click(); }, 2},
      {"3", [&] { m.Bview3.Click(); }, 3},       {"4", [&] { m.Bview4.Click(); }, 4},
      {"5", [&] { m.Bview5.Click(); }, 5},       {"Zoom 1", [&] { m.MIzoom1.Click(); }, 1},
      {"Zoom 2", [&] { m.MIzoom2.Click(); }, 2}, {"Zoom 3", [&] { m.MIzoom3.Click(); }, 3},
      {"Zoom 4", [&] { m.MIzoom4.Click(); }, 4}, {"Zoom 5", [&] { m.MIzoom5.Click(); }, 5},
  };
  int frames = Frames();
  for (const Case& c : cases) {
    CurrentView = c.view == 3 ? 4 : 3;
    ShrinkBackground();
    c.click();
    EXPECT_EQ(CurrentView, c.view) << c.what;
    // The frame drawn at once took the stale mark and redrew the background.
    EXPECT_EQ(Frames(), ++frames) << c.what;
    EXPECT_TRUE(BackgroundRedrawn()) << c.what;
    EXPECT_FALSE(RadarDirty) << c.what;
  }
  EXPECT_EQ(m.MIzoom3.Caption(), "Zoom 3 (F3)");
}

TEST_F(ViewButtons, LayerBoxesAreStoredIntoTheOldPresetAndLoadedFromTheNew) {
  Views[2].ShowFixes = true;
  Views[2].OnlyImportantFixes = true;
  SetBoxes("D-N-F-");
  m.Bview2.Click();
  EXPECT_EQ(Stored(1), "D-N-F-");
  EXPECT_EQ(Boxes(), "----Fi");
  SetBoxes("-O-M--");
  m.Bview1.Click();
  EXPECT_EQ(Stored(2), "-O-M--");
  EXPECT_EQ(Boxes(), "D-N-F-");

  // The preset in use: stored and loaded again, the boxes stay, and a frame is drawn.
  SetBoxes("DONMFi");
  const int frames = Frames();
  m.Bview1.Click();
  EXPECT_EQ(Boxes(), "DONMFi");
  EXPECT_EQ(Stored(1), "DONMFi");
  EXPECT_EQ(Frames(), frames + 1);
}

TEST_F(ViewButtons, ASwitchFromAnotherSenderKeepsThePresetButDoesTheRest) {
  CurrentView = 4;
  SetBoxes("--N---");
  ShrinkBackground();
  m.Bview1Click(&m.BviewPlus);
  EXPECT_EQ(CurrentView, 4);
  EXPECT_EQ(Stored(4), "--N---");
  EXPECT_TRUE(BackgroundRedrawn());
  EXPECT_EQ(Frames(), 1);
  // The keys' way in: a number with the window as sender.
  m.SwitchToView(5, &m);
  EXPECT_EQ(CurrentView, 5);
  EXPECT_EQ(Frames(), 2);
}

TEST_F(ViewButtons, PanAndZoomChangeOnlyTheCurrentPresetAndWaitForTheTimer) {
  struct Case {
    TButton* button;
    double panX, panY, scale;  // preset 2 afterwards, scale 0.08 before
  };
  const Case cases[] = {
      {&m.BviewL, -250.0, 0.0, 0.08},
      {&m.BviewR, 250.0, 0.0, 0.08},
      {&m.BviewU, 0.0, 250.0, 0.08},
      {&m.BviewD, 0.0, -250.0, 0.08},
      {&m.BviewO, 0.0, 0.0, 0.08},
      {&m.BviewPlus, 0.0, 0.0, static_cast<double>(static_cast<long double>(0.08) * 0.9L)},
      {&m.BviewMinus, 0.0, 0.0, static_cast<double>(static_cast<long double>(0.08) * 1.11111111L)},
  };
  for (const Case& c : cases) {
    StartCase();
    CurrentView = 2;
    ShrinkBackground();
    const int frames = Frames();
    c.button->Click();
    EXPECT_DOUBLE_EQ(Views[2].PanX, c.panX) << c.button->Caption();
    EXPECT_DOUBLE_EQ(Views[2].PanY, c.panY) << c.button->Caption();
    EXPECT_EQ(Views[2].ScaleX, c.scale) << c.button->Caption();
    EXPECT_EQ(Views[2].ScaleY, Views[2].ScaleX) << c.button->Caption();
    EXPECT_TRUE(RadarDirty) << c.button->Caption();
    EXPECT_EQ(Frames(), frames) << c.button->Caption();
    EXPECT_FALSE(BackgroundRedrawn()) << c.button->Caption();
    EXPECT_EQ(Views[3].ScaleX, 0.03);
    EXPECT_EQ(Views[3].PanX, 0.0);
  }
}

TEST_F(ViewButtons, EachPresetKeepsItsOwnPanAndScale) {
  m.Bview2.Click();
  m.BviewR.Click();
  m.BviewPlus.Click();
  const view before = Views[2];
  m.Bview3.Click();
  m.BviewL.Click();
  m.Bview2.Click();
  EXPECT_EQ(Views[2].PanX, before.PanX);
  EXPECT_EQ(Views[2].ScaleX, before.ScaleX);
  EXPECT_EQ(Views[3].PanX, -20 / 0.03);
  m.BviewO.Click();
  EXPECT_EQ(Views[2].PanX, 0.0);
  EXPECT_EQ(Views[2].PanY, 0.0);
}

}  // namespace
