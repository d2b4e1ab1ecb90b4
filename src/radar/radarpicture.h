// What the radar picture shows, worked out without drawing: runway and ring geometry, the
// aircraft's colours, labels, sticks and trails, and the pairs that break separation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "radar/projection.h"

struct Rdata_draha;
struct aircraft;

// Colours of the picture, $BBGGRR.
namespace radarcolour {
constexpr uint32_t kGround = 0x000000;
constexpr uint32_t kTaxiway = 0x800000;
constexpr uint32_t kApproach = 0xA0A000;
constexpr uint32_t kClimbOut = 0xA000A0;
constexpr uint32_t kRunway = 0x707070;
constexpr uint32_t kNavaid = 0x008000;
constexpr uint32_t kNavaidText = 0xC0C0C0;
constexpr uint32_t kMarker = 0x800080;
constexpr uint32_t kFix = 0x800080;
constexpr uint32_t kFixText = 0xA000A0;
constexpr uint32_t kImportantFix = 0xC080C0;
constexpr uint32_t kImportantFixText = 0xE080E0;
constexpr uint32_t kAirport = 0xC0C0C0;
constexpr uint32_t kRing = 0x303030;
constexpr uint32_t kRingText = 0x808080;
constexpr uint32_t kStationCross = 0x808080;
constexpr uint32_t kSeparation = 0xFFFFFF;
}  // namespace radarcolour

// The factor the radar takes for pi in its angles (not a longer value).
constexpr double kRadarPi = 3.14159266;

// The points of one runway or taxiway segment in the picture.
class RunwayGeometry {
 public:
  RunwayGeometry(const Rdata_draha& runway, const RadarProjection& projection);
  RadarPixel Centre() const { return centre_; }
  RadarPixel End1() const;  // the end named by the designator, behind the centre
  RadarPixel End2() const;  // the opposite end
  // D nautical miles from the centre on the side of end 1, of end 2.
  RadarPixel Side1(double nm) const;
  RadarPixel Side2(double nm) const;
  // The pen width for the runway's width: the nearest whole pixel, at least 2.
  int PenWidth() const;

 private:
  RadarPixel Along(double sinT, double cosT, double dx, double dy) const;
  RadarPixel centre_;
  double t_, t2_, hx_, hy_, scaleX_, scaleY_, width_;
};

// Taxiway segments are drawn only below this scale (nautical miles per pixel).
constexpr double kTaxiwayScaleLimit = 0.5;

// The range-ring spacing in nautical miles for a picture `width` pixels wide: 1, 2 or 5
// times a power of ten, about a tenth of the width, never below 1 NM.
double RingSpacing(int width, double scaleX);
// A ring's label: its distance in whole nautical miles and "NM" ("20NM").
std::string RingLabel(double nm);

// The colours of an aircraft by its state; rows later in the table win over earlier ones.
struct AircraftColours {
  uint32_t Symbol;  // circle, stick, label and the "Pos" cross
  uint32_t Trail;
};
AircraftColours ColoursOf(const aircraft& a, bool selected, bool controlled);

// The label's lines: the callsign, with the model in brackets when `withModel`; the altitude
// in feet, with the speed when `withSpeed`; the heading.
std::string LabelLine1(const aircraft& a, bool withModel);
std::string LabelLine2(const aircraft& a, bool withSpeed);
std::string LabelLine3(const aircraft& a);
// The rows of the label lines below the symbol's centre for a font of `size` points.
constexpr int64_t LabelRow1(int /*size*/) { return 6; }
constexpr int64_t LabelRow2(int size) { return 8 + size; }
constexpr int64_t LabelRow3(int size) { return 10 + 2 * size; }

// The far end of the 15-pixel heading stick from the symbol's centre: up for 0, right for 90.
RadarPixel StickEnd(RadarPixel centre, double heading);

// A trail keeps at most this many points.
constexpr int32_t kTrailPoints = 45;
// Drops the oldest point of a full trail, then adds the present position as the newest.
void AddTrailPoint(aircraft& a);

// Separation minima by the altitude of the second aircraft of a pair.
struct SeparationMinima {
  double VerticalFt;
  double LateralNm;
};
SeparationMinima MinimaAt(double altitudeFt);

enum class SeparationLine { None, Dotted, Solid };
// The line for the ordered pair (i, j), by the minima at j's altitude: solid inside them,
// dotted inside twice them, none otherwise or when either is below `floorFt`. `lateralNm`
// is the pair's distance on the flat map.
SeparationLine ClassifyPair(double altI, double altJ, double lateralNm, double floorFt);

struct SeparationPair {
  int32_t I, J;
  bool Solid;
};
// Every ordered pair of the first `count` entries of `table` that gets a line, in the order
// of the check (i outer, j inner), by the station's elevation and factors (StationData).
std::vector<SeparationPair> SeparationPairs(const aircraft* table, int32_t count);
