/*
 * Draws the radar in two layers. DrawRadarBackground paints the static scene into a bitmap:
 * ground, taxiways, runways and their guide lines, navaids, markers, fixes, other airports and
 * range rings. DrawRadarFrame copies that bitmap into the picture, then draws the station cross,
 * the separation lines and each aircraft on top. Both build one RadarProjection from the view, so
 * every position in a drawing shares a pan and scale. Drawing also writes back: fixes get their
 * screen position, and aircraft get theirs and the Placed flag, which the picking code reads. Each
 * frame adds a trail point per aircraft.
 */
#include "radar/radardraw.h"

#include <algorithm>
#include <vector>

#include "mplink/mpdata.h"
#include "mplink/traffic.h"
#include "radar/radarpicture.h"

namespace rc = radarcolour;

namespace {

// Labels of navaids, fixes and markers sit below and right of the symbol.
constexpr int64_t kLabelOffset = 4;

void LineBetween(TCanvas& c, RadarPixel a, RadarPixel b) { c.Line(a.X, a.Y, b.X, b.Y); }

// The ellipse in the box (x - r, y - r)-(x + r, y + r).
void Circle(TCanvas& c, int64_t x, int64_t y, int64_t r) { c.Ellipse(x - r, y - r, x + r, y + r); }

// The closed path around a VOR; it is not symmetric about (x, y).
void Hexagon(TCanvas& c, int64_t x, int64_t y) {
  c.Line(x - 6, y, x - 2, y + 4);
  c.LineTo(x + 1, y + 4);
  c.LineTo(x + 5, y);
  c.LineTo(x + 1, y - 5);
  c.LineTo(x - 2, y - 5);
  c.LineTo(x - 6, y);
}

void NavaidSymbol(TCanvas& c, const Rdata_ndbs& n, RadarPixel p) {
  const int64_t x = p.X, y = p.Y;
  switch (n.TypeCode) {
    case 2:  // NDB
      // NDB: a dot, a solid ring of radius 2 and dotted rings of radius 4 and 6. The pen returns
      // to solid so that later shapes are not dotted.
      c.Rectangle(x, y, x + 1, y + 1);
      Circle(c, x, y, 2);
      c.Pen.Style = psDot;
      Circle(c, x, y, 4);
      Circle(c, x, y, 6);
      c.Pen.Style = psSolid;
      break;
    case 3:  // VOR
      c.Rectangle(x - 1, y - 1, x + 1, y + 1);
      Hexagon(c, x, y);
      return;  // no label
    case 12:   // DME
      c.Rectangle(x - 6, y - 6, x + 6, y + 6);
      c.Rectangle(x - 1, y - 1, x + 1, y + 1);
      break;
    case 13:  // stand-alone DME
      c.Rectangle(x - 1, y - 1, x + 1, y + 1);
      Hexagon(c, x, y);
      c.Rectangle(x - 1, y - 1, x + 1, y + 1);
      // The three strokes are drawn two pixels wide, and the width goes back to 1 afterwards.
      c.Pen.Width = 2;
      c.Line(x - 6, y, x - 2, y - 5);
      c.Line(x + 5, y, x + 1, y - 5);
      c.Line(x + 2, y + 4, x - 2, y + 4);
      c.Pen.Width = 1;
      break;
    default:  // markers are drawn under their own box; other rows have no symbol
      return;
  }
  c.TextOut(x + kLabelOffset, y + kLabelOffset, n.Ident);
}

// Returns nullptr for codes that are not markers, and the marker layer then skips the row.
const char* MarkerText(int32_t typeCode) {
  switch (typeCode) {
    case 7:
      return "OM";
    case 8:
      return "MM";
    case 9:
      return "IM";
    default:
      return nullptr;
  }
}

// The entries of a list that its count says are in use, never more than it holds.
template <typename List>
int32_t InUse(const List& list, int32_t count) {
  // For example, a count of 300 over a 256-entry array gives 256, and a negative count gives 0, so
  // no loop indexes past the array.
  return std::clamp<int32_t>(count, 0, static_cast<int32_t>(std::size(list)));
}

}  // namespace

