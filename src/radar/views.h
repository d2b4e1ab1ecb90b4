// The five view presets' defaults and the flag that marks the radar background stale.
#pragma once

// The background layer must be redrawn before the next radar frame.
extern bool RadarDirty;

// Pans and scales of Views[1..5] to their start-up defaults; the layer switches are kept.
void SetDefaultViews();

struct view;

// One zoom step on a preset: "+" multiplies the scale (nautical miles per pixel) by 0.9,
// "-" by 1.11111111, in extended precision; ScaleY then takes ScaleX. The scale has no
// bound, but a step whose product is no longer a positive normal number (after thousands of
// steps) is not taken: the projection and the pan steps divide by the scale, and each step
// must stay one that the other button undoes.
void ZoomIn(view& v);
void ZoomOut(view& v);

// The pan buttons "L", "R", "U", "D" (20 pixels at the preset's scale) and "0" (centre).
enum class PanStep { Left, Right, Up, Down, Centre };
void PanView(view& v, PanStep step);
