#include "radar/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "reference_station.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PixelRound, HalvesGoToTheEvenNeighbourAndNothingIsUndefined) {
  struct Case {
    double v;
    int64_t expected;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {2.4999999999999996, 2},
      {-0.49999999999999994, 0},
      {84.18, 84},
      {-3916.0, -3916},
      {1e15, 1000000000000000},
      {std::nan(""), 0},
      {kInf, kFarPixel},
      {-kInf, -kFarPixel},
      {1e300, kFarPixel},
      {-1e19, -kFarPixel},
      {static_cast<double>(kFarPixel) + 4.0, kFarPixel},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelRound(c.v), c.expected) << c.v;
}

TEST(ClampToInt32, KeepsTheNearestValueInRange) {
  EXPECT_EQ(ClampToInt32(-5), -5);
  EXPECT_EQ(ClampToInt32(kFarPixel), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ClampToInt32(-kFarPixel), std::numeric_limits<int32_t>::min());
}

class Projection : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = StationData;
    savedView_ = Views[3];
    savedCurrent_ = CurrentView;
    SetReferenceStation();
    CurrentView = 3;
    Views[3] = ViewAt(0.01);
  }
  void TearDown() override {
    StationData = saved_;
    Views[3] = savedView_;
    CurrentView = savedCurrent_;
  }
  // Unit factors and scales, so that degrees are pixels and the rounding shows.
  static void UnitFactors(double panX = 0.0, double panY = 0.0) {
    StationData.RefLon = 0.0;
    StationData.RefLat = 0.0;
    StationData.NmPerDegLon = StationData.NmPerDegLat = 1.0;
    Views[3].ScaleX = Views[3].ScaleY = 1.0;
    Views[3].PanX = panX;
    Views[3].PanY = panY;
  }

 private:
  Rdata_letiste saved_;
  view savedView_;
  int32_t savedCurrent_ = 1;
};

TEST_F(Projection, ReferencePointAndImageSize) {
  struct Case {
    int w, h;
    RadarPixel expected;
  } cases[] = {
      {824, 376, {412, 188}},
      {824, 377, {412, 189}},  // odd height: the row just below the middle
      {825, 376, {412, 188}},
      {1, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LonLatToRadar(14.26, 50.1, c.w, c.h), c.expected) << c.w << "x" << c.h;
    RadarProjection p(c.w, c.h, Views[3]);
    EXPECT_EQ(p.Centre(), c.expected);
  }
}

TEST_F(Projection, EachTermIsRoundedByItselfNorthUpEastRight) {
  struct Case {
    double panX, panY, lon, lat;
    RadarPixel expected;
  } cases[] = {
      {0, 0, 2.5, 0, {414, 188}},     // 2.5 to 2
      {0, 0, 3.5, 0, {416, 188}},     // 3.5 to 4
      {0, 0, -2.5, 0, {410, 188}},    // east is right, west left
      {0, 0, 0, 2.5, {412, 186}},     // north is up
      {0, 0, 0, -3.5, {412, 192}},    // rows grow downward
      {0.5, 0, 0.5, 0, {412, 188}},   // 0 + 0, not the 1 of the sum
      {1.5, 0, 1.5, 0, {416, 188}},   // 2 + 2
      {20, 0, 0, 0, {432, 188}},      // a positive pan moves the picture right
      {0, 20, 0, 0, {412, 168}},      // and up
      {0, -0.5, 0, 0.5, {412, 188}},  // both halves go to 0
  };
  for (const Case& c : cases) {
    UnitFactors(c.panX, c.panY);
    EXPECT_EQ(LonLatToRadar(c.lon, c.lat, 824, 376), c.expected)
        << c.panX << " " << c.panY << " " << c.lon << " " << c.lat;
  }
}

TEST_F(Projection, StationFactorsAndScaleGiveNauticalMilesPerPixel) {
  // 0.1 degree east at 38.5 NM per degree is 3.85 NM: 385 pixels at 0.01 NM per pixel.
  EXPECT_EQ(LonLatToRadar(14.36, 50.1, 824, 376), (RadarPixel{797, 188}));
  // 0.01 degree north at 60 NM per degree: 60 pixels up.
  EXPECT_EQ(LonLatToRadar(14.26, 50.11, 824, 376), (RadarPixel{412, 128}));
}

TEST_F(Projection, TinyScalesAndTheFarSideOfTheEarthStayDefined) {
  // Far side of the earth at 1e-9 NM per pixel: about 7e12 pixels, exact in 64 bits.
  Views[3].ScaleX = Views[3].ScaleY = 1e-9;
  const RadarPixel far = LonLatToRadar(14.26 - 180.0, -50.1, 824, 376);
  EXPECT_EQ(far.X, 412 + PixelRound(-180.0 * 38.5 / 1e-9));
  EXPECT_EQ(far.Y, 376 - (188 + PixelRound(-100.2 * 60.0 / 1e-9)));
  EXPECT_LT(far.X, -1000000000000);
  EXPECT_GT(far.Y, 1000000000000);
  // Far smaller scales, even one that has run down to zero: held at the limit, never wrapped.
  for (double scale : {1e-300, 0.0, -0.0}) {
    Views[3].ScaleX = Views[3].ScaleY = scale;
    const RadarPixel p = LonLatToRadar(14.26 + 1.0, 50.1 + 1.0, 824, 376);
    EXPECT_EQ(p.X, 412 + (scale == 0.0 && std::signbit(scale) ? -kFarPixel : kFarPixel)) << scale;
    EXPECT_LE(std::abs(p.Y), kFarPixel + 376);
  }
  // The reference point itself under a zero scale: 0 / 0 is NaN, taken as 0.
  Views[3].ScaleX = Views[3].ScaleY = 0.0;
  EXPECT_EQ(LonLatToRadar(14.26, 50.1, 824, 376), (RadarPixel{412, 188}));
  // Positions that are not numbers land on the reference point's column or row.
  Views[3].ScaleX = Views[3].ScaleY = 0.01;
  EXPECT_EQ(LonLatToRadar(std::nan(""), 50.1, 824, 376), (RadarPixel{412, 188}));
}

}  // namespace
