// The off-screen bitmap and its canvas: cairo on an RGB24 image, antialiasing off.
//
// One-pixel lines, rectangles and ellipses are set pixel by pixel, so that they
// cover exactly the pixels the component library covers (a line from its start
// up to, not including, its end point); wider pens go through cairo, on lines
// clipped first to the bitmap, since cairo's fixed-point coordinates wrap a few
// million pixels out. Each canvas keeps one cairo context, one pango layout and
// the description of the last font it used: a frame draws hundreds of labels.
#include "platform/graphics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gtkutil.h"

void ColorToRgb(TColor color, int& r, int& g, int& b) {
  switch (color) {
    case clWindow:
      color = 0xFFFFFF;
      break;
    case clBtnFace:
      color = 0xD5DADC;  // the default theme's window background, #dcdad5
      break;
    case clWindowText:
    case clDefault:
      color = 0x000000;
      break;
    default:
      if (color & 0xFF000000u) color = 0x000000;  // an unknown system colour
      break;
  }
  r = static_cast<int>(color & 0xFF);
  g = static_cast<int>((color >> 8) & 0xFF);
  b = static_cast<int>((color >> 16) & 0xFF);
}

namespace {

// The surface's own pixel value (0x00RRGGBB in a native 32-bit word).
uint32_t NativePixel(TColor color) {
  int r, g, b;
  ColorToRgb(color, r, g, b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

void SetSource(cairo_t* cr, TColor color) {
  int r, g, b;
  ColorToRgb(color, r, g, b);
  cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

// Direct access to the pixels of an image surface, clipped to it.
class Pixels {
 public:
  explicit Pixels(cairo_surface_t* surface) : surface_(surface) {
    cairo_surface_flush(surface_);
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
  }
  ~Pixels() { cairo_surface_mark_dirty(surface_); }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Put(int64_t x, int64_t y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(static_cast<int>(y))[x] = value;
  }
  // Pixels x1 .. x2 (inclusive) of row y.
  void Span(int64_t x1, int64_t x2, int64_t y, uint32_t value) {
    if (y < 0 || y >= height_) return;
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, int64_t{width_} - 1);
    uint32_t* row = Row(static_cast<int>(y));
    for (int64_t x = x1; x <= x2; ++x) row[x] = value;
  }

 private:
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_);
  }
  cairo_surface_t* surface_;
  unsigned char* data_;
  int stride_, width_, height_;
};

// Whether step i of a 1-pixel line or outline is set in the pen's pattern.
bool PatternOn(TPenStyle style, int64_t i) {
  switch (style) {
    case psDot:
      return i % 2 == 0;
    case psDash:
      return i % 8 < 6;
    case psDashDot: {
      int64_t k = i % 12;
      return k < 6 || (k >= 8 && k < 10);
    }
    case psClear:
      return false;
    default:
      return true;
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A 1-pixel line: the pixels from (x1, y1) up to, not including, (x2, y2),
// stepping along the longer axis and rounding the other. Only the steps that
// fall inside the bitmap are visited, so far-away end points cost nothing.
// The pattern starts at step `phase`; returns the number of steps.
int64_t ThinLine(Pixels& px, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t value,
                 TPenStyle style, int64_t phase = 0) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  bool xMajor = adx >= ady;
  int64_t steps = xMajor ? adx : ady;
  if (steps == 0) return 0;
  int64_t major0 = xMajor ? x1 : y1;
  int64_t dir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  int64_t limit = xMajor ? px.Width() : px.Height();
  // Steps i with 0 <= major0 + dir * i < limit.
  int64_t lo, hi;
  if (dir > 0) {
    lo = -major0;
    hi = limit - 1 - major0;
  } else {
    lo = major0 - (limit - 1);
    hi = major0;
  }
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, steps - 1);
  int64_t minorDelta = xMajor ? dy : dx;
  int64_t minor0 = xMajor ? y1 : x1;
  for (int64_t i = lo; i <= hi; ++i) {
    if (!PatternOn(style, phase + i)) continue;
    int64_t major = major0 + dir * i;
    int64_t minor;
    if (steps < (int64_t{1} << 30)) {
      minor = minor0 + FloorDiv(2 * i * minorDelta + steps, 2 * steps);
    } else {  // ends more than a billion pixels apart: the exact product would overflow
      long double t = (2.0L * i * minorDelta + steps) / (2.0L * steps);
      minor = minor0 + static_cast<int64_t>(std::floor(t));
    }
    if (xMajor) {
      px.Put(major, minor, value);
    } else {
      px.Put(minor, major, value);
    }
  }
  return steps;
}

// Cairo takes coordinates as fixed-point numbers that wrap some 8 million pixels out; up to
// this far from the bitmap a path is passed as it is.
constexpr double kCairoSafe = 1 << 22;

// A point that a pen of this width can stroke around without leaving that range.
bool CairoSafe(double x, double y, double penWidth = 0.0) {
  return std::fabs(x) + penWidth < kCairoSafe && std::fabs(y) + penWidth < kCairoSafe;
}

// Pens this wide (a runway at a scale zoomed far in) are filled as polygons, not stroked:
// their outline alone would leave cairo's range.
constexpr int kWidestStroke = 1 << 20;

// The part of the segment p + t (q - p), 0 <= t <= 1, inside the box: t0 and t1. False when
// none of it is (Liang and Barsky).
bool ClipSegment(double px, double py, double qx, double qy, double xmin, double ymin, double xmax,
                 double ymax, double& t0, double& t1) {
  t0 = 0.0;
  t1 = 1.0;
  const double dx = qx - px, dy = qy - py;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {px - xmin, xmax - px, py - ymin, ymax - py};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return t0 <= t1;
}

void SetPen(cairo_t* cr, const TPen& pen, double dashOffset) {
  SetSource(cr, pen.Color);
  cairo_set_line_width(cr, pen.Width);
  cairo_set_line_cap(cr, pen.EndCap == pecRound    ? CAIRO_LINE_CAP_ROUND
                         : pen.EndCap == pecSquare ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (pen.Style == psDot || pen.Style == psDash || pen.Style == psDashDot) {
    double on = pen.Style == psDot ? pen.Width : 3.0 * pen.Width;
    double dashes[2] = {on, static_cast<double>(pen.Width)};
    cairo_set_dash(cr, dashes, 2, dashOffset);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
}

// A line of a pen too wide to stroke: the pen's rectangle (flat ends, or square ones
// reaching half the width beyond), cut to the bitmap (w × h) with a pixel to spare and
// filled. A round end is left flat at such a width.
void FillWideLine(cairo_t* cr, const TPen& pen, double px, double py, double qx, double qy,
                  double w, double h) {
  const double length = std::hypot(qx - px, qy - py);
  const double half = pen.Width / 2.0;
  const double ux = (qx - px) / length, uy = (qy - py) / length;
  if (pen.EndCap == pecSquare) {
    px -= ux * half;
    py -= uy * half;
    qx += ux * half;
    qy += uy * half;
  }
  const double nx = -uy * half, ny = ux * half;
  std::vector<std::pair<double, double>> poly = {
      {px + nx, py + ny}, {qx + nx, qy + ny}, {qx - nx, qy - ny}, {px - nx, py - ny}};
  // Sutherland and Hodgman, one edge of the box at a time: inside(v) >= 0 is kept.
  auto cut = [&poly](auto inside) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const auto& a = poly[i];
      const auto& b = poly[(i + 1) % poly.size()];
      const double da = inside(a), db = inside(b);
      if (da >= 0) out.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const double t = da / (da - db);
        out.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
      }
    }
    poly.swap(out);
  };
  cut([](const std::pair<double, double>& v) { return v.first + 2.0; });
  cut([w](const std::pair<double, double>& v) { return w + 2.0 - v.first; });
  cut([](const std::pair<double, double>& v) { return v.second + 2.0; });
  cut([h](const std::pair<double, double>& v) { return h + 2.0 - v.second; });
  if (poly.size() < 3) return;
  SetSource(cr, pen.Color);
  cairo_move_to(cr, poly[0].first, poly[0].second);
  for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].first, poly[i].second);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// An odd width is centred on the pixel centres, an even one on the pixel edges.
