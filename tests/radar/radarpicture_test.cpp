#include "radar/radarpicture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "reference_station.h"

namespace {

// The reference station while a test runs; the station's data as it was afterwards.
class RadarPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = StationData;
    SetReferenceStation();
  }
  void TearDown() override { StationData = saved_; }
  static Rdata_draha Runway(double heading, double length = 10000, double width = 150) {
    Rdata_draha r;
    r.Lon = 14.26;
    r.Lat = 50.1;
    r.Heading = heading;
    r.Length = length;
    r.Width = width;
    return r;
  }

 private:
  Rdata_letiste saved_;
};

TEST_F(RadarPicture, RunwayEndsAndTheLinesOfTheEndsInUse) {
  struct Case {
    double heading;
    RadarPixel e1, e2, f1at40, f2at10;
  } cases[] = {
      // Half the length is 84.18 pixels at 0.01 NM per pixel.
      {90, {328, 188}, {496, 188}, {-3588, 188}, {1412, 188}},
      {0, {412, 272}, {412, 104}, {412, 4188}, {412, -812}},  // end 1 is the south end
      {270, {496, 188}, {328, 188}, {4412, 188}, {-588, 188}},
      {45, {352, 248}, {472, 128}, {-2416, 3016}, {1119, -519}},
  };
  const RadarProjection p(824, 376, ViewAt(0.01));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const RunwayGeometry g(Runway(c.heading), p);
    EXPECT_EQ(g.Centre(), (RadarPixel{412, 188}));
    EXPECT_EQ(g.End1(), c.e1);
    EXPECT_EQ(g.End2(), c.e2);
    EXPECT_EQ(g.Side1(40), c.f1at40);
    EXPECT_EQ(g.Side2(10), c.f2at10);
    EXPECT_EQ(g.PenWidth(), 3);  // 2.841
  }
}

TEST_F(RadarPicture, RunwayPenWidthAtTheDefaultScalesAndBeyond) {
  struct Case {
    double scale;
    int width;
  } cases[] = {{0.2, 2}, {0.08, 2}, {0.03, 2}, {0.005, 6}, {0.002, 14}, {1e-9, 28410000}};
  for (const Case& c : cases) {
    const RadarProjection p(824, 376, ViewAt(c.scale));
    EXPECT_EQ(RunwayGeometry(Runway(90), p).PenWidth(), c.width) << c.scale;
  }
  // A scale with no bound below: the width is held, never wrapped.
  const RadarProjection tiny(824, 376, ViewAt(1e-300));
  EXPECT_EQ(RunwayGeometry(Runway(90), tiny).PenWidth(), INT32_MAX);
}

TEST_F(RadarPicture, RingSpacingFromATenthOfTheWidth) {
  struct Case {
    int width;
    double scale;
    double spacing;
  } cases[] = {
      {824, 0.2, 20},  {824, 0.08, 5},  {824, 0.03, 2}, {824, 0.005, 1}, {824, 0.002, 1},
      {824, 1.0, 100}, {100, 0.75, 10},  // a = 7.5: to 8, so 10
      {100, 1.05, 10},                   // m = 0.1, a = 1
      {100, 0.3, 2},                     // a = 3 is not above 3
      {100, 0.35, 5},                    // 3.5 goes to 4
      {100, 0.25, 2},                    // 2.5 goes to 2
      {100, 0.15, 2},  {100, 0.149, 1}, {824, 1e-9, 1}, {824, 0.0, 1},   {824, 50.0, 5000},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RingSpacing(c.width, c.scale), c.spacing) << c.width << " x " << c.scale;
  }
  RingSpacing(824, DBL_MAX);  // ends
  EXPECT_EQ(RingLabel(20), "20NM");
  EXPECT_EQ(RingLabel(10 * 20.0), "200NM");
  EXPECT_EQ(RingLabel(3 * 0.1 / 0.1), "3NM");
}

TEST(AircraftColours, RowsLaterInTheTableWin) {
  struct Case {
    bool selected, controlled, chatEnabled, placeholder;
    uint32_t symbol, trail;
  } cases[] = {
      {false, false, true, false, 0x0093FF, 0x005080},  // orange
      {false, true, true, false, 0x00FFFF, 0x008080},   // controlled: yellow
      {false, true, false, false, 0xFF8000, 0x804000},  // chat disabled wins: blue
      {false, false, false, false, 0xFF8000, 0x804000},
      {false, true, false, true, 0xFFB000, 0x805800},  // placeholder text wins: light blue
      {false, false, true, true, 0xFFB000, 0x805800},
      {true, true, false, true, 0x0000FF, 0x000080},  // selected: red over everything
      {true, false, true, false, 0x0000FF, 0x000080},
  };
  for (const Case& c : cases) {
    aircraft a;
    a.ChatEnabled = c.chatEnabled;
    a.LastMessage = c.placeholder ? "<no message found>" : "hello";
    const AircraftColours got = ColoursOf(a, c.selected, c.controlled);
    EXPECT_EQ(got.Symbol, c.symbol) << c.selected << c.controlled << c.chatEnabled << c.placeholder;
    EXPECT_EQ(got.Trail, c.trail) << c.selected << c.controlled << c.chatEnabled << c.placeholder;
  }
}

