// The radar picture read back pixel by pixel: the background layer and the traffic frame.
#include "radar/radardraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/radarpicture.h"
#include "reference_station.h"
#include "station_test_support.h"

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kRunway = 0x707070;
constexpr TColor kApproach = 0xA0A000;
constexpr TColor kClimbOut = 0xA000A0;
constexpr TColor kTaxiway = 0x800000;
constexpr TColor kRing = 0x303030;
constexpr TColor kRingText = 0x808080;
constexpr TColor kCross = 0x808080;
constexpr TColor kOrange = 0x0093FF;
constexpr TColor kWhite = 0xFFFFFF;

struct At {
  int x, y;
  TColor colour;
};

// Fresh tables for every test (StationTest), the station at (14.26, 50.1).
class RadarDraw : public StationTest {
 protected:
  RadarDraw() { SetReferenceStation(); }
  // Longitude and latitude `dx`, `dy` pixels from the reference at `scale`.
  static double LonAt(double dx, double scale) { return kRefLon + dx * scale / kNmLon; }
  static double LatAt(double dy, double scale) { return kRefLat - dy * scale / kNmLat; }

  static void AddRunway(double heading, double length, double width, bool arr1 = false,
                        bool arr2 = false, bool dep1 = false, bool dep2 = false) {
    Rdata_draha r;
    r.Designator = "09x";
    r.Lon = kRefLon;
    r.Lat = kRefLat;
    r.Heading = heading;
    r.Length = length;
    r.Width = width;
    r.ArrivalEnd1 = arr1;
    r.ArrivalEnd2 = arr2;
    r.DepartureEnd1 = dep1;
    r.DepartureEnd2 = dep2;
    StationData.Runways.push_back(r);
    StationData.RunwayCount = static_cast<int32_t>(StationData.Runways.size());
  }