double PenOffset(const TPen& pen) { return pen.Width % 2 != 0 ? 0.5 : 0.0; }

void Normalize(int64_t& a, int64_t& b) {
  if (b < a) std::swap(a, b);
}

// The outline of the ellipse inscribed in the pixels x1..xl, y1..yl (inclusive):
// for every column the rows where the curve crosses it, and for every row the
// columns, which together leave no gap. Only the columns and rows inside the
// bitmap (width w, height h) are worked out, so a huge ring costs no more than
// the bitmap's size.
// Coordinates are 64-bit here: a box far off the bitmap must not overflow.
using Point64 = std::pair<int64_t, int64_t>;
struct EllipseShape {
  std::vector<Point64> outline;  // in order around the centre, each pixel once
  int64_t firstRow = 0;
  std::vector<Point64> rowSpan;  // per row firstRow + k: first and last column
};

EllipseShape MakeEllipse(int64_t x1, int64_t y1, int64_t xl, int64_t yl, int64_t w, int64_t h) {
  EllipseShape e;
  double a = static_cast<double>(xl - x1) / 2.0, b = static_cast<double>(yl - y1) / 2.0;
  double cx = (static_cast<double>(x1) + static_cast<double>(xl)) / 2.0;
  double cy = (static_cast<double>(y1) + static_cast<double>(yl)) / 2.0;
  int64_t rowFrom = std::max<int64_t>(y1, 0), rowTo = std::min(yl, h - 1);
  int64_t colFrom = std::max<int64_t>(x1, 0), colTo = std::min(xl, w - 1);
  e.firstRow = rowFrom;
  for (int64_t j = rowFrom; j <= rowTo; ++j) {
    int64_t left = x1;
    if (b > 0) {
      double s = (j - cy) / b;
      double dx = a * std::sqrt(std::max(0.0, 1.0 - s * s));
      left = static_cast<int64_t>(std::floor(cx - dx + 0.5));
    }
    left = std::clamp(left, x1, xl);
    int64_t right = x1 + xl - left;
    if (right < left) std::swap(left, right);
    e.rowSpan.push_back({left, right});
    e.outline.push_back({left, j});
    e.outline.push_back({right, j});
  }
  for (int64_t i = colFrom; i <= colTo; ++i) {
    int64_t top = y1;
    if (a > 0) {
      double t = (i - cx) / a;
      double dy = b * std::sqrt(std::max(0.0, 1.0 - t * t));
      top = static_cast<int64_t>(std::floor(cy - dy + 0.5));
    }
    top = std::clamp(top, y1, yl);
    int64_t bottom = y1 + yl - top;
    e.outline.push_back({i, top});
    e.outline.push_back({i, bottom});
  }
  std::vector<std::pair<double, Point64>> keyed;
  keyed.reserve(e.outline.size());
  for (const auto& p : e.outline) {
    keyed.push_back(
        {std::atan2(static_cast<double>(p.second) - cy, static_cast<double>(p.first) - cx), p});
  }
  std::sort(keyed.begin(), keyed.end());
  keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
  e.outline.clear();
  for (const auto& k : keyed) e.outline.push_back(k.second);
  return e;
}

}  // namespace