void DrawRadarBackground(TBitmap& bitmap, int width, int height, const view& v,
                         const BackgroundLayers& layers) {
  TBitmapUpdate update(bitmap);
  const RadarProjection p(width, height, v);
  const Rdata_letiste& st = StationData;

  // Size and ground.
  bitmap.SetSize(width, height);
  TCanvas& c = bitmap.Canvas();
  c.Brush.Style = bsSolid;
  c.Pen.Color = rc::kGround;
  c.Brush.Color = rc::kGround;
  // Pen and brush share the ground colour, so the fill has no visible border. The brush is cleared
  // next, so later shapes are outlines only.
  c.Rectangle(0, 0, width, height);
  c.Brush.Style = bsClear;
  c.Pen.Color = rc::kTaxiway;
  // Flat ends stop taxiway and runway lines exactly at their end points.
  c.Pen.EndCap = pecFlat;
  c.Pen.Style = psSolid;

  // At divides distances by the scale, so a smaller ScaleX means a larger picture. Taxiways are
  // drawn only once the view is zoomed in below kTaxiwayScaleLimit.
  if (v.ScaleX < kTaxiwayScaleLimit) {
    for (int32_t i = 0; i < InUse(st.Taxiways, st.TaxiwayCount); ++i) {
      const RunwayGeometry g(st.Taxiways[i], p);
      c.Pen.Width = g.PenWidth();
      LineBetween(c, g.End1(), g.End2());
    }
  }

  for (int32_t i = 0; i < InUse(st.Runways, st.RunwayCount); ++i) {
    const Rdata_draha& r = st.Runways[i];
    const RunwayGeometry g(r, p);
    const RadarPixel e1 = g.End1();
    c.Pen.Color = rc::kApproach;
    c.Pen.Width = 1;
    c.Pen.Style = psDot;
    // Every dotted guide line starts at End1. Arrival flags use Side1/Side2 with 40, and departure
    // flags use the opposite side with 10.
    if (r.ArrivalEnd1) LineBetween(c, e1, g.Side1(40));
    if (r.ArrivalEnd2) LineBetween(c, e1, g.Side2(40));
    c.Pen.Color = rc::kClimbOut;
    if (r.DepartureEnd1) LineBetween(c, e1, g.Side2(10));
    if (r.DepartureEnd2) LineBetween(c, e1, g.Side1(10));
    // The solid runway is drawn last, over the start of its guide lines.
    c.Pen.Style = psSolid;
    c.Pen.Color = rc::kRunway;
    c.Pen.Width = g.PenWidth();
    LineBetween(c, e1, g.End2());
  }

  c.Pen.Color = rc::kNavaid;
  c.Pen.Width = 1;
  c.Font.Size = 7;
  c.Font.Color = rc::kNavaidText;
  c.Brush.Style = bsClear;
  // Every navaid in use is projected even with both layers off; each layer is checked per row.
  for (int32_t i = 0; i < InUse(st.Navaids, st.NavaidCount); ++i) {
    const Rdata_ndbs& n = st.Navaids[i];
    const RadarPixel at = p.At(n.Lon, n.Lat);
    if (layers.Navaids) {
      // Set again for each row, because a marker drawn for the previous row leaves the pen in
      // kMarker.
      c.Pen.Color = rc::kNavaid;
      NavaidSymbol(c, n, at);
    }
    const char* marker = MarkerText(n.TypeCode);
    if (layers.Markers && marker != nullptr) {
      c.Pen.Color = rc::kMarker;
      Circle(c, at.X, at.Y, 2);
      c.TextOut(at.X + kLabelOffset, at.Y + kLabelOffset, marker);
    }
  }

  if (layers.Fixes) {
    c.Pen.Width = 1;
    c.Font.Size = 7;
    c.Brush.Style = bsClear;
    for (int32_t i = 0; i < InUse(st.Fixes, st.FixCount); ++i) {
      // A non-const reference, because the screen position is written back into StationData. Fixes
      // skipped below keep their old position, which PickFix still uses.
      Rdata_ostatniletiste& f = StationData.Fixes[i];
      // Reset for each fix, since an important fix changes both colours.
      c.Pen.Color = rc::kFix;
      c.Font.Color = rc::kFixText;
      if (f.Important) {
        c.Pen.Color = rc::kImportantFix;
        c.Font.Color = rc::kImportantFixText;
      } else if (layers.OnlyImportantFixes) {
        continue;  // keeps the position of its last drawing
      }
      const RadarPixel at = p.At(f.Lon, f.Lat);
      const int64_t x = at.X, y = at.Y;
      // The fields hold 32 bits, so the position is clamped there, while the drawing below uses
      // the 64-bit values.
      f.ScreenX = ClampToInt32(x);
      f.ScreenY = ClampToInt32(y);
      // A triangle with its apex 2 px above the point and a base 6 px wide, 2 px below it.
      c.Line(x, y - 2, x + 3, y + 2);
      c.Line(x, y - 2, x - 3, y + 2);
      c.Line(x + 3, y + 2, x - 3, y + 2);
      c.TextOut(x + kLabelOffset, y + kLabelOffset, f.Ident);
    }
  }

  if (layers.OtherAirports) {
    c.Pen.Color = rc::kAirport;
    c.Font.Size = 9;
    c.Font.Color = rc::kAirport;
    for (int32_t i = 0; i < InUse(st.OtherAirports, st.OtherAirportCount); ++i) {
      const Rdata_ostatniletiste& a = st.OtherAirports[i];
      const RadarPixel at = p.At(a.Lon, a.Lat);
      Circle(c, at.X, at.Y, 7);
      c.TextOut(at.X + kLabelOffset, at.Y + kLabelOffset, a.Ident);
    }
  }

  c.Pen.Width = 1;

  if (layers.Rings) {
    c.Brush.Style = bsClear;
    c.Pen.Color = rc::kRing;
    c.Font.Size = 7;
    c.Font.Color = rc::kRingText;
    // Ring i lies i * s from the centre. Horizontal and vertical scales are applied separately, so
    // rings are ellipses when they differ. With s = 5 and ScaleX = 0.5, ring 3 has rx = 30. Each
    // label sits 3 px beyond the ring's right edge.
    const double s = RingSpacing(width, v.ScaleX);
    const RadarPixel centre = p.Centre();
    for (int i = 1; i <= 10; ++i) {
      const int64_t rx = PixelRound(i * s / v.ScaleX);
      const int64_t ry = PixelRound(i * s / v.ScaleY);
      c.Ellipse(centre.X - rx, centre.Y - ry, centre.X + rx, centre.Y + ry);
      c.TextOut(centre.X + rx + 3, centre.Y + 3, RingLabel(i * s));
    }
  }
}

