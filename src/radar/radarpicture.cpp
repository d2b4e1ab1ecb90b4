/*
 * Works out what the radar picture shows without drawing it. RunwayGeometry converts a runway's
 * position, heading, length and width to pixels through a RadarProjection once, in its
 * constructor, and its point methods reuse the stored angles and offsets. The ring, colour, label
 * and stick helpers only read their inputs. AddTrailPoint changes the aircraft it is given.
 * SeparationPairs takes the height floor and miles-per-degree factors from StationData and checks
 * every ordered pair through ClassifyPair and MinimaAt.
 */
#include "radar/radarpicture.h"

#include <algorithm>
#include <cmath>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "rtl/conv.h"

namespace {

// Feet to nautical miles, and the half of a runway's length that the picture shows.
constexpr double kNmPerFt = 0.0001894;
constexpr double kHalfLengthDivisor = 2.25;

}  // namespace

// hx_ and hy_ are per-axis pixel offsets: the length in feet turned into nautical miles, divided
// by 2.25, then divided by that axis's scale. For example, 10000 ft at 0.01 NM per pixel gives
// 1.894 / 2.25 ≈ 0.842 NM, about 84 pixels.
RunwayGeometry::RunwayGeometry(const Rdata_draha& runway, const RadarProjection& projection)
    : centre_(projection.At(runway.Lon, runway.Lat)),
      t_(runway.Heading * kRadarPi / 180),
      t2_((runway.Heading + 180) * kRadarPi / 180),
      hx_(runway.Length * kNmPerFt / kHalfLengthDivisor / projection.ScaleX()),
      hy_(runway.Length * kNmPerFt / kHalfLengthDivisor / projection.ScaleY()),
      scaleX_(projection.ScaleX()),
      scaleY_(projection.ScaleY()),
      width_(runway.Width) {}

RadarPixel RunwayGeometry::Along(double sinT, double cosT, double dx, double dy) const {
  // Rows grow downward: the northern end has the smaller row.
  return {centre_.X - PixelRound(dx * sinT), centre_.Y + PixelRound(dy * cosT)};
}

RadarPixel RunwayGeometry::End1() const { return Along(std::sin(t_), std::cos(t_), hx_, hy_); }

RadarPixel RunwayGeometry::End2() const { return Along(std::sin(t2_), std::cos(t2_), hx_, hy_); }

RadarPixel RunwayGeometry::Side1(double nm) const {
  return {centre_.X - PixelRound(std::sin(t_) * nm / scaleX_),
          centre_.Y + PixelRound(std::cos(t_) * nm / scaleY_)};
}

RadarPixel RunwayGeometry::Side2(double nm) const {
  return {centre_.X - PixelRound(std::sin(t2_) * nm / scaleX_),
          centre_.Y + PixelRound(std::cos(t2_) * nm / scaleY_)};
}

// Dividing by scaleX_ + scaleY_ and then doubling divides by the mean of the two scales. For
// example, 150 ft is 0.0284 NM, which at 0.002 NM per pixel is about 14 pixels.
int RunwayGeometry::PenWidth() const {
  const int64_t w = PixelRound(width_ * kNmPerFt / (scaleX_ + scaleY_) * 2.0);
  return std::max(2, ClampToInt32(w));
}

// A tenth of the width in miles is scaled down by powers of ten until it is at most 10, then
// rounded, snapped to 1, 2, 5 or 10, and scaled back. For 800 pixels at 0.2: a = 16, m = 0.1, n =
// 2, step 2, giving 20 NM.
double RingSpacing(int width, double scaleX) {
  double a = width * scaleX / 10;
  double m = 1;
  if (a < 1) {
    a = 1;
  } else {
    // Ends for every value: an infinite width in miles drives m to zero, and NaN stops it.
    while (a * m > 10) m /= 10;
  }
  const int64_t n = PixelRound(a * m);
  const double step = n > 7.5 ? 10 : n > 3 ? 5 : n > 1.5 ? 2 : 1;
  return step / m;
}

std::string RingLabel(double nm) { return FormatFixed(nm, 0) + "NM"; }