// A text laid out once: its glyphs, run by run, placed from its top-left corner.
struct GlyphRun {
  std::unique_ptr<cairo_scaled_font_t, FreeWith<cairo_scaled_font_destroy>> font;
  std::vector<cairo_glyph_t> glyphs;
};
struct ShapedText {
  bool drawable = true;  // false: more than one line, or a glyph pango draws as a box
  int width = 0, height = 0;
  std::vector<GlyphRun> runs;
};

struct TCanvas::Cache {
  UniqueCairo cr;  // on the owner's present surface, or none
  ObjectRef<PangoContext> pango;
  ObjectRef<PangoLayout> layout;
  UniqueFontDescription desc;
  TFont descFont;  // the font `desc` describes (its colour aside)
  // Laying a text out is most of what drawing it costs, and a radar frame draws the same
  // labels again and again: the glyphs of every text drawn, by font and text.
  std::unordered_map<std::string, ShapedText> shaped;
  std::vector<cairo_glyph_t> placed;  // a run's glyphs at the text's place

  // The context for drawing on `surface`, made on first use.
  cairo_t* Context(cairo_surface_t* surface) {
    if (!cr) {
      cr.reset(cairo_create(surface));
      cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
      if (pango) {
        pango_cairo_update_context(cr.get(), pango.get());
        pango_layout_context_changed(layout.get());
        shaped.clear();
      }
    }
    return cr.get();
  }

