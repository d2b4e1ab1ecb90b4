// The five view presets' defaults and the flag that marks the radar background stale.
#pragma once

// The background layer must be redrawn before the next radar frame.
extern bool RadarDirty;

// Pans and scales of Views[1..5] to their start-up defaults; the layer switches are kept.
void SetDefaultViews();