  void Background(const view& v, const BackgroundLayers& layers = {}, int w = 824, int h = 376) {
    DrawRadarBackground(background, w, h, v, layers);
  }
  void Frame(const view& v, const TrafficSwitches& switches = {}, int w = 824, int h = 376) {
    DrawRadarFrame(picture, background, w, h, v, switches, [this](const std::string& callsign) {
      PilotListState s;
      s.Selected = selected.count(callsign) > 0;
      s.Controlled = controlled.count(callsign) > 0;
      return s;
    });
  }
  static TColor Pixel(TBitmap& b, int x, int y) { return b.Canvas().GetPixel(x, y); }
  static int Count(TBitmap& b, TColor colour, int x1 = 0, int y1 = 0, int x2 = 1 << 20,
                   int y2 = 1 << 20) {
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, b.Height()); ++y) {
      for (int x = std::max(x1, 0); x < std::min(x2, b.Width()); ++x) n += Pixel(b, x, y) == colour;
    }
    return n;
  }
  // Pixels of the box in a shade of the colour, as the edges of antialiased text are.
  static int CountText(TBitmap& b, TColor colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, b.Height()); ++y) {
      for (int x = std::max(x1, 0); x < std::min(x2, b.Width()); ++x) {
        n += Shade(Pixel(b, x, y), colour);
      }
    }
    return n;
  }
  static bool Shade(TColor pixel, TColor colour) {
    if (pixel == 0) return false;
    int p[3], c[3];
    ColorToRgb(pixel, p[0], p[1], p[2]);
    ColorToRgb(colour, c[0], c[1], c[2]);
    const int m = std::max_element(c, c + 3) - c;
    const double k = static_cast<double>(p[m]) / c[m];
    for (int i = 0; i < 3; ++i) {
      if (std::abs(p[i] - k * c[i]) > 3.0) return false;
    }
    return k > 0.25;
  }
  // Pixels in the box that are not the colour.
  static int CountNot(TBitmap& b, TColor colour, int x1, int y1, int x2, int y2) {
    return (std::min(x2, b.Width()) - std::max(x1, 0)) *
               (std::min(y2, b.Height()) - std::max(y1, 0)) -
           Count(b, colour, x1, y1, x2, y2);
  }
  static void Expect(TBitmap& b, const std::vector<At>& points) {
    for (const At& p : points) {
      EXPECT_EQ(Pixel(b, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
  }
  static aircraft& AddAircraft(const std::string& callsign, double lon, double lat, double alt) {
    aircraft& a = AircraftTable[AircraftCount++];
    a.Callsign = callsign;
    a.Model = "c172p";
    a.Lon = lon;
    a.Lat = lat;
    a.Alt = alt;
    a.ChatEnabled = true;
    a.LastMessage = "hello";
    return a;
  }

  TBitmap background;
  TBitmap picture;
  std::set<std::string> selected, controlled;
};

TEST_F(RadarDraw, RunwaysAndTheLinesOfTheEndsInUse) {
  struct Case {
    const char* name;
    double heading;
    bool arr1, arr2, dep1, dep2;
    std::vector<At> points;
    TColor absent;  // no pixel of this colour anywhere
  };
  const std::vector<Case> cases = {
      {"90, no end in use",
       90,
       false,
       false,
       false,
       false,
       {{400, 187, kRunway},
        {400, 188, kRunway},
        {400, 189, kRunway},
        {400, 186, kBlack},
        {400, 190, kBlack},
        {328, 188, kRunway},
        {327, 188, kBlack},
        {495, 188, kRunway},
        {496, 188, kBlack}},
       kApproach},
      // E1 = (328, 188) to F1(40) = (-3588, 188): every other pixel, from E1 on.
      {"90, arrivals on end 1",
       90,
       true,
       false,
       false,
       false,
       {{326, 188, kApproach},
        {327, 188, kBlack},
        {0, 188, kApproach},
        {1, 188, kBlack},
        {326, 187, kBlack},
        {496, 188, kBlack},
        {328, 188, kRunway}},
       kClimbOut},
      // E1 to F2(10) = (1412, 188): shows beyond the runway's far end.
      {"90, departures on end 1",
       90,
       false,
       false,
       true,
       false,
       {{496, 188, kClimbOut},
        {497, 188, kBlack},
        {822, 188, kClimbOut},
        {823, 188, kBlack},
        {326, 188, kBlack}},
       kApproach},
      // End 2 for arrivals: E1 to F2(40); for departures: E1 to F1(10).
      {"90, arrivals and departures on end 2",
       90,
       false,
       true,
       false,
       true,
       {{496, 188, kApproach}, {822, 188, kApproach}, {326, 188, kClimbOut}, {0, 188, kClimbOut}},
       kTaxiway},
      // E1 = (412, 272) is the south end, E2 = (412, 104).
      {"0, arrivals and departures on end 1",
       0,
       true,
       false,
       true,
       false,
       {{411, 200, kRunway},
        {413, 200, kRunway},
        {410, 200, kBlack},
        {414, 200, kBlack},
        {412, 104, kRunway},
        {412, 271, kRunway},
        {412, 272, kClimbOut},  // both lines start at E1, the later one wins
        {412, 273, kBlack},
        {412, 374, kApproach},
        {412, 375, kBlack},
        {412, 103, kBlack},
        {412, 102, kClimbOut},
        {412, 0, kClimbOut}},
       kTaxiway},
      {"0, arrivals on end 1",
       0,
       true,
       false,
       false,
       false,
       {{412, 272, kApproach}, {412, 273, kBlack}, {412, 274, kApproach}},
       kClimbOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StationData.Runways.clear();
    AddRunway(c.heading, 10000, 150, c.arr1, c.arr2, c.dep1, c.dep2);
    Background(ViewAt(0.01));
    Expect(background, c.points);
    EXPECT_EQ(Count(background, c.absent), 0);
  }
}

TEST_F(RadarDraw, RunwayPenWidthAtTheDefaultScales) {
  struct Case {
    double scale;
    int rows;
  } cases[] = {{0.2, 2}, {0.08, 2}, {0.03, 2}, {0.005, 6}, {0.002, 14}};
  AddRunway(90, 10000, 150);
  for (const Case& c : cases) {
    Background(ViewAt(c.scale));
    EXPECT_EQ(Count(background, kRunway, 412, 0, 413, 376), c.rows) << c.scale;
  }
}

TEST_F(RadarDraw, TaxiwaysOnlyBelowHalfAMilePerPixel) {
  Rdata_draha t;
  t.Designator = "xxx";
  t.Lon = kRefLon;
  t.Lat = kRefLat;
  t.Heading = 90;
  t.Length = 20000;
  t.Width = 75;
  StationData.Taxiways.push_back(t);
  StationData.TaxiwayCount = 1;
  Background(ViewAt(0.5));
  EXPECT_EQ(Count(background, kTaxiway), 0);
  Background(ViewAt(0.4999));
  EXPECT_GT(Count(background, kTaxiway), 0);
  EXPECT_EQ(Pixel(background, 412, 188), kTaxiway);
  Background(ViewAt(0.01));
  EXPECT_EQ(Count(background, kTaxiway, 412, 0, 413, 376), 2);  // the minimum width
}

TEST_F(RadarDraw, RangeRingsAndTheirLabels) {
  struct Case {
    double scale;
    int radius;  // of the first ring, in pixels
  } cases[] = {
      {0.2, 100},                // 20 NM
      {0.08, 62},                // 5 NM: 62.5 to the even 62
      {0.03, 67},                // 2 NM
      {0.005, 200}, {1.0, 100},  // 100 NM
  };
  BackgroundLayers layers;
  layers.Rings = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Background(ViewAt(c.scale), layers);
    // The box (412 - r, 188 - r)-(412 + r, 188 + r): its right and bottom edges one in.
    Expect(background, {{412 - c.radius, 188, kRing},
                        {412 + c.radius - 1, 188, kRing},
                        {412 - c.radius + 1, 188, kBlack},
                        {412 - c.radius - 1, 188, kBlack}});
    if (c.radius < 188) {
      EXPECT_EQ(Pixel(background, 412, 188 - c.radius), kRing);
    }
    // The label starts 3 pixels right of the ring and 3 below the centre's row.
    const int lx = 412 + c.radius + 3;
    EXPECT_GT(CountText(background, kRingText, lx, 191, lx + 40, 205), 10);
    EXPECT_EQ(CountText(background, kRingText, lx - 3, 170, lx, 205), 0);
  }
  // At 0.002 NM per pixel even the first ring, 1 NM, lies outside the picture.
  Background(ViewAt(0.002), layers);
  EXPECT_EQ(Count(background, kRing), 0);
  // Off: nothing.
  Background(ViewAt(0.2));
  EXPECT_EQ(Count(background, kRing) + Count(background, kRingText), 0);
}

TEST_F(RadarDraw, FixesHiddenByTheFilterKeepTheirScreenPositions) {
  const double scale = 0.01;
  for (const char* name : {"PLAIN", "IMPORTANT"}) {
    Rdata_ostatniletiste f;
    f.Ident = name;
    f.Lon = LonAt(name[0] == 'P' ? -100 : 100, scale);
    f.Lat = LatAt(-50, scale);
    f.Important = name[0] == 'I';
    f.ScreenX = f.ScreenY = -7;
    StationData.Fixes.push_back(f);
  }
  StationData.FixCount = 2;
  auto positions = [] {
    return std::to_string(StationData.Fixes[0].ScreenX) + "," +
           std::to_string(StationData.Fixes[0].ScreenY) + " " +
           std::to_string(StationData.Fixes[1].ScreenX) + "," +
           std::to_string(StationData.Fixes[1].ScreenY);
  };
  BackgroundLayers layers;
  Background(ViewAt(scale), layers);  // "FIX" off
  EXPECT_EQ(positions(), "-7,-7 -7,-7");
  EXPECT_EQ(Count(background, 0x800080) + Count(background, 0xC080C0), 0);

  layers.Fixes = true;
  layers.OnlyImportantFixes = true;
  Background(ViewAt(scale), layers);
  EXPECT_EQ(positions(), "-7,-7 512,138");
  EXPECT_EQ(Count(background, 0x800080), 0);
  // The triangle, apex up, in the brighter pen; the name in the brighter text colour.
  // The base runs from the right corner to the left one, which no line covers.
  Expect(background, {{512, 136, 0xC080C0},
                      {515, 140, 0xC080C0},
                      {510, 140, 0xC080C0},
                      {509, 140, kBlack},
                      {512, 141, kBlack}});
  EXPECT_GT(CountText(background, 0xE080E0, 516, 142, 600, 160), 10);

  layers.OnlyImportantFixes = false;
  Background(ViewAt(scale), layers);
  EXPECT_EQ(positions(), "312,138 512,138");
  Expect(background, {{312, 136, 0x800080}, {315, 140, 0x800080}, {310, 140, 0x800080}});
  EXPECT_GT(CountText(background, 0xA000A0, 316, 142, 400, 160), 10);
  EXPECT_EQ(CountText(background, 0xA000A0, 516, 142, 600, 160), 0);
}

TEST_F(RadarDraw, NavaidsAndMarkersByTheirBoxes) {
  const double scale = 0.01;
  struct Place {
    int32_t code;
    int dx;
  } places[] = {{2, -300}, {3, -200}, {12, -100}, {13, 0}, {7, 100}, {8, 200}, {9, 300}};
  for (const Place& p : places) {
    Rdata_ndbs& n = StationData.Navaids[StationData.NavaidCount++];
    n.TypeCode = p.code;
    n.Ident = "ID" + std::to_string(p.code);
    n.Lon = LonAt(p.dx, scale);
    n.Lat = kRefLat;
  }
  auto around = [&](int dx, TColor colour) {
    return Count(background, colour, 412 + dx - 8, 180, 412 + dx + 8, 197);
  };
  auto label = [&](int dx, TColor colour) {
    return CountText(background, colour, 412 + dx + 4, 192, 412 + dx + 60, 206);
  };
  BackgroundLayers layers;
  layers.Markers = true;  // "NAV" off, "M" on: only the markers
  Background(ViewAt(scale), layers);
  EXPECT_EQ(Count(background, 0x008000), 0);
  for (int dx : {100, 200, 300}) {
    EXPECT_GT(around(dx, 0x800080), 6) << dx;
    EXPECT_GT(label(dx, 0xC0C0C0), 10) << dx;
    // A circle of radius 2: the box (x - 2, y - 2)-(x + 2, y + 2).
    EXPECT_EQ(Pixel(background, 412 + dx - 2, 188), 0x800080u) << dx;
  }
  for (int dx : {-300, -200, -100, 0}) EXPECT_EQ(label(dx, 0xC0C0C0), 0) << dx;

  layers.Markers = false;
  layers.Navaids = true;
  Background(ViewAt(scale), layers);
  EXPECT_EQ(Count(background, 0x800080), 0);
  for (int dx : {100, 200, 300}) EXPECT_EQ(label(dx, 0xC0C0C0), 0) << dx;
  // NDB: the one-pixel rectangle at its place, the circle and two dotted rings.
  Expect(background, {{112, 188, 0x008000}, {110, 188, 0x008000}, {111, 188, kBlack}});
  EXPECT_GT(around(-300, 0x008000), 20);
  EXPECT_LT(around(-300, 0x008000), 40);
  EXPECT_GT(label(-300, 0xC0C0C0), 10);
  // VOR: the hexagon reaches 6 to the left but only 5 to the right; no label.
  Expect(background, {{206, 188, 0x008000}, {217, 188, 0x008000}, {218, 188, kBlack}});
  EXPECT_EQ(label(-200, 0xC0C0C0), 0);
  // DME: the 12-pixel square and its label.
  Expect(background, {{306, 182, 0x008000}, {317, 193, 0x008000}, {318, 188, kBlack}});
  EXPECT_GT(label(-100, 0xC0C0C0), 10);
  // Stand-alone DME: the hexagon with three sides twice as thick, and a label.
  EXPECT_GT(around(0, 0x008000), around(-200, 0x008000) + 5);
  EXPECT_GT(label(0, 0xC0C0C0), 10);
}

TEST_F(RadarDraw, NeighbouringAirportsWithTheirCodes) {
  StationData.OtherAirports[0].Ident = "LKKB";
  StationData.OtherAirports[0].Lon = LonAt(-200, 0.01);
  StationData.OtherAirports[0].Lat = LatAt(0, 0.01);
  StationData.OtherAirportCount = 1;
  BackgroundLayers layers;
  Background(ViewAt(0.01), layers);
  EXPECT_EQ(Count(background, 0xC0C0C0), 0);
  layers.OtherAirports = true;
  Background(ViewAt(0.01), layers);
  Expect(background, {{205, 188, 0xC0C0C0}, {212, 181, 0xC0C0C0}, {212, 188, kBlack}});
  EXPECT_GT(CountText(background, 0xC0C0C0, 216, 192, 300, 210), 10);
}

TEST_F(RadarDraw, StationCrossThroughTheReferencePoint) {
  struct Case {
    int w, h;
    double panX, panY;
    int x, y;
  } cases[] = {
      {824, 376, 0, 0, 412, 188},
      {824, 377, 0, 0, 412, 189},
      {824, 376, 2000, -1000, 432, 198},  // 20 pixels right and 10 down at 0.01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pan " << c.panX << "," << c.panY);
    const view v = ViewAt(0.01, c.panX, c.panY);
    Background(v, {}, c.w, c.h);
    Frame(v, {}, c.w, c.h);
    ASSERT_EQ(picture.Width(), c.w);
    ASSERT_EQ(picture.Height(), c.h);
    EXPECT_EQ(Count(picture, kCross, c.x, 0, c.x + 1, c.h), c.h);
    EXPECT_EQ(Count(picture, kCross, 0, c.y, c.w, c.y + 1), c.w);
    EXPECT_EQ(Count(picture, kCross), c.w + c.h - 1);  // nothing else on an empty table
  }
}

TEST_F(RadarDraw, AircraftColoursByTheirState) {
  struct Case {
    bool selected, controlled, chatEnabled, placeholder;
    TColor symbol, trail;
  } cases[] = {
      {false, false, true, false, kOrange, 0x005080},
      {false, true, true, false, 0x00FFFF, 0x008080},
      {false, true, false, false, 0xFF8000, 0x804000},
      {false, true, false, true, 0xFFB000, 0x805800},
      {true, true, false, true, 0x0000FF, 0x000080},
  };
  const double scale = 0.01;
  TrafficSwitches switches;
  switches.Trails = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.selected << c.controlled << c.chatEnabled << c.placeholder);
    AircraftCount = 0;
    selected.clear();
    controlled.clear();
    // The entry afresh: none of the fields AddAircraft fills, nothing of the case before.
    aircraft& a = AircraftTable[AircraftCount++];
    a = aircraft{};
    a.Callsign = "OK-ABC";
    a.Lon = LonAt(-100, scale);
    a.Lat = LatAt(0, scale);
    a.Heading = 90;
    a.ChatEnabled = c.chatEnabled;
    a.LastMessage = c.placeholder ? "<no message found>" : "hi";
    a.TrailCount = 1;  // an earlier position 50 pixels further west
    a.Trail[0] = {LonAt(-150, scale), LatAt(0, scale), 3000};
    if (c.selected) selected.insert("OK-ABC");
    if (c.controlled) controlled.insert("OK-ABC");
    Background(ViewAt(scale));
    Frame(ViewAt(scale), switches);
    // The circle's top, the stick, the label; the trail, drawn last, over the circle's
    // leftmost pixel.
    Expect(picture,
           {{312, 184, c.symbol}, {320, 188, c.symbol}, {280, 188, c.trail}, {308, 188, c.trail}});
    EXPECT_GT(CountText(picture, c.symbol, 312, 194, 380, 205), 10);
  }
}

