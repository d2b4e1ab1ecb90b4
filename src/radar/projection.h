// The radar projection: longitude and latitude to whole pixels of the radar image.
#pragma once

#include <cstdint>

struct view;

// Every term of a projection is held within this many pixels of zero. Far beyond any
// picture, yet small enough that the sums of a projection and the canvas's arithmetic on
// them stay exact in 64 bits, whatever the scale (repeated zooming has no lower bound).
constexpr int64_t kFarPixel = int64_t{1} << 50;

// The nearest integer, a value exactly halfway going to the even neighbour (2.5 gives 2,
// 3.5 gives 4). NaN gives 0; values beyond ±kFarPixel, infinities included, give ±kFarPixel.
int64_t PixelRound(double v);

// A pixel position kept where a 32-bit field must hold it (a fix's screen position): the
// nearest value in range.
int32_t ClampToInt32(int64_t v);

// A pixel of the radar image, y counted downward from the top edge.
struct RadarPixel {
  int64_t X = 0;
  int64_t Y = 0;
  bool operator==(const RadarPixel&) const = default;
};

// The projection of one drawing: the image size, the view's pan and scale and the station's
// reference point and factors (StationData), taken once when it is made.
class RadarProjection {
 public:
  RadarProjection(int width, int height, const view& v);

  // cx and cy: where the reference point lies, cy counted upward from the bottom edge.
  int64_t Cx() const { return cx_; }
  int64_t Cy() const { return cy_; }
  // The reference point in the image: (cx, H - cy).
  RadarPixel Centre() const { return {cx_, height_ - cy_}; }
  // Each term becomes a whole number by itself before the terms are added.
  RadarPixel At(double lon, double lat) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }

 private:
  int width_, height_;
  double scaleX_, scaleY_;
  double refLon_, refLat_, nmPerDegLon_, nmPerDegLat_;
  int64_t cx_, cy_;
};

// The pixel of (Lon, Lat) in the current view (Views[CurrentView]) on an image of the given
// size.
RadarPixel LonLatToRadar(double Lon, double Lat, int width, int height);