  // The layout holding `text` in `font`; made on first use, its font set only when it changed.
  PangoLayout* Layout(const TFont& font, const std::string& text) {
    if (!layout) {
      pango = ObjectRef<PangoContext>::Adopt(
          pango_font_map_create_context(pango_cairo_font_map_get_default()));
      pango_cairo_context_set_resolution(pango.get(), 96.0);
      // Grey antialiasing whatever the font configuration says: no coloured fringes, so
      // every pixel of a text is a shade of its colour.
      std::unique_ptr<cairo_font_options_t, FreeWith<cairo_font_options_destroy>> options(
          cairo_font_options_create());
      cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
      pango_cairo_context_set_font_options(pango.get(), options.get());
      if (cr) pango_cairo_update_context(cr.get(), pango.get());
      layout = ObjectRef<PangoLayout>::Adopt(pango_layout_new(pango.get()));
    }
    if (!desc || font.Name != descFont.Name || font.Size != descFont.Size ||
        font.Bold != descFont.Bold) {
      desc = NewFontDescription(font);
      descFont = font;
      pango_layout_set_font_description(layout.get(), desc.get());
    }
    const std::string shown = ToUtf8(text);
    pango_layout_set_text(layout.get(), shown.c_str(), static_cast<int>(shown.size()));
    return layout.get();
  }

  // The glyphs of `text` in `font`, as pango_cairo_show_layout would place them.
  const ShapedText& Shaped(const TFont& font, const std::string& text) {
    std::string key = font.Name;
    key += '\0';
    key += std::to_string(font.Size);
    key += font.Bold ? "b" : "r";
    key += '\0';
    key += text;
    auto found = shaped.find(key);
    if (found != shaped.end()) return found->second;
    if (shaped.size() >= kShapedTexts) shaped.clear();  // a new picture's texts refill it

    ShapedText st;
    PangoLayout* l = Layout(font, text);
    pango_layout_get_pixel_size(l, &st.width, &st.height);
    st.drawable = pango_layout_get_line_count(l) == 1;
    std::unique_ptr<PangoLayoutIter, FreeWith<pango_layout_iter_free>> iter(
        pango_layout_get_iter(l));
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
      if (run == nullptr || !st.drawable) continue;
      PangoRectangle logical;
      pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
      const int baseline = pango_layout_iter_get_baseline(iter.get());
      cairo_scaled_font_t* sf =
          run->item->analysis.font == nullptr
              ? nullptr
              : pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
      if (sf == nullptr) {
        st.drawable = false;
        continue;
      }
      GlyphRun out;
      out.font.reset(cairo_scaled_font_reference(sf));
      int advance = 0;
      for (int k = 0; k < run->glyphs->num_glyphs; ++k) {
        const PangoGlyphInfo& g = run->glyphs->glyphs[k];
        if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) st.drawable = false;  // shown as a hex box
        if (g.glyph != PANGO_GLYPH_EMPTY) {
          out.glyphs.push_back(
              {g.glyph,
               static_cast<double>(logical.x + advance + g.geometry.x_offset) / PANGO_SCALE,
               static_cast<double>(baseline + g.geometry.y_offset) / PANGO_SCALE});
        }
        advance += g.geometry.width;
      }
      st.runs.push_back(std::move(out));
    } while (pango_layout_iter_next_run(iter.get()));
    return shaped.emplace(std::move(key), std::move(st)).first->second;
  }

  static constexpr size_t kShapedTexts = 4096;
};

// ---- TCanvas ----

TCanvas::TCanvas(TBitmap* owner) : owner_(owner), cache_(std::make_unique<Cache>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::SurfaceReplaced() { cache_->cr.reset(); }

void TCanvas::MoveTo(int64_t x, int64_t y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int64_t x, int64_t y) { Line(penX_, penY_, x, y); }

void TCanvas::Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const TPoint64 points[2] = {{x1, y1}, {x2, y2}};
  Polyline(points, 2);
}