TEST_F(RadarDraw, SelectedCrossOnlyWithPosAndOnlyForTheSelected) {
  const double scale = 0.01;
  AddAircraft("SEL", LonAt(-100, scale), LatAt(-100, scale), 3000);
  AddAircraft("OTHER", LonAt(100, scale), LatAt(100, scale), 3000);
  selected.insert("SEL");
  TrafficSwitches switches;
  Background(ViewAt(scale));
  Frame(ViewAt(scale), switches);
  EXPECT_EQ(Pixel(picture, 312, 10), kBlack);
  switches.SelectedCross = true;
  Frame(ViewAt(scale), switches);
  Expect(picture, {{312, 10, 0x0000FF},
                   {312, 370, 0x0000FF},
                   {5, 88, 0x0000FF},
                   {820, 88, 0x0000FF},
                   {512, 10, kBlack},
                   {5, 288, kBlack}});
}

TEST_F(RadarDraw, HeadingSticks) {
  struct Case {
    double heading;
    int dx, dy;  // one step of the stick
  } cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    AircraftCount = 0;
    AddAircraft("OK-ABC", LonAt(-200, 0.01), kRefLat, 3000).Heading = c.heading;
    Background(ViewAt(0.01));
    Frame(ViewAt(0.01));
    const int x = 212, y = 188;
    for (int k = 5; k <= 14; ++k) {
      EXPECT_EQ(Pixel(picture, x + k * c.dx, y + k * c.dy), kOrange) << k;
    }
    EXPECT_NE(Pixel(picture, x + 15 * c.dx, y + 15 * c.dy), kOrange);  // not its end point
  }
}

