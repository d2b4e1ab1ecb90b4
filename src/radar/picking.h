// Mouse picking on the radar: the nearest object within 50 pixels of the pointer, by the
// positions at which the radar last drew the objects.
#pragma once

#include <cstdint>

// Keeps the best object seen so far. Distances are taken to the nearest whole pixel; an
// object replaces the best only when it is strictly nearer, so among objects at the same
// whole-pixel distance the first one considered wins, and one at 50 or more never does.
class NearestPick {
 public:
  NearestPick(int x, int y) : x_(x), y_(y) {}
  void Consider(int32_t index, double objectX, double objectY);
  // The best object's index, or -1 when none lies within the radius.
  int32_t Index() const { return index_; }

 private:
  int x_, y_;
  int64_t best_ = 50;
  int32_t index_ = -1;
};

// The fix of StationData.Fixes nearest to (x, y) by its stored screen position, or -1. Fixes
// never drawn count at their last position, (0, 0) at first.
int32_t PickFix(int x, int y);

// The aircraft of AircraftTable nearest to (x, y) by its stored screen position, or -1. An
// entry that no frame has placed yet is passed over: what its position fields hold belongs
// to whichever pilot used the entry before.
int32_t PickAircraft(int x, int y);
