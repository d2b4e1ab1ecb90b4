// Colours, the off-screen bitmap and its canvas (cairo and pango on an RGB image, antialiasing
// off).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/handles.h"

// $BBGGRR: blue in the high byte, red in the low byte.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
// System colours are codes, not RGB values; the layer resolves them.
constexpr TColor clWindow = 0x80000005;      // background of an edit
constexpr TColor clBtnFace = 0x8000000F;     // background of a window
constexpr TColor clWindowText = 0x80000008;  // text of an edit
constexpr TColor clDefault = 0x20000000;
constexpr TColor clNone = 0x1FFFFFFF;  // what GetPixel gives outside the bitmap

struct TPoint {
  int X = 0;
  int Y = 0;
};

// The one place where a colour becomes red, green and blue (0..255 each).
void ColorToRgb(TColor color, int& r, int& g, int& b);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
// End caps of lines wider than one pixel (a 1-pixel line has none).
enum TPenEndCap { pecRound, pecSquare, pecFlat };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenEndCap EndCap = pecFlat;  // flat unless a caller asks for another
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TFont {
  int Size = 8;  // points
  TColor Color = clBlack;
  std::string Name = "Sans";
  bool Bold = false;
};

class TBitmap;

// A point of a polyline. Canvas coordinates are 64-bit: a projection at a small scale puts
// points billions of pixels away, and what is visible of a line to them must still be right.
struct TPoint64 {
  int64_t X = 0;
  int64_t Y = 0;
};

// Drawing on a bitmap. Coordinates are pixels, y downward. Lines are drawn as
// the component library draws them: a 1-pixel line covers exactly the pixels
// from its start up to, not including, its end point; flat end caps. Shapes far
// outside the bitmap are drawn as their visible part.
class TCanvas {
 public:
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int64_t x, int64_t y);
  void LineTo(int64_t x, int64_t y);  // from the pen position; the end becomes the pen position
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Lines from each point to the next, the pen's pattern running on across the corners; the
  // last point is not drawn (as with LineTo) and becomes the pen position.
  void Polyline(const TPoint64* points, size_t count);
  // Separate lines, from ends[2k] to ends[2k + 1] for each k, each as Line draws it: many
  // lines of one pen at the cost of one.
  void Lines(const TPoint64* ends, size_t count);
  // Outline with the pen, inside filled with the brush unless bsClear; the
  // right and bottom edges are x2 - 1 and y2 - 1.
  void Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2);  // brush only
  // Ellipse inside the box (x1, y1)-(x2, y2), same edge rule as Rectangle.
  void Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
  // Text in Font (its size in points) with its top-left corner at (x, y); a solid brush
  // fills behind it.
  void TextOut(int64_t x, int64_t y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  // Copies the whole of another bitmap with its top-left corner at (x, y).
  void Draw(int x, int y, const TBitmap& source);
  TColor GetPixel(int x, int y) const;

 private:
  friend class TBitmap;
  // The cairo context, pango layout and font description of this canvas, kept from one
  // drawing call to the next (graphics.cpp).
  struct Cache;
  explicit TCanvas(TBitmap* owner);
  void SurfaceReplaced();
  TBitmap* owner_;
  int64_t penX_ = 0, penY_ = 0;
  std::unique_ptr<Cache> cache_;
};

// An off-screen RGB image. A new bitmap is empty (0 × 0).
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes; the content becomes black. The same size again keeps the content.
  void SetSize(int width, int height);
  TCanvas& Canvas() { return canvas_; }

  // Called after every drawing operation (an image showing the bitmap repaints); between
  // BeginUpdate and the matching EndUpdate only once, at the end, if anything changed.
  std::function<void()> OnChange;
  void BeginUpdate();
  void EndUpdate();

  // The cairo image surface, for the layer's own use; none while the bitmap is empty.
  cairo_surface_t* Surface() const { return surface_.get(); }
  void Changed();

 private:
  int width_ = 0, height_ = 0;
  UniqueSurface surface_;
  int updating_ = 0;
  bool changedWhileUpdating_ = false;
  TCanvas canvas_;
};

// BeginUpdate for as long as it lives: a whole picture drawn in its scope is shown once.
class TBitmapUpdate {
 public:
  explicit TBitmapUpdate(TBitmap& bitmap) : bitmap_(bitmap) { bitmap_.BeginUpdate(); }
  ~TBitmapUpdate() { bitmap_.EndUpdate(); }
  TBitmapUpdate(const TBitmapUpdate&) = delete;
  TBitmapUpdate& operator=(const TBitmapUpdate&) = delete;

 private:
  TBitmap& bitmap_;
};