TEST_F(RadarDraw, LabelLinesFollowTheSwitches) {
  const double scale = 0.01;
  AddAircraft("OK-ABC", LonAt(-200, scale), LatAt(-100, scale), 2499.6).Speed = 101.4;
  AircraftTable[0].Heading = 359.7;
  const int x = 212, y = 88;
  auto band = [&](int row, int height, int width = 200) {
    int right = -1;
    for (int yy = y + row; yy < y + row + height; ++yy) {
      for (int xx = x; xx < x + width; ++xx) {
        if (Shade(Pixel(picture, xx, yy), kOrange)) right = std::max(right, xx);
      }
    }
    return right - x;  // how far right the text reaches, -1 - x when none
  };
  Background(ViewAt(scale));
  TrafficSwitches none;
  Frame(ViewAt(scale), none);
  const int line1 = band(6, 9), line2 = band(15, 9), line3 = band(24, 9);
  EXPECT_GT(line1, 20);
  EXPECT_GT(line2, 20);
  EXPECT_LT(line3, 0);
  TrafficSwitches all;
  all.Model = all.Speed = all.Heading = true;
  Frame(ViewAt(scale), all);
  EXPECT_GT(band(6, 9), line1 + 20);   // " (c172p)"
  EXPECT_GT(band(15, 9), line2 + 20);  // "  101 kts"
  EXPECT_GT(band(24, 9), 20);          // "360 tr"
}