TEST(AircraftLabel, LinesAndTheirFormats) {
  aircraft a;
  a.Callsign = "OK-ABC";
  a.Model = "c172p";
  a.Alt = 2499.6;
  a.Speed = 101.4;
  a.Heading = 359.7;
  EXPECT_EQ(LabelLine1(a, false), "OK-ABC");
  EXPECT_EQ(LabelLine1(a, true), "OK-ABC (c172p)");
  EXPECT_EQ(LabelLine2(a, false), "2500 ft");
  EXPECT_EQ(LabelLine2(a, true), "2500 ft  101 kts");
  EXPECT_EQ(LabelLine3(a), "360 tr");
  a.Alt = -12.5;  // below the sea, halves away from zero
  a.Speed = 0.5;
  EXPECT_EQ(LabelLine2(a, true), "-13 ft  1 kts");
  EXPECT_EQ(LabelRow1(7), 6);
  EXPECT_EQ(LabelRow2(7), 15);
  EXPECT_EQ(LabelRow3(7), 24);
}

TEST(HeadingStick, FifteenPixelsFromTheCentre) {
  struct Case {
    double heading;
    RadarPixel end;
  } cases[] = {{0, {100, 35}},  {90, {115, 50}},  {180, {100, 65}}, {270, {85, 50}},
               {45, {111, 39}}, {360, {100, 35}}, {-90, {85, 50}}};
  for (const Case& c : cases) EXPECT_EQ(StickEnd({100, 50}, c.heading), c.end) << c.heading;
}

TEST(Trail, KeepsTheLast45Positions) {
  aircraft a;
  for (int frame = 0; frame < 100; ++frame) {
    a.Lon = frame;
    a.Lat = -frame;
    a.Alt = 1000 + frame;
    AddTrailPoint(a);
    ASSERT_EQ(a.TrailCount, std::min(frame + 1, 45)) << frame;
    EXPECT_EQ(a.Trail[a.TrailCount - 1].Lon, frame);  // the newest is the position just drawn
    EXPECT_EQ(a.Trail[a.TrailCount - 1].Alt, 1000 + frame);
    if (frame >= 44) {
      EXPECT_EQ(a.Trail[0].Lon, frame - 44) << frame;  // 44 frames before the newest
    }
  }
  for (int k = 0; k < 45; ++k) EXPECT_EQ(a.Trail[k].Lat, -(55 + k));
}

TEST(Separation, MinimaByTheSecondAircraftsAltitude) {
  struct Case {
    double alt, v, l;
  } cases[] = {{28999.9, 1000, 3}, {29000, 1000, 5}, {29000.1, 2000, 5}, {41000, 2000, 5},
               {41000.1, 4000, 5}, {-500, 1000, 3},  {60000, 4000, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(MinimaAt(c.alt).VerticalFt, c.v) << c.alt;
    EXPECT_EQ(MinimaAt(c.alt).LateralNm, c.l) << c.alt;
  }
}

TEST(Separation, PairsInsideTheMinimaOrTwiceThem) {
  using L = SeparationLine;
  struct Case {
    double altI, altJ, nm;
    L line;
  } cases[] = {
      {30000, 30500, 4, L::Solid},     // V 2000, L 5
      {30500, 30000, 4, L::Solid},     // either way round
      {28000, 28500, 4, L::Dotted},    // V 1000, L 3: outside 3 NM, inside 6
      {28000, 30000, 4, L::Dotted},    // by j at 30000: 2000 is not below 2000, but below 4000
      {30000, 28000, 4, L::None},      // by j at 28000: 2000 is not below 2 x 1000
      {20000, 21000, 1, L::Dotted},    // exactly 1000 apart is not inside
      {20000, 22000, 1, L::None},      // exactly twice
      {20000, 20000, 3, L::Dotted},    // exactly 3 NM
      {20000, 20000, 6, L::None},      // exactly 6 NM
      {20000, 20000, 0, L::Solid},     // same place
      {449, 449, 0, L::None},          // below the floor of 150 + 300
      {450, 450, 0, L::Solid},         // at the floor
      {449, 1000, 0, L::None},         // one below the floor
      {1000, 449, 0, L::None},         // the other
      {42000, 45900, 9.9, L::Dotted},  // V 4000, L 5
      {42000, 45000, 4.9, L::Solid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPair(c.altI, c.altJ, c.nm, 450), c.line)
        << c.altI << " " << c.altJ << " " << c.nm;
  }
}

TEST_F(RadarPicture, SeparationPairsAreOrderedAndOnTheFlatMap) {
  aircraft t[4];
  // 4 NM apart east-west (4 / 38.5 degrees of longitude).
  const double fourNm = 4.0 / 38.5;
  t[0].Lon = 14.0, t[0].Lat = 50.0, t[0].Alt = 28000;
  t[1].Lon = 14.0 + fourNm, t[1].Lat = 50.0, t[1].Alt = 30000;
  t[2].Lon = 14.0, t[2].Lat = 50.0 + 4.0 / 60.0, t[2].Alt = 30500;  // 4 NM north of 0
  t[3].Lon = 14.0, t[3].Lat = 50.0, t[3].Alt = 100;                 // on the ground
  const std::vector<SeparationPair> pairs = SeparationPairs(t, 4);
  std::string got;
  for (const SeparationPair& p : pairs) {
    got += std::to_string(p.I) + std::to_string(p.J) + (p.Solid ? "S " : "d ");
  }
  // 0-1: only with 1 as j. 0-2: 2500 ft and 4 NM, dotted by 2 (2000/5), nothing by 0
  // (1000/3). 1-2: 500 ft and 5.66 NM, dotted by either.
  EXPECT_EQ(got, "01d 02d 12d 21d ");
  EXPECT_TRUE(SeparationPairs(t, 0).empty());
}

}  // namespace
