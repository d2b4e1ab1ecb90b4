// The station the radar tests draw around: the reference point at (14.26, 50.1) with its
// factors and the tower's 150 ft, as the start-up leaves them for LKPR, and a plain view.
#pragma once

#include "mplink/mpdata.h"
#include "mplink/traffic.h"

inline constexpr double kRefLon = 14.26, kRefLat = 50.1;
inline constexpr double kNmLon = 38.5, kNmLat = 60.0;

inline void SetReferenceStation() {
  StationData.RefLon = kRefLon;
  StationData.RefLat = kRefLat;
  StationData.NmPerDegLon = kNmLon;
  StationData.NmPerDegLat = kNmLat;
  StationData.Elevation = 150.0;
}

// A view of `scale` nautical miles a pixel on both axes, panned by `panX`, `panY`, every
// layer off.
inline view ViewAt(double scale, double panX = 0.0, double panY = 0.0) {
  view v;
  v.ScaleX = v.ScaleY = scale;
  v.PanX = panX;
  v.PanY = panY;
  return v;
}
