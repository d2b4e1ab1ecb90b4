#include "radar/views.h"

#include <gtest/gtest.h>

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