void TCanvas::Polyline(const TPoint64* points, size_t count) {
  if (count == 0) return;
  penX_ = points[count - 1].X;
  penY_ = points[count - 1].Y;
  auto* surface = owner_->Surface();
  if (surface == nullptr || Pen.Style == psClear || count < 2) return;
  if (Pen.Width <= 1) {
    Pixels px(surface);
    const uint32_t v = NativePixel(Pen.Color);
    int64_t phase = 0;
    for (size_t k = 0; k + 1 < count; ++k) {
      phase += ThinLine(px, points[k].X, points[k].Y, points[k + 1].X, points[k + 1].Y, v,
                        Pen.Style, phase);
    }
    owner_->Changed();
    return;
  }
  cairo_t* cr = cache_->Context(surface);
  const double o = PenOffset(Pen);
  bool safe = true;
  for (size_t k = 0; k < count && safe; ++k) {
    safe = CairoSafe(static_cast<double>(points[k].X), static_cast<double>(points[k].Y), Pen.Width);
  }
  if (safe) {  // one path, with the corners joined
    SetPen(cr, Pen, 0.0);
    cairo_move_to(cr, static_cast<double>(points[0].X) + o, static_cast<double>(points[0].Y) + o);
    for (size_t k = 1; k < count; ++k) {
      cairo_line_to(cr, static_cast<double>(points[k].X) + o, static_cast<double>(points[k].Y) + o);
    }
    cairo_stroke(cr);
  } else {  // each line by itself, cut to the bitmap and a margin wider than the pen
    const double margin = Pen.Width + 2.0;
    const double w = owner_->Width(), h = owner_->Height();
    double walked = 0.0;  // the pattern runs on along the whole polyline
    for (size_t k = 0; k + 1 < count; ++k) {
      const double px = static_cast<double>(points[k].X), py = static_cast<double>(points[k].Y);
      const double qx = static_cast<double>(points[k + 1].X);
      const double qy = static_cast<double>(points[k + 1].Y);
      const double length = std::hypot(qx - px, qy - py);
      double t0, t1;
      if (length == 0.0) continue;
      if (Pen.Width >= kWidestStroke) {
        FillWideLine(cr, Pen, px + o, py + o, qx + o, qy + o, w, h);
      } else if (ClipSegment(px, py, qx, qy, -margin, -margin, w + margin, h + margin, t0, t1)) {
        SetPen(cr, Pen, std::fmod(walked + t0 * length, 4.0 * Pen.Width));
        cairo_move_to(cr, px + t0 * (qx - px) + o, py + t0 * (qy - py) + o);
        cairo_line_to(cr, px + t1 * (qx - px) + o, py + t1 * (qy - py) + o);
        cairo_stroke(cr);
      }
      walked += length;
    }
  }
  owner_->Changed();
}

void TCanvas::Lines(const TPoint64* ends, size_t count) {
  count -= count % 2;
  if (count == 0) return;
  auto* surface = owner_->Surface();
  if (surface == nullptr || Pen.Style == psClear) {
    penX_ = ends[count - 1].X;
    penY_ = ends[count - 1].Y;
    return;
  }
  bool safe = Pen.Width > 1;
  for (size_t k = 0; k < count && safe; ++k) {
    safe = CairoSafe(static_cast<double>(ends[k].X), static_cast<double>(ends[k].Y), Pen.Width);
  }
  if (!safe) {  // thin lines, or lines to cut to the bitmap first: one by one
    TBitmapUpdate update(*owner_);
    for (size_t k = 0; k < count; k += 2) Polyline(ends + k, 2);
    return;
  }
  // One path of separate pieces, stroked once: the same pixels as a stroke each.
  penX_ = ends[count - 1].X;
  penY_ = ends[count - 1].Y;
  cairo_t* cr = cache_->Context(surface);
  const double o = PenOffset(Pen);
  SetPen(cr, Pen, 0.0);
  for (size_t k = 0; k < count; k += 2) {
    cairo_move_to(cr, static_cast<double>(ends[k].X) + o, static_cast<double>(ends[k].Y) + o);
    cairo_line_to(cr, static_cast<double>(ends[k + 1].X) + o,
                  static_cast<double>(ends[k + 1].Y) + o);
  }
  cairo_stroke(cr);
  owner_->Changed();
}