void DrawSeparation(TCanvas& canvas, const RadarProjection& projection) {
  canvas.Pen.Color = rc::kSeparation;
  const std::vector<SeparationPair> pairs = SeparationPairs(AircraftTable, AircraftCount);
  if (!pairs.empty()) {
    std::vector<TPoint64> at(static_cast<size_t>(AircraftCount));
    for (int32_t k = 0; k < AircraftCount; ++k) {
      const RadarPixel p = projection.At(AircraftTable[k].Lon, AircraftTable[k].Lat);
      at[k] = {p.X, p.Y};
    }
    // All lines are white: drawing the thick ones together and the dotted ones together
    // leaves the same pixels as drawing them pair by pair.
    std::vector<TPoint64> solid, dotted;
    for (const SeparationPair& pair : pairs) {
      std::vector<TPoint64>& to = pair.Solid ? solid : dotted;
      to.push_back(at[pair.I]);
      to.push_back(at[pair.J]);
    }
    canvas.Pen.Width = 3;
    canvas.Pen.Style = psSolid;
    // Each pair contributes its two points in turn, so solid and dotted hold one segment per two
    // points.
    canvas.Lines(solid.data(), solid.size());
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psDot;
    canvas.Lines(dotted.data(), dotted.size());
  }
  // Reset so that the aircraft drawn next are not dotted or thick.
  canvas.Pen.Style = psSolid;
  canvas.Pen.Width = 1;
}

