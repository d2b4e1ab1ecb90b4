// Drawing of the radar picture: the background layer and the traffic frame, on bitmaps.
#pragma once

#include <functional>
#include <string>

#include "platform/graphics.h"
#include "radar/projection.h"

struct view;

// The background's layer switches: the states of the main window's layer boxes.
struct BackgroundLayers {
  bool Navaids = false;             // "NAV"
  bool Markers = false;             // "M"
  bool Fixes = false;               // "FIX"
  bool OnlyImportantFixes = false;  // "i"
  bool OtherAirports = false;       // "OA"
  bool Rings = false;               // "Dist"
};

// Paints all of `bitmap`, sized width × height, with the static picture of StationData in
// view `v`, and stores the screen position of every fix it draws.
void DrawRadarBackground(TBitmap& bitmap, int width, int height, const view& v,
                         const BackgroundLayers& layers);

// The frame's switches: the label and trail boxes and the runway dialog's separation box.
struct TrafficSwitches {
  bool Model = false;          // "ac"
  bool Speed = false;          // "spd"
  bool Heading = false;        // "hdg"
  bool SelectedCross = false;  // "Pos"
  bool Trails = false;         // "Trails"
  bool Separation = false;     // "Show separation violation"
};

// A pilot's line in the pilots list; not listed (yet) is neither.
struct PilotListState {
  bool Selected = false;
  bool Controlled = false;
};
using PilotLookup = std::function<PilotListState(const std::string& callsign)>;

// One frame: `picture` sized width × height, the background copied in, the station cross,
// the separation lines when switched on, then every aircraft of AircraftTable in table
// order. Stores each aircraft's screen position and adds a point to its trail. The picture's
// owner is told once, at the end.
void DrawRadarFrame(TBitmap& picture, const TBitmap& background, int width, int height,
                    const view& v, const TrafficSwitches& switches, const PilotLookup& pilots);

// White lines between the pairs of aircraft that break separation: thick and solid inside
// the minima, thin and dotted inside twice them. Leaves the pen solid and 1 pixel wide.
void DrawSeparation(TCanvas& canvas, const RadarProjection& projection);