TEST_F(RadarDraw, FramesStorePositionsAndGrowTrailsToAtMost45) {
  const double scale = 0.01;
  aircraft& a = AddAircraft("OK-ABC", LonAt(-300, scale), LatAt(50, scale), 3000);
  a.Heading = 90;
  TrafficSwitches switches;
  Background(ViewAt(scale));
  for (int frame = 0; frame < 50; ++frame) {
    a.Lon = LonAt(-300 + 10 * frame, scale);  // 10 pixels east per frame
    if (frame == 49) switches.Trails = true;
    Frame(ViewAt(scale), switches);
    ASSERT_EQ(a.TrailCount, std::min(frame + 1, 45));
    EXPECT_EQ(a.ScreenX, 112 + 10 * frame);
    EXPECT_EQ(a.ScreenY, 238);
    EXPECT_TRUE(a.Placed);
    if (frame < 49) {
      EXPECT_EQ(Count(picture, 0x005080), 0) << frame;
    }
  }
  // Ticked at the last frame: the whole collected trail, from 44 frames back to the aircraft.
  EXPECT_EQ(a.Trail[0].Lon, LonAt(-300 + 10 * 5, scale));
  Expect(picture, {{162, 238, 0x005080}, {170, 238, 0x005080}, {161, 238, kBlack}});
  EXPECT_EQ(Count(picture, 0x005080, 0, 236, 160, 240), 0);
}