void TCanvas::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Normalize(x1, x2);
  Normalize(y1, y2);
  auto* surface = owner_->Surface();
  if (surface == nullptr || x1 == x2 || y1 == y2) return;
  int64_t xl = x2 - 1, yl = y2 - 1;
  {
    Pixels px(surface);
    if (Brush.Style == bsSolid) {
      uint32_t fill = NativePixel(Brush.Color);
      const int64_t from = std::max<int64_t>(y1, 0), to = std::min<int64_t>(yl, px.Height() - 1);
      for (int64_t y = from; y <= to; ++y) px.Span(x1, xl, y, fill);
    }
    if (Pen.Width <= 1 && Pen.Style != psClear) {
      uint32_t v = NativePixel(Pen.Color);
      // Clockwise from the top-left corner, each pixel once.
      ThinLine(px, x1, y1, xl, y1, v, Pen.Style);
      ThinLine(px, xl, y1, xl, yl, v, Pen.Style);
      ThinLine(px, xl, yl, x1, yl, v, Pen.Style);
      ThinLine(px, x1, yl, x1, y1, v, Pen.Style);
      if (x1 == xl || y1 == yl)
        px.Put(xl, yl, v);  // one row or column: the loop above misses its end
    }
  }
  if (Pen.Width > 1 && Pen.Style != psClear) {
    // Edges far outside are moved in to just beyond the bitmap, where they stay unseen.
    const int64_t margin = Pen.Width + 2;
    auto in = [margin](int64_t v, int64_t size) {
      return std::clamp<int64_t>(v, -margin, size + margin);
    };
    const double cx1 = static_cast<double>(in(x1, owner_->Width()));
    const double cy1 = static_cast<double>(in(y1, owner_->Height()));
    const double cxl = static_cast<double>(in(xl, owner_->Width()));
    const double cyl = static_cast<double>(in(yl, owner_->Height()));
    cairo_t* cr = cache_->Context(surface);
    SetPen(cr, Pen, 0.0);
    cairo_rectangle(cr, cx1 + 0.5, cy1 + 0.5, cxl - cx1, cyl - cy1);
    cairo_stroke(cr);
  }
  owner_->Changed();
}

void TCanvas::FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Normalize(x1, x2);
  Normalize(y1, y2);
  auto* surface = owner_->Surface();
  if (surface == nullptr || Brush.Style == bsClear) return;
  {
    Pixels px(surface);
    uint32_t fill = NativePixel(Brush.Color);
    const int64_t from = std::max<int64_t>(y1, 0), to = std::min<int64_t>(y2, px.Height());
    for (int64_t y = from; y < to; ++y) px.Span(x1, x2 - 1, y, fill);
  }
  owner_->Changed();
}

