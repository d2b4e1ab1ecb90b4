#include "radar/views.h"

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