TEST_F(RadarDraw, SeparationLinesInTheFrame) {
  const double scale = 0.05;  // 4 NM = 80 pixels
  struct Case {
    double alt1, alt2;
    bool on;
    int thickRows;  // rows of white at the middle column
    bool dotted;
  } cases[] = {
      {30000, 30500, true, 3, false},  {28000, 28500, true, 1, true},
      {28000, 30000, true, 1, true},   {20000, 22000, true, 0, false},
      {30000, 30500, false, 0, false}, {300, 300, true, 0, false},  // below the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alt1 << " " << c.alt2 << " " << c.on);
    AircraftCount = 0;
    AddAircraft("A", LonAt(-40, scale), LatAt(-100, scale), c.alt1);
    AddAircraft("B", LonAt(40, scale), LatAt(-100, scale), c.alt2);
    TrafficSwitches switches;
    switches.Separation = c.on;
    Background(ViewAt(scale));
    Frame(ViewAt(scale), switches);
    EXPECT_EQ(Count(picture, kWhite, 412, 80, 413, 100), c.thickRows);
    if (c.dotted) {
      EXPECT_EQ(Count(picture, kWhite, 392, 88, 432, 89), 20);  // every other pixel
    }
  }
}

TEST_F(RadarDraw, FarAwayTrafficAndTinyScalesAreDrawnSafely) {
  AddRunway(90, 10000, 150, true, false, true, false);
  aircraft& far = AddAircraft("FAR", kRefLon - 180.0, -kRefLat, 35000);
  far.TrailCount = 2;
  far.Trail[0] = {kRefLon + 0.001, kRefLat, 35000};  // near, then the far side of the earth
  far.Trail[1] = {kRefLon - 179.0, -kRefLat, 35000};
  AddAircraft("NEAR", kRefLon, kRefLat, 35000);
  AddAircraft("CLOSE", kRefLon + 1e-12, kRefLat, 35000);
  BackgroundLayers layers;
  layers.Rings = true;
  TrafficSwitches switches;
  switches.Trails = switches.Separation = switches.Heading = true;
  for (double scale : {0.2, 1e-6, 1e-9, 1e-12}) {
    SCOPED_TRACE(scale);
    Background(ViewAt(scale), layers);
    Frame(ViewAt(scale), switches);
    // Below 1e-6 the runway, now wider than the picture, covers it around its centre.
    if (scale < 1e-6) {
      EXPECT_EQ(Pixel(background, 412, 188), kRunway);
    }
    EXPECT_EQ(picture.Width(), 824);
    EXPECT_TRUE(far.Placed);
    EXPECT_EQ(far.ScreenX,
              static_cast<double>(RadarProjection(824, 376, ViewAt(scale)).At(far.Lon, far.Lat).X));
  }
  // Sideways of the picture, the line from the near trail point runs off to the far side.
  Background(ViewAt(0.01), layers);
  Frame(ViewAt(0.01), switches);
  EXPECT_EQ(Pixel(picture, 412 + PixelRound(0.001 * kNmLon / 0.01), 188), 0x005080u);
}

}  // namespace
