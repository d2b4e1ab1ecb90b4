/*
 * Turns longitude and latitude into whole pixels of the radar image. Each term is rounded with
 * PixelRound and held within ±kFarPixel before the terms are added. A RadarProjection copies the
 * view's pan and scale and the station's reference values once, so every point of one drawing uses
 * the same set. LonLatToRadar builds a new one on each call, for the current view.
 */
#include "radar/projection.h"

#include <cmath>
#include <limits>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"

int64_t PixelRound(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = static_cast<double>(kFarPixel);
  if (v >= kLimit) return kFarPixel;
  if (v <= -kLimit) return -kFarPixel;
  // Halves to even, whatever rounding mode the process runs in.
  const double down = std::floor(v);
  const double diff = v - down;
  int64_t n = static_cast<int64_t>(down);
  // For 2.5, down is 2 and diff is 0.5 with n even, so 2 stays; 3.5 gives n = 3, odd, so 4; -2.5
  // gives down -3, odd, so -2.
  if (diff > 0.5 || (diff == 0.5 && (n & 1) != 0)) ++n;
  return n;
}

int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

RadarProjection::RadarProjection(int width, int height, const view& v)
    : width_(width),
      height_(height),
      scaleX_(v.ScaleX),
      scaleY_(v.ScaleY),
      refLon_(StationData.RefLon),
      refLat_(StationData.RefLat),
      nmPerDegLon_(StationData.NmPerDegLon),
      nmPerDegLat_(StationData.NmPerDegLat),
      cx_(width / 2 + PixelRound(v.PanX * v.ScaleX)),
      cy_(height / 2 + PixelRound(v.PanY * v.ScaleY)) {}

RadarPixel RadarProjection::At(double lon, double lat) const {
  const int64_t x = cx_ + PixelRound((lon - refLon_) * nmPerDegLon_ / scaleX_);
  const int64_t yUp = cy_ + PixelRound((lat - refLat_) * nmPerDegLat_ / scaleY_);
  // yUp counts from the bottom edge, so subtracting it from height_ gives a row counted from the
  // top.
  return {x, height_ - yUp};
}

RadarPixel LonLatToRadar(double Lon, double Lat, int width, int height) {
  return RadarProjection(width, height, Views[CurrentView]).At(Lon, Lat);
}
