#include "radar/views.h"

#include <cmath>

#include "mplink/traffic.h"

// Stale until the first radar frame has drawn the background.
bool RadarDirty = true;

void SetDefaultViews() {
  // Nautical miles per pixel, from the whole region down to the aprons.
  static constexpr double kScales[6] = {0.0, 0.2, 0.08, 0.03, 0.005, 0.002};
  for (int n = 1; n <= 5; ++n) {
    Views[n].PanX = 0.0;
    Views[n].PanY = 0.0;
    Views[n].ScaleX = kScales[n];
    Views[n].ScaleY = kScales[n];
  }
}

namespace {

void Zoom(view& v, long double factor) {
  const double scale = static_cast<double>(static_cast<long double>(v.ScaleX) * factor);
  // Subnormal numbers are left out as well: there 0.9 and 1.11111111 round back to the same
  // value, and "-" could no longer bring the picture back.
  if (scale > 0.0 && std::isnormal(scale)) v.ScaleX = scale;
  v.ScaleY = v.ScaleX;
}

}  // namespace

// Eight ones, not 10/9: a "+" then a "-" leave the scale 0.999999999 times what it was.
void ZoomIn(view& v) { Zoom(v, 0.9L); }
void ZoomOut(view& v) { Zoom(v, 1.11111111L); }

void PanView(view& v, PanStep step) {
  switch (step) {
    case PanStep::Left:
      v.PanX -= 20 / v.ScaleX;
      break;
    case PanStep::Right:
      v.PanX += 20 / v.ScaleX;
      break;
    case PanStep::Up:
      v.PanY += 20 / v.ScaleY;
      break;
    case PanStep::Down:
      v.PanY -= 20 / v.ScaleY;
      break;
    case PanStep::Centre:
      v.PanX = 0.0;
      v.PanY = 0.0;
      break;
  }
}
