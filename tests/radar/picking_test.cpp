/*
 * Checks PickAircraft and PickFix, which return the index of the entry nearest a pointer position
 * within the pick radius, or -1. SetAircraft and SetFixes load one list of spots into either the
 * aircraft table or the station's fixes, so a single table of cases drives both pickers. TearDown
 * empties both tables after every test.
 */
#include "radar/picking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/projection.h"

namespace {

struct Spot {
  double x, y;
  bool placed = true;
};

// Every slot is reset first so fields left by an earlier case, such as Placed, cannot leak in.
void SetAircraft(const std::vector<Spot>& spots) {
  for (aircraft& a : AircraftTable) a = aircraft{};
  AircraftCount = 0;
  for (const Spot& s : spots) {
    aircraft& a = AircraftTable[AircraftCount++];
    a.ScreenX = s.x;
    a.ScreenY = s.y;
    a.Placed = s.placed;
  }
}

// FixCount is set to match the vector, since the picker may go by the count.
void SetFixes(const std::vector<Spot>& spots) {
  StationData = Rdata_letiste{};
  for (const Spot& s : spots) {
    Rdata_ostatniletiste f;
    // As the background stores them: far positions held at the ends of 32 bits.
    f.ScreenX = ClampToInt32(PixelRound(s.x));
    f.ScreenY = ClampToInt32(PixelRound(s.y));
    StationData.Fixes.push_back(f);
  }
  StationData.FixCount = static_cast<int32_t>(spots.size());
}

class Picking : public testing::Test {
 protected:
  void TearDown() override {
    SetAircraft({});
    StationData = Rdata_letiste{};
  }
};

TEST_F(Picking, NearestWithinFiftyWholePixelsFirstInTableOrderOnTies) {
  constexpr double kFar = static_cast<double>(kFarPixel);
  struct Case {
    const char* what;
    std::vector<Spot> spots;  // the pointer is at (100, 100)
    int32_t picked;
  };
  // Distances are rounded to whole pixels before comparing: 49 right and 7 down is √2450 ≈ 49.497,
  // so 49 and picked; 8 down is √2465 ≈ 49.649, so 50 and left out.
  const std::vector<Case> cases = {
      {"10 right and 10.2 away count as 10: the first wins", {{110, 100}, {110, 102}}, 0},
      {"the same, the other order", {{110, 102}, {110, 100}}, 0},
      {"9.4 beats 10", {{110, 100}, {109, 103}}, 1},
      {"49 right, 7 down: 49.497 counts as 49", {{149, 107}}, 0},
      {"49 right, 8 down: 49.649 counts as 50", {{149, 108}}, -1},
      {"50 straight right", {{150, 100}}, -1},
      {"49 straight left", {{51, 100}}, 0},
      {"on the pointer", {{200, 200}, {100, 100}}, 1},
      {"none", {}, -1},
      {"a later one nearer", {{130, 100}, {100, 160}, {120, 100}}, 2},
      {"far off the picture", {{kFar, -kFar}, {-kFar, kFar}, {130, 90}}, 2},
  };
  // Each case runs against both pickers, so they must agree on rounding and tie order.
  for (const Case& c : cases) {
    SetAircraft(c.spots);
    EXPECT_EQ(PickAircraft(100, 100), c.picked) << c.what;
    SetFixes(c.spots);
    EXPECT_EQ(PickFix(100, 100), c.picked) << c.what;
  }
}

TEST_F(Picking, AnAircraftNoFrameHasPlacedIsPassedOver) {
  // The slot's position is that of the pilot who used it before.
  SetAircraft({{100, 100, false}, {130, 100}});
  EXPECT_EQ(PickAircraft(100, 100), 1);
  SetAircraft({{100, 100, false}});
  EXPECT_EQ(PickAircraft(100, 100), -1);
}

TEST_F(Picking, FixesNeverDrawnLieAtTheTopLeftCorner) {
  // From (20, 30) the distance is √1300 ≈ 36.06, so picked; from (40, 30) it is exactly 50, so
  // not.
  SetFixes({{0, 0}, {0, 0}});
  EXPECT_EQ(PickFix(20, 30), 0);
  EXPECT_EQ(PickFix(40, 30), -1);
  // Mouse positions may lie outside the image while a button is held.
  SetFixes({{-20, -20}});
  EXPECT_EQ(PickFix(-10, -10), 0);
}

}  // namespace