// Each later test overrides the earlier ones, so selected wins over everything, then no message
// yet, then chat off, then controlled.
AircraftColours ColoursOf(const aircraft& a, bool selected, bool controlled) {
  AircraftColours c{0x0093FF, 0x005080};                         // orange
  if (controlled) c = {0x00FFFF, 0x008080};                      // yellow
  if (!a.ChatEnabled) c = {0xFF8000, 0x804000};                  // blue
  if (a.LastMessage == kNoMessageYet) c = {0xFFB000, 0x805800};  // light blue
  if (selected) c = {0x0000FF, 0x000080};                        // red
  return c;
}

std::string LabelLine1(const aircraft& a, bool withModel) {
  if (!withModel) return a.Callsign;
  return a.Callsign + " (" + a.Model + ")";
}

std::string LabelLine2(const aircraft& a, bool withSpeed) {
  std::string s = FormatFixed(a.Alt, 0) + " ft";
  if (withSpeed) s += "  " + FormatFixed(a.Speed, 0) + " kts";
  return s;
}

std::string LabelLine3(const aircraft& a) { return FormatFixed(a.Heading, 0) + " tr"; }

RadarPixel StickEnd(RadarPixel centre, double heading) {
  const double angle = heading / 180 * kRadarPi;
  return {centre.X + PixelRound(15 * std::sin(angle)), centre.Y - PixelRound(15 * std::cos(angle))};
}

// When the trail is full, every point shifts down one place, so index 0 always holds the oldest
// point and TrailCount never passes kTrailPoints.
void AddTrailPoint(aircraft& a) {
  if (a.TrailCount >= kTrailPoints) {
    std::copy(a.Trail + 1, a.Trail + kTrailPoints, a.Trail);
    --a.TrailCount;
  }
  a.Trail[a.TrailCount] = TrailPoint{a.Lon, a.Lat, a.Alt};
  ++a.TrailCount;
}

SeparationMinima MinimaAt(double altitudeFt) {
  if (altitudeFt < 29000) return {1000, 3};
  if (altitudeFt == 29000) return {1000, 5};
  if (altitudeFt <= 41000) return {2000, 5};
  return {4000, 5};
}

// Both tests are written negated, so a NaN altitude or distance gives None. For altitudes 30000
// and 31000 ft, 6 NM apart, the minima at 31000 are 2000 ft and 5 NM: the pair is inside twice
// both minima but not inside 5 NM, so the line is Dotted.
SeparationLine ClassifyPair(double altI, double altJ, double lateralNm, double floorFt) {
  if (!(altJ >= floorFt && altI >= floorFt)) return SeparationLine::None;
  const double dv = std::fabs(altI - altJ);
  const SeparationMinima m = MinimaAt(altJ);
  if (!(dv < 2 * m.VerticalFt && lateralNm < 2 * m.LateralNm)) return SeparationLine::None;
  if (dv < m.VerticalFt && lateralNm < m.LateralNm) return SeparationLine::Solid;
  return SeparationLine::Dotted;
}

// Each close pair gives two entries, (i, j) and (j, i). The two can differ in kind, because the
// minima come from j's altitude.
std::vector<SeparationPair> SeparationPairs(const aircraft* table, int32_t count) {
  std::vector<SeparationPair> pairs;
  const double floorFt = StationData.Elevation + 300;
  // The flat-map position of each aircraft, by the station's factors.
  std::vector<double> px(static_cast<size_t>(std::max(count, 0)));
  std::vector<double> py(px.size());
  for (int32_t k = 0; k < count; ++k) {
    px[k] = table[k].Lon * StationData.NmPerDegLon;
    py[k] = table[k].Lat * StationData.NmPerDegLat;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!(table[i].Alt >= floorFt)) continue;  // no pair of i can pass the floor
    for (int32_t j = 0; j < count; ++j) {
      if (i == j) continue;
      const double dx = px[i] - px[j], dy = py[i] - py[j];
      const SeparationLine line =
          ClassifyPair(table[i].Alt, table[j].Alt, std::sqrt(dx * dx + dy * dy), floorFt);
      if (line != SeparationLine::None) pairs.push_back({i, j, line == SeparationLine::Solid});
    }
  }
  return pairs;
}
