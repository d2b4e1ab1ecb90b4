#include "radar/picking.h"

#include <cmath>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/projection.h"

void NearestPick::Consider(int32_t index, double objectX, double objectY) {
  // Stored positions lie within about 2^50 pixels, so the differences are exact and their
  // squares stay finite; a square root of a whole number is never exactly halfway.
  const double dx = x_ - objectX;
  const double dy = y_ - objectY;
  const int64_t d = PixelRound(std::sqrt(dx * dx + dy * dy));
  if (d < best_) {
    best_ = d;
    index_ = index;
  }
}

int32_t PickFix(int x, int y) {
  NearestPick pick(x, y);
  for (int32_t i = 0; i < StationData.FixCount; ++i) {
    const Rdata_ostatniletiste& f = StationData.Fixes[i];
    pick.Consider(i, f.ScreenX, f.ScreenY);
  }
  return pick.Index();
}

int32_t PickAircraft(int x, int y) {
  NearestPick pick(x, y);
  for (int32_t i = 0; i < AircraftCount; ++i) {
    const aircraft& a = AircraftTable[i];
    if (a.Placed) pick.Consider(i, a.ScreenX, a.ScreenY);
  }
  return pick.Index();
}