void DrawRadarFrame(TBitmap& picture, const TBitmap& background, int width, int height,
                    const view& v, const TrafficSwitches& switches, const PilotLookup& pilots) {
  TBitmapUpdate update(picture);
  const RadarProjection p(width, height, v);
  picture.SetSize(width, height);
  TCanvas& c = picture.Canvas();
  // The frame never chooses its line ends: they are the component library's default, round,
  // so that two aircraft at one place show their zero-length thick line as a dot.
  c.Pen.EndCap = pecRound;
  // The background comes first, so everything after it is drawn on top.
  c.Draw(0, 0, background);

  const RadarPixel centre = p.Centre();
  c.Pen.Width = 1;
  c.Pen.Color = rc::kStationCross;
  // The station cross runs through the reference point across the whole image.
  c.Line(centre.X, 0, centre.X, height);
  c.Line(0, centre.Y, width, centre.Y);

  if (switches.Separation) DrawSeparation(c, p);

  c.Pen.Width = 1;
  c.Brush.Style = bsClear;
  c.Font.Size = 7;
  // Room for kTrailSlots trail points plus the aircraft's own position.
  TPoint64 chain[kTrailSlots + 1];
  // At most kAircraftSlots entries are drawn, and none when the count is negative.
  for (int32_t i = 0; i < std::clamp<int32_t>(AircraftCount, 0, kAircraftSlots); ++i) {
    aircraft& a = AircraftTable[i];
    const RadarPixel at = p.At(a.Lon, a.Lat);
    const int64_t x = at.X, y = at.Y;
    // Without a lookup, every aircraft is drawn as neither selected nor controlled.
    const PilotListState state = pilots ? pilots(a.Callsign) : PilotListState{};
    const AircraftColours colours = ColoursOf(a, state.Selected, state.Controlled);
    c.Pen.Color = colours.Symbol;
    c.Font.Color = colours.Symbol;

    // When SelectedCross is on, a selected aircraft gets lines across the full width and height
    // through it.
    if (state.Selected && switches.SelectedCross) {
      c.Line(x, 0, x, height);
      c.Line(0, y, width, y);
    }
    Circle(c, x, y, 4);
    const RadarPixel stick = StickEnd(at, a.Heading);
    c.Line(x, y, stick.X, stick.Y);

    // Label rows are placed below the symbol by offsets derived from the font size.
    c.TextOut(x, y + LabelRow1(c.Font.Size), LabelLine1(a, switches.Model));
    c.TextOut(x, y + LabelRow2(c.Font.Size), LabelLine2(a, switches.Speed));
    if (switches.Heading) c.TextOut(x, y + LabelRow3(c.Font.Size), LabelLine3(a));

    // PickAircraft reads this stored position, and Placed marks the entry as drawn in a frame.
    a.ScreenX = static_cast<double>(x);
    a.ScreenY = static_cast<double>(y);
    a.Placed = true;

    // Called on every frame, whether or not trails are shown.
    AddTrailPoint(a);
    c.Pen.Color = colours.Trail;
    if (switches.Trails) {
      // Oldest to newest, then the aircraft: each line runs from a point to the next newer
      // one, as the chain from the aircraft back through the trail draws it.
      size_t n = 0;
      for (int32_t k = 0; k < a.TrailCount; ++k) {
        const RadarPixel q = p.At(a.Trail[k].Lon, a.Trail[k].Lat);
        chain[n++] = {q.X, q.Y};
      }
      chain[n++] = {x, y};
      // Three trail points give a four-point chain and three segments ending at the aircraft. With
      // no trail, the chain is the aircraft alone.
      c.Polyline(chain, n);
    }
  }
}
