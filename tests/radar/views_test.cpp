#include "radar/views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mplink/traffic.h"

namespace {

TEST(SetDefaultViews, PansAndScalesOnlyTheLayersCarryOver) {
  for (int n = 1; n <= 5; ++n) {
    Views[n].PanX = 12.5;
    Views[n].PanY = -3.0;
    Views[n].ScaleX = Views[n].ScaleY = 9.0;
    Views[n].ShowMarkers = n % 2 == 1;
    Views[n].OnlyImportantFixes = true;
  }
  SetDefaultViews();
  const double scales[] = {0.0, 0.2, 0.08, 0.03, 0.005, 0.002};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Views[n].PanX, 0.0) << n;
    EXPECT_EQ(Views[n].PanY, 0.0) << n;
    EXPECT_EQ(Views[n].ScaleX, scales[n]) << n;
    EXPECT_EQ(Views[n].ScaleY, scales[n]) << n;
    EXPECT_EQ(Views[n].ShowMarkers, n % 2 == 1) << n;
    EXPECT_TRUE(Views[n].OnlyImportantFixes) << n;
  }
  Views[0] = view{};
  for (int n = 1; n <= 5; ++n) Views[n] = view{};
}

}  // namespace

namespace {

view Preset(double scaleX, double scaleY, double panX = 0.0, double panY = 0.0) {
  view v;
  v.ScaleX = scaleX;
  v.ScaleY = scaleY;
  v.PanX = panX;
  v.PanY = panY;
  return v;
}

TEST(Zoom, StepsByPointNineAndEightOnesScaleYFollowsScaleX) {
  struct Case {
    char step;
    double scaleX, scaleY;
  };
  const Case cases[] = {
      {'+', 0.2, 0.2},
      {'-', 0.2, 0.2},
      // A preset from the file with unequal scales: ScaleY takes the new ScaleX.
      {'+', 0.2, 0.5},
      {'-', 0.03, 7.0},
  };
  for (const Case& c : cases) {
    // The product in extended precision, rounded once to a double.
    const long double factor = c.step == '+' ? 0.9L : 1.11111111L;
    const double expected = static_cast<double>(static_cast<long double>(c.scaleX) * factor);
    view v = Preset(c.scaleX, c.scaleY);
    if (c.step == '+') {
      ZoomIn(v);
    } else {
      ZoomOut(v);
    }
    EXPECT_EQ(v.ScaleX, expected) << c.step << " " << c.scaleX;
    EXPECT_EQ(v.ScaleY, expected) << c.step << " " << c.scaleX;
  }
}

TEST(Zoom, PlusThenMinusDriftsByOnePartInAThousandMillion) {
  view v = Preset(0.2, 0.2);
  ZoomIn(v);
  ZoomOut(v);
  EXPECT_NE(v.ScaleX, 0.2);
  EXPECT_NEAR(v.ScaleX / 0.2, 0.999999999, 1e-15);
  for (int i = 1; i < 1000; ++i) {
    ZoomIn(v);
    ZoomOut(v);
  }
  // A thousand pairs: 0.999999999^1000.
  EXPECT_NEAR(v.ScaleX / 0.2, 0.999999000000499, 1e-12);
  EXPECT_EQ(v.ScaleY, v.ScaleX);
}

TEST(Zoom, NoBoundButTheScaleStaysAPositiveFiniteNumber) {
  // Down past 1e-9 to the smallest normal numbers: the step that would leave them is not
  // taken, and "-" still brings the picture back.
  view v = Preset(0.2, 0.2);
  int steps = 0;
  while (v.ScaleX >= 1e-9) {
    ZoomIn(v);
    ++steps;
  }
  EXPECT_EQ(steps, 182);  // 0.2 * 0.9^182 is just below 1e-9
  double last = 0.0;
  for (int i = 0; i < 10000; ++i) {
    last = v.ScaleX;
    ZoomIn(v);
    ASSERT_GT(v.ScaleX, 0.0) << i;
  }
  EXPECT_EQ(v.ScaleX, last);
  EXPECT_TRUE(std::isnormal(v.ScaleX));
  EXPECT_LT(v.ScaleX, std::numeric_limits<double>::min() / 0.9);
  ZoomOut(v);
  EXPECT_GT(v.ScaleX, last);

  // Upwards it ends below infinity.
  v = Preset(0.2, 0.2);
  for (int i = 0; i < 10000; ++i) {
    ZoomOut(v);
    ASSERT_TRUE(std::isfinite(v.ScaleX)) << i;
  }
  EXPECT_GT(v.ScaleX, 1e307);
  EXPECT_EQ(v.ScaleY, v.ScaleX);
}

TEST(Pan, TwentyPixelsAtTheAxisScaleAndZeroForCentre) {
  struct Case {
    PanStep step;
    double panX, panY;
  };
  // ScaleX 0.5 and ScaleY 0.25: "L" and "R" use ScaleX, "U" and "D" use ScaleY.
  const Case cases[] = {
      {PanStep::Left, 10.0 - 40.0, -4.0}, {PanStep::Right, 10.0 + 40.0, -4.0},
      {PanStep::Up, 10.0, -4.0 + 80.0},   {PanStep::Down, 10.0, -4.0 - 80.0},
      {PanStep::Centre, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    view v = Preset(0.5, 0.25, 10.0, -4.0);
    PanView(v, c.step);
    EXPECT_EQ(v.PanX, c.panX) << static_cast<int>(c.step);
    EXPECT_EQ(v.PanY, c.panY) << static_cast<int>(c.step);
    EXPECT_EQ(v.ScaleX, 0.5);
    EXPECT_EQ(v.ScaleY, 0.25);
  }
}

TEST(Pan, AZoomStepScalesTheReferencePointsOffsetWithTheScale) {
  // The offset from the centre in pixels is pan times scale.
  view v = Preset(0.2, 0.2);
  PanView(v, PanStep::Right);
  PanView(v, PanStep::Up);
  EXPECT_DOUBLE_EQ(v.PanX * v.ScaleX, 20.0);
  ZoomIn(v);
  EXPECT_DOUBLE_EQ(v.PanX * v.ScaleX, 18.0);
  EXPECT_DOUBLE_EQ(v.PanY * v.ScaleY, 18.0);
  ZoomOut(v);
  ZoomOut(v);
  EXPECT_NEAR(v.PanX * v.ScaleX, 22.2222222, 1e-6);
}

}  // namespace