void TCanvas::Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Normalize(x1, x2);
  Normalize(y1, y2);
  auto* surface = owner_->Surface();
  if (surface == nullptr || x1 == x2 || y1 == y2) return;
  int64_t xl = x2 - 1, yl = y2 - 1;
  int w = owner_->Width(), h = owner_->Height();
  EllipseShape shape = MakeEllipse(x1, y1, xl, yl, w, h);
  {
    Pixels px(surface);
    if (Brush.Style == bsSolid) {
      uint32_t fill = NativePixel(Brush.Color);
      for (size_t k = 0; k < shape.rowSpan.size(); ++k) {
        px.Span(shape.rowSpan[k].first, shape.rowSpan[k].second,
                shape.firstRow + static_cast<int64_t>(k), fill);
      }
    }
    if (Pen.Width <= 1 && Pen.Style != psClear) {
      uint32_t v = NativePixel(Pen.Color);
      for (size_t i = 0; i < shape.outline.size(); ++i) {
        if (PatternOn(Pen.Style, static_cast<int64_t>(i))) {
          px.Put(shape.outline[i].first, shape.outline[i].second, v);
        }
      }
    }
  }
  if (Pen.Width > 1 && Pen.Style != psClear) {
    const double rx = (static_cast<double>(xl) - static_cast<double>(x1)) / 2.0;
    const double ry = (static_cast<double>(yl) - static_cast<double>(y1)) / 2.0;
    const double mx = (static_cast<double>(x1) + static_cast<double>(x2)) / 2.0;
    const double my = (static_cast<double>(y1) + static_cast<double>(y2)) / 2.0;
    cairo_t* cr = cache_->Context(surface);
    SetPen(cr, Pen, 0.0);
    cairo_save(cr);
    cairo_translate(cr, mx, my);
    cairo_scale(cr, std::max(rx, 0.5), std::max(ry, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
  }
  owner_->Changed();
}

void TCanvas::TextOut(int64_t x, int64_t y, const std::string& text) {
  auto* surface = owner_->Surface();
  if (surface == nullptr) return;
  // No text is this large: one that starts this far out shows nothing.
  constexpr int64_t kTextReach = 1 << 16;
  if (x >= owner_->Width() || y >= owner_->Height() || x < -kTextReach || y < -kTextReach) return;
  cairo_t* cr = cache_->Context(surface);
  const ShapedText& st = cache_->Shaped(Font, text);
  const double dx = static_cast<double>(x), dy = static_cast<double>(y);
  if (Brush.Style == bsSolid) {
    SetSource(cr, Brush.Color);
    cairo_rectangle(cr, dx, dy, st.width, st.height);
    cairo_fill(cr);
  }
  SetSource(cr, Font.Color);
  if (st.drawable) {
    for (const GlyphRun& run : st.runs) {
      cache_->placed.resize(run.glyphs.size());
      for (size_t k = 0; k < run.glyphs.size(); ++k) {
        cache_->placed[k] = {run.glyphs[k].index, dx + run.glyphs[k].x, dy + run.glyphs[k].y};
      }
      cairo_set_scaled_font(cr, run.font.get());
      cairo_show_glyphs(cr, cache_->placed.data(), static_cast<int>(cache_->placed.size()));
    }
  } else {
    cairo_move_to(cr, dx, dy);
    pango_cairo_show_layout(cr, cache_->Layout(Font, text));
  }
  cairo_new_path(cr);
  owner_->Changed();
}

// The size of the box TextOut fills behind the text.
int TCanvas::TextWidth(const std::string& text) { return cache_->Shaped(Font, text).width; }

int TCanvas::TextHeight(const std::string& text) { return cache_->Shaped(Font, text).height; }

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  auto* surface = owner_->Surface();
  auto* src = source.Surface();
  if (surface == nullptr || src == nullptr || src == surface) return;
  cairo_t* cr = cache_->Context(surface);
  cairo_set_source_surface(cr, src, x, y);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the other bitmap's surface
  owner_->Changed();
}

TColor TCanvas::GetPixel(int x, int y) const {
  auto* surface = owner_->Surface();
  if (surface == nullptr || x < 0 || y < 0 || x >= owner_->Width() || y >= owner_->Height()) {
    return clNone;
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint32_t v = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
  uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return (b << 16) | (g << 8) | r;
}

// ---- TBitmap ----

TBitmap::TBitmap() : canvas_(this) {}

TBitmap::~TBitmap() { canvas_.SurfaceReplaced(); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  canvas_.SurfaceReplaced();
  surface_.reset();
  width_ = width;
  height_ = height;
  if (width > 0 && height > 0) {
    UniqueSurface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
      width_ = height_ = 0;
    } else {
      surface_ = std::move(s);  // a new image surface is all zero: black
    }
  }
  Changed();
}

void TBitmap::BeginUpdate() { ++updating_; }

void TBitmap::EndUpdate() {
  if (updating_ == 0) return;
  if (--updating_ == 0 && changedWhileUpdating_) {
    changedWhileUpdating_ = false;
    if (OnChange) OnChange();
  }
}

void TBitmap::Changed() {
  if (updating_ > 0) {
    changedWhileUpdating_ = true;
    return;
  }
  if (OnChange) OnChange();
}
