// The canvas: pixels that lines, rectangles and ellipses cover, in $BBGGRR colours.
#include "platform/graphics.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/gtkutil.h"
#include "tests/platform/gtk_fixture.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Scans the whole bitmap row by row and keeps every coordinate whose GetPixel value equals color
// exactly, so antialiased edges in a blended shade are left out; the set is ordered by x, then y,
// because std::pair compares that way.
PixelSet PixelsOf(TBitmap& bmp, TColor color) {
  PixelSet out;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      if (bmp.Canvas().GetPixel(x, y) == color) out.insert({x, y});
    }
  }
  return out;
}

// Both ends are inclusive and a reversed range yields an empty set; Span(2, 5, 9, 5) holds the
// eight pixels x = 2..9 on row 5.
PixelSet Span(int x1, int y1, int x2, int y2) {  // the pixels x1..x2, y1..y2 of a straight run
  PixelSet out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.insert({x, y});
  }
  return out;
}

// The four edges of the box whose corners are (x1, y1) and (xl, yl), both inclusive; each corner
// lies in two spans but the set keeps it once, so Frame(2, 2, 7, 5) has 6 + 6 + 4 + 4 - 4 = 16
// pixels.
PixelSet Frame(int x1, int y1, int xl, int yl) {
  PixelSet out;
  for (const PixelSet& s :
       {Span(x1, y1, xl, y1), Span(x1, yl, xl, yl), Span(x1, y1, x1, yl), Span(xl, y1, xl, yl)}) {
    out.insert(s.begin(), s.end());
  }
  return out;
}

// Every test starts on a fresh 20 by 20 bitmap after the toolkit fixture's set-up; the tests count
// on untouched pixels reading clBlack.
class CanvasTest : public GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    bmp.SetSize(20, 20);
  }
  TBitmap bmp;
};

}  // namespace

// Each case splits a $BBGGRR value into its three bytes: 0x123456 gives red 0x56, green 0x34 and
// blue 0x12, and named colours such as clWindow resolve to concrete channels.
TEST(ColorToRgb, SplitsBbggrrAndResolvesSystemColours) {
  struct Case {
    TColor color;
    int r, g, b;
  } cases[] = {
      {0x123456, 0x56, 0x34, 0x12}, {clRed, 255, 0, 0}, {clBlue, 0, 0, 255},
      {clWindow, 255, 255, 255},    {clBlack, 0, 0, 0}, {clWindowText, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Seeded with -1 so that a channel the call leaves unwritten fails the comparison instead of
    // passing by chance.
    int r = -1, g = -1, b = -1;
    ColorToRgb(c.color, r, g, b);
    EXPECT_EQ(r, c.r) << std::hex << c.color;
    EXPECT_EQ(g, c.g) << std::hex << c.color;
    EXPECT_EQ(b, c.b) << std::hex << c.color;
  }
  int r, g, b;
  ColorToRgb(clBtnFace, r, g, b);  // a plain grey, not the code's bytes
  // Only a range is required: every channel above 150 and red below 255, so the exact shade may
  // vary.
  EXPECT_TRUE(r > 150 && g > 150 && b > 150 && r < 255);
}

// Lines draw the start pixel but not the end one, whichever way they run: (0, 0) to (5, 5) covers
// the diagonal up to (4, 4), and (0, 0) to (6, 2) steps six columns and two rows, leaving (6, 2)
// out.
TEST_F(CanvasTest, OnePixelLinesCoverStartUpToNotIncludingEnd) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet expected;
  } cases[] = {
      {2, 5, 10, 5, Span(2, 5, 9, 5)},   // to the right
      {10, 7, 2, 7, Span(3, 7, 10, 7)},  // to the left: the start is drawn, not the end
      {4, 1, 4, 6, Span(4, 1, 4, 5)},    // down
      {6, 9, 6, 3, Span(6, 4, 6, 9)},    // up
      {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {7, 7, 7, 7, {}},                            // no length, no pixel
      {-100000, 3, 100000, 3, Span(0, 3, 19, 3)},  // far ends are clipped, the row is full
      {3, -50, 3, 8, Span(3, 0, 3, 7)},
  };
  for (const Case& c : cases) {
    // The bitmap is cleared to black before each case, so the set compared holds only this line's
    // pixels.
    bmp.Canvas().Brush.Color = clBlack;
    bmp.Canvas().FillRect(0, 0, 20, 20);
    bmp.Canvas().Pen.Color = 0x00FF00;
    bmp.Canvas().Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(bmp, 0x00FF00), c.expected)
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

// The pen colour is written as $BBGGRR while cairo keeps the pixel as 0x00RRGGBB; the test reads
// both views of the same pixel.
TEST_F(CanvasTest, ColoursLandInTheSurfaceAsTheyAreNamed) {
  // $0093FF is orange: red FF, green 93, blue 00.
  bmp.Canvas().Pen.Color = 0x0093FF;
  bmp.Canvas().Line(1, 1, 5, 1);
  EXPECT_EQ(bmp.Canvas().GetPixel(1, 1), 0x0093FFu);
  cairo_surface_t* surface = bmp.Surface();
  // Pending drawing must be flushed before the image data is read directly, or the bytes may lag
  // behind what was drawn.
  cairo_surface_flush(surface);
  // Adding one stride skips row 0, so the uint32_t at index 1 below is pixel (1, 1), the first
  // pixel of the line.
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + cairo_image_surface_get_stride(surface);
  // The top byte is unused in RGB24 and is masked off before comparing.
  uint32_t native = reinterpret_cast<const uint32_t*>(row)[1] & 0xFFFFFF;
  EXPECT_EQ(native, 0xFF9300u);  // cairo's RGB24 is 0x00RRGGBB
  // x = 20 is one past the last column of the 20-pixel-wide bitmap, and GetPixel answers clNone
  // there.
  EXPECT_EQ(bmp.Canvas().GetPixel(20, 0), clNone);
}

// Each LineTo starts where the pen was left; the first segment stops short of (6, 2) and the
// second draws it as its own start, so the corner appears once and (6, 5) stays undrawn.
TEST_F(CanvasTest, MoveToLineToChainsFromThePenPosition) {
  bmp.Canvas().Pen.Color = clWhite;
  bmp.Canvas().MoveTo(2, 2);
  bmp.Canvas().LineTo(6, 2);
  bmp.Canvas().LineTo(6, 5);
  PixelSet expected = Span(2, 2, 5, 2);
  PixelSet down = Span(6, 2, 6, 4);
  expected.insert(down.begin(), down.end());
  EXPECT_EQ(PixelsOf(bmp, clWhite), expected);
}

// From x = 0 up to but not including 11 the dotted pen sets pixels 0, 2, 4, 6, 8 and 10, six in
// all.
TEST_F(CanvasTest, DottedLineSetsEveryOtherPixel) {
  bmp.Canvas().Pen.Color = 0xA0A000;
  bmp.Canvas().Pen.Style = psDot;
  bmp.Canvas().Line(0, 5, 11, 5);
  EXPECT_EQ(PixelsOf(bmp, 0xA0A000), (PixelSet{{0, 5}, {2, 5}, {4, 5}, {6, 5}, {8, 5}, {10, 5}}));
  // Switching back to psSolid must drop the pattern, so (1, 8), a gap position in a dotted run, is
  // set.
  bmp.Canvas().Pen.Style = psSolid;
  bmp.Canvas().Line(0, 8, 4, 8);
  EXPECT_EQ(bmp.Canvas().GetPixel(1, 8), 0xA0A000u);  // solid again
}

// Rectangle treats its right and bottom coordinates as exclusive: (2, 2, 8, 6) puts the outline on
// columns 2..7 and rows 2..5.
TEST_F(CanvasTest, RectangleOutlineOnTheBoxEdgesAndBrushInside) {
  bmp.Canvas().Pen.Color = clLime;
  bmp.Canvas().Brush.Style = bsClear;
  bmp.Canvas().Rectangle(2, 2, 8, 6);
  EXPECT_EQ(PixelsOf(bmp, clLime), Frame(2, 2, 7, 5));
  // 400 is every pixel of the 20 by 20 bitmap; with bsClear all but the 16 outline pixels must
  // stay black.
  EXPECT_EQ(PixelsOf(bmp, clBlack).size(), 400u - Frame(2, 2, 7, 5).size());  // inside untouched

  bmp.Canvas().Brush.Style = bsSolid;
  bmp.Canvas().Brush.Color = clBlue;
  bmp.Canvas().Rectangle(10, 10, 16, 15);
  // With a solid brush the inside is filled one pixel in from the outline: box (10, 10, 16, 15)
  // has its outline on 10..15 by 10..14 and the blue on 11..14 by 11..13.
  EXPECT_EQ(PixelsOf(bmp, clBlue), Span(11, 11, 14, 13));
  PixelSet lime = PixelsOf(bmp, clLime);
  for (const Pixel& p : Frame(10, 10, 15, 14))
    EXPECT_TRUE(lime.count(p)) << p.first << "," << p.second;

  bmp.Canvas().Pen.Color = clRed;
  // A box one pixel across draws only its top-left pixel.
  bmp.Canvas().Rectangle(18, 0, 19, 1);  // one pixel
  EXPECT_EQ(PixelsOf(bmp, clRed), (PixelSet{{18, 0}}));
}

TEST_F(CanvasTest, EllipseOutlineInsideTheBoxClosedAndSymmetric) {
  // A circle of radius 4 at (10, 10): the box (6, 6)-(14, 14), outline on 6..13.
  bmp.Canvas().Pen.Color = 0xC0C0C0;
  bmp.Canvas().Brush.Style = bsClear;
  bmp.Canvas().Ellipse(6, 6, 14, 14);
  PixelSet ring = PixelsOf(bmp, 0xC0C0C0);
  ASSERT_FALSE(ring.empty());
  // The leftmost, rightmost, top and bottom points of the circle, two pixels each because the
  // centre falls between pixels 9 and 10.
  for (const Pixel& p : {Pixel{6, 9}, Pixel{6, 10}, Pixel{13, 9}, Pixel{13, 10}, Pixel{9, 6},
                         Pixel{10, 6}, Pixel{9, 13}, Pixel{10, 13}}) {
    EXPECT_TRUE(ring.count(p)) << p.first << "," << p.second;
  }
  for (const Pixel& p : ring) {
    EXPECT_TRUE(p.first >= 6 && p.first <= 13 && p.second >= 6 && p.second <= 13);
    // The box spans 6..13 on both axes, so mirroring about its middle maps x to 19 - x and y to 19
    // - y; each ring pixel must have both mirror images.
    EXPECT_TRUE(ring.count({19 - p.first, p.second}) && ring.count({p.first, 19 - p.second}));
    // Counts the eight surrounding pixels that belong to the ring; fewer than two would mean the
    // curve breaks or ends at this pixel.
    int neighbours = 0;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy)
        neighbours += (dx || dy) && ring.count({p.first + dx, p.second + dy});
    }
    EXPECT_GE(neighbours, 2) << "a gap next to " << p.first << "," << p.second;
  }
  EXPECT_FALSE(ring.count({6, 6}));  // the corners of the box stay free
  // bsClear leaves the inside unfilled, so the centre keeps the background.
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 10), clBlack);

  bmp.Canvas().Brush.Style = bsSolid;
  bmp.Canvas().Brush.Color = clRed;
  bmp.Canvas().Pen.Color = clWhite;
  // Box (0, 0, 5, 9) covers columns 0..4 and rows 0..8; its widest points on row 4 and its top and
  // bottom in column 2 carry the white outline.
  bmp.Canvas().Ellipse(0, 0, 5, 9);
  EXPECT_EQ(bmp.Canvas().GetPixel(2, 4), clRed);
  PixelSet outline = PixelsOf(bmp, clWhite);
  EXPECT_TRUE(outline.count({0, 4}) && outline.count({4, 4}) && outline.count({2, 0}) &&
              outline.count({2, 8}));
  // The red fill stays inside the outline, so no red reaches columns 0 or 4.
  for (const Pixel& p : PixelsOf(bmp, clRed)) EXPECT_TRUE(p.first >= 1 && p.first <= 3) << p.first;
}

// Coordinates near the ends of the int range must neither overflow nor make the shape vanish: the
// part inside the bitmap is drawn.
TEST_F(CanvasTest, ShapesFarBeyondTheBitmapDrawTheirVisiblePart) {
  bmp.Canvas().Pen.Color = clWhite;
  bmp.Canvas().Brush.Style = bsClear;
  bmp.Canvas().Rectangle(-2000000000, 2, 2000000000, 8);
  // The side edges lie far off the bitmap, so only the top row 2 and the bottom row 7 (the
  // exclusive 8 minus one) show, across all 20 columns.
  PixelSet rows = Span(0, 2, 19, 2);
  PixelSet bottom = Span(0, 7, 19, 7);
  rows.insert(bottom.begin(), bottom.end());
  EXPECT_EQ(PixelsOf(bmp, clWhite), rows);
  bmp.Canvas().Line(-2000000000, -2000000000, 2000000000,
                    2000000000);  // through (0, 0) .. (19, 19)
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 10), clWhite);
  bmp.Canvas().Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);  // a ring around it all
  bmp.Canvas().Ellipse(-3000, 10, 3000, 2000000000);
  bmp.Canvas().Pen.Width = 3;
  bmp.Canvas().Ellipse(-2000000000, 0, 2000000000, 20);
  // No pixel set is checked for the far ellipses; after this 3-pixel rectangle, whose top edge
  // runs along row 0, (10, 0) must be white.
  bmp.Canvas().Rectangle(-2000000000, 0, 2000000000, 20);
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 0), clWhite);
}

// A 3-pixel pen on row 10 covers rows 9..11; the ends at x = 4 and x = 14 are flat, so the pixels
// two beyond them, at x = 2 and 16, stay black.
TEST_F(CanvasTest, WideLineHasFlatEnds) {
  bmp.Canvas().Pen.Color = 0x707070;
  bmp.Canvas().Pen.Width = 3;
  bmp.Canvas().Line(4, 10, 14, 10);
  for (int y = 9; y <= 11; ++y) EXPECT_EQ(bmp.Canvas().GetPixel(8, y), 0x707070u) << y;
  EXPECT_EQ(bmp.Canvas().GetPixel(8, 8), clBlack);
  EXPECT_EQ(bmp.Canvas().GetPixel(8, 12), clBlack);
  EXPECT_EQ(bmp.Canvas().GetPixel(2, 10), clBlack);
  EXPECT_EQ(bmp.Canvas().GetPixel(16, 10), clBlack);
}

// Draw puts the source's top-left pixel at (3, 3), so the 4 by 4 red source lands on 3..6 in both
// directions.
TEST_F(CanvasTest, DrawCopiesAnotherBitmap) {
  TBitmap src;
  src.SetSize(4, 4);
  src.Canvas().Brush.Color = clRed;
  src.Canvas().FillRect(0, 0, 4, 4);
  bmp.Canvas().Draw(3, 3, src);
  EXPECT_EQ(PixelsOf(bmp, clRed), Span(3, 3, 6, 6));
}

// OnChange fires once per drawing call here: the single FillRect raises the count to 1.
TEST_F(CanvasTest, SizeChangeClearsSameSizeKeepsAndDrawingTellsTheOwner) {
  int changes = 0;
  bmp.OnChange = [&] { ++changes; };
  bmp.Canvas().Brush.Color = clWhite;
  bmp.Canvas().FillRect(0, 0, 20, 20);
  EXPECT_EQ(changes, 1);
  // Setting the same size keeps the pixels; a different size gives a surface that is black
  // everywhere, the old area included.
  bmp.SetSize(20, 20);
  EXPECT_EQ(bmp.Canvas().GetPixel(5, 5), clWhite);
  bmp.SetSize(30, 10);
  EXPECT_EQ(bmp.Width(), 30);
  EXPECT_EQ(bmp.Canvas().GetPixel(25, 5), clBlack);
  EXPECT_EQ(bmp.Canvas().GetPixel(5, 5), clBlack);
  TBitmap empty;
  // A bitmap never given a size has nothing to draw on; the line is ignored and the width stays 0.
  empty.Canvas().Line(0, 0, 5, 5);  // nothing to draw on, nothing happens
  EXPECT_EQ(empty.Width(), 0);
}

// TextWidth and TextHeight measure the box that TextOut fills from its top-left corner, in the
// current font size and colour.
TEST_F(CanvasTest, TextOutDrawsInsideItsBoxAndSizeFollowsPoints) {
  bmp.SetSize(200, 60);
  bmp.Canvas().Font.Size = 7;
  bmp.Canvas().Font.Color = clWhite;
  bmp.Canvas().Brush.Style = bsClear;
  std::string text = "LKPR \xE9t\xE9 20NM";  // Latin-1 bytes among ASCII
  int w = bmp.Canvas().TextWidth(text), h = bmp.Canvas().TextHeight(text);
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 5);
  bmp.Canvas().TextOut(10, 10, text);
  int inked = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (bmp.Canvas().GetPixel(x, y) == clBlack) continue;
      ++inked;
      // Every non-black pixel must lie in the box from (10, 10) measuring w by h, with one pixel
      // of slack on the right and bottom for antialiased edges.
      EXPECT_TRUE(x >= 10 && x < 10 + w + 1 && y >= 10 && y < 10 + h + 1) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 20);
  bmp.Canvas().Font.Size = 14;
  // Doubling the size from 7 to 14 points must give a taller box.
  EXPECT_GT(bmp.Canvas().TextHeight(text), h);

  bmp.Canvas().Brush.Style = bsSolid;
  bmp.Canvas().Brush.Color = clBlue;
  bmp.Canvas().Font.Size = 7;
  bmp.Canvas().TextOut(100, 30, "X");
  // (100, 30) is the box's top-left corner, where the solid brush shows.
  EXPECT_EQ(bmp.Canvas().GetPixel(100, 30), clBlue);  // the brush fills behind the text
}

// Polyline must draw exactly the pixels of MoveTo to the first point followed by a LineTo to each
// further point.
TEST_F(CanvasTest, PolylineIsTheChainOfItsLinesWithThePatternRunningOn) {
  const TPoint64 chain[] = {{1, 1}, {6, 1}, {6, 6}, {2, 9}};
  bmp.Canvas().Pen.Color = clWhite;
  bmp.Canvas().Polyline(chain, 4);
  const PixelSet drawn = PixelsOf(bmp, clWhite);
  EXPECT_FALSE(drawn.count({2, 9}));  // the last point, as with LineTo
  bmp.Canvas().Brush.Color = clBlack;
  bmp.Canvas().FillRect(0, 0, 20, 20);
  bmp.Canvas().MoveTo(1, 1);
  for (int k = 1; k < 4; ++k) bmp.Canvas().LineTo(chain[k].X, chain[k].Y);
  EXPECT_EQ(PixelsOf(bmp, clWhite), drawn);

  // Dotted: 5 steps, then 5, the dots keep their spacing around the corner.
  bmp.Canvas().FillRect(0, 0, 20, 20);
  bmp.Canvas().Pen.Style = psDot;
  const TPoint64 corner[] = {{0, 2}, {5, 2}, {5, 7}};
  bmp.Canvas().Polyline(corner, 3);
  // Counting along the chain, (0, 2) is step 0 and (5, 2) step 5, so the dots fall on steps 0, 2,
  // 4, 6 and 8: (0, 2), (2, 2), (4, 2), (5, 3), (5, 5), with the end (5, 7) left out.
  EXPECT_EQ(PixelsOf(bmp, clWhite), (PixelSet{{0, 2}, {2, 2}, {4, 2}, {5, 3}, {5, 5}}));
}

// Lines far longer than cairo's coordinates reach, through the bitmap: what shows is what a
// short line on the same course shows.
TEST_F(CanvasTest, FarAwayEndsDrawTheVisiblePartOnTheRightCourse) {
  struct Case {
    int width;
    TPenStyle style;
  } cases[] = {{1, psSolid}, {1, psDot}, {3, psSolid}, {2, psSolid}, {6, psSolid}};
  for (const Case& c : cases) {
    // One reach already past the int range and one far larger; the ends then lie 3k columns and k
    // rows from (10, 10).
    for (int64_t k : {int64_t{1000000000}, int64_t{3000000000000}}) {
      SCOPED_TRACE(testing::Message() << "width " << c.width << " k " << k);
      // Slope 1/3 through (10, 10), ends 3k to either side, against the same course 60
      // pixels to either side.
      auto draw = [&](int64_t reach, TPenStyle style) {
        bmp.Canvas().Brush.Color = clBlack;
        bmp.Canvas().FillRect(0, 0, 20, 20);
        bmp.Canvas().Pen.Width = c.width;
        bmp.Canvas().Pen.Style = style;
        bmp.Canvas().Pen.Color = 0x707070;
        // With reach 20 the ends are (-50, -10) and (70, 30), both outside the bitmap, so the
        // short line is clipped by the canvas in the usual way.
        bmp.Canvas().Line(10 - 3 * reach, 10 - reach, 10 + 3 * reach, 10 + reach);
        return PixelsOf(bmp, 0x707070);
      };
      const PixelSet shortLine = draw(20, psSolid);
      const PixelSet farLine = draw(k, c.style);
      if (c.style == psDot) {
        // The dots count from the far start: the same course, every other pixel of it.
        EXPECT_NEAR(static_cast<double>(farLine.size()), shortLine.size() / 2.0, 1.0);
        for (const Pixel& p : farLine)
          EXPECT_TRUE(shortLine.count(p)) << p.first << "," << p.second;
      } else {
        EXPECT_EQ(farLine, shortLine);
        // The course crosses all 20 columns and each column holds about width pixels, with two
        // fewer allowed.
        EXPECT_GE(shortLine.size(), 20u * c.width - 2);
      }
    }
  }
  // One end inside, the other far out to the lower left: starts at its first point.
  bmp.Canvas().FillRect(0, 0, 20, 20);
  bmp.Canvas().Pen.Width = 3;
  // The line starts inside at (10, 10) and runs down past the bottom edge, covering column 10 from
  // row 10 to 19.
  bmp.Canvas().Line(10, 10, 10, 5000000000);
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 10), 0x707070u);
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 19), 0x707070u);
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 8), clBlack);  // flat end at the start
  // Entirely outside: nothing.
  bmp.Canvas().FillRect(0, 0, 20, 20);
  bmp.Canvas().Line(-4000000000, -30, 4000000000, -30);
  // This line stays at x = -3000000000 or less along its whole length, so it never crosses the
  // bitmap.
  bmp.Canvas().Line(-4000000000, -4000000000, -3000000000, 4000000000);
  EXPECT_TRUE(PixelsOf(bmp, 0x707070).empty());
}

TEST_F(CanvasTest, HugeRingsAndFarTextDrawOnlyWhatIsVisible) {
  bmp.Canvas().Pen.Color = clWhite;
  bmp.Canvas().Brush.Style = bsClear;
  // A ring of radius 10^10 whose top passes through (10, 10).
  const int64_t r = 10000000000;
  // The box runs from x = 10 - r to 10 + r + 1 and from y = 10 down to 10 + 2r + 1, so the top of
  // the curve is on row 10; ten pixels from its middle it drops by about 100 / (2r), far less than
  // a pixel.
  bmp.Canvas().Ellipse(10 - r, 10, 10 + r + 1, 10 + 2 * r + 1);
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 10), clWhite);
  EXPECT_EQ(bmp.Canvas().GetPixel(0, 10), clWhite);  // flat here: the row is full
  // bsClear leaves the pixel just below the top unfilled.
  EXPECT_EQ(bmp.Canvas().GetPixel(10, 11), clBlack);
  const size_t ring = PixelsOf(bmp, clWhite).size();
  bmp.Canvas().Font.Color = clWhite;
  // Far positions on both sides, and 20, just past the last row and column; none of these texts
  // may ink a pixel, so the white count must stay the ring's.
  for (int64_t far : {int64_t{-5000000000000}, int64_t{5000000000000}, int64_t{20}}) {
    bmp.Canvas().TextOut(far, 5, "20NM");
    bmp.Canvas().TextOut(5, far, "20NM");
  }
  EXPECT_EQ(PixelsOf(bmp, clWhite).size(), ring);
}

// Changing Size or Bold and then changing it back must give back the earlier measurements exactly.
TEST_F(CanvasTest, TextKeepsItsFontAcrossCallsAndSizes) {
  bmp.SetSize(120, 40);
  bmp.Canvas().Brush.Style = bsClear;
  bmp.Canvas().Font.Color = clWhite;
  bmp.Canvas().Font.Size = 7;
  const int h7 = bmp.Canvas().TextHeight("OK-ABC");
  const int w7 = bmp.Canvas().TextWidth("OK-ABC");
  bmp.Canvas().Font.Size = 9;
  const int h9 = bmp.Canvas().TextHeight("OK-ABC");
  EXPECT_GT(h9, h7);
  const int w9 = bmp.Canvas().TextWidth("OK-ABC WWW");
  bmp.Canvas().Font.Bold = true;
  EXPECT_GT(bmp.Canvas().TextWidth("OK-ABC WWW"), w9);
  bmp.Canvas().Font.Bold = false;
  EXPECT_EQ(bmp.Canvas().TextWidth("OK-ABC WWW"), w9);
  bmp.Canvas().Font.Size = 7;
  EXPECT_EQ(bmp.Canvas().TextHeight("OK-ABC"), h7);
  EXPECT_EQ(bmp.Canvas().TextWidth("OK-ABC"), w7);
  // A size in points: 7 points at 96 dots per inch are about 9 pixels of em.
  EXPECT_GE(h7, 9);
  EXPECT_LE(h7, 16);

  // A new size replaces the surface; the text lands on the new one.
  auto inked = [&] {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
      for (int x = 0; x < bmp.Width(); ++x) n += bmp.Canvas().GetPixel(x, y) != clBlack;
    }
    return n;
  };
  bmp.Canvas().TextOut(2, 2, "OK-ABC");
  const int first = inked();
  EXPECT_GT(first, 10);
  // A different size replaces the surface, black all over, so nothing is inked until the text is
  // drawn again, and then it must ink the same count as before.
  bmp.SetSize(100, 30);
  EXPECT_EQ(inked(), 0);
  bmp.Canvas().TextOut(2, 2, "OK-ABC");
  EXPECT_EQ(inked(), first);
}

// Drawing inside update brackets, TBitmapUpdate and BeginUpdate/EndUpdate nested here, raises
// OnChange only when the outermost bracket closes.
TEST_F(CanvasTest, UpdateBracketTellsTheOwnerOnceAtTheEnd) {
  int changes = 0;
  bmp.OnChange = [&] { ++changes; };
  {
    TBitmapUpdate outer(bmp);
    bmp.BeginUpdate();
    bmp.Canvas().Pen.Color = clWhite;
    bmp.Canvas().Line(0, 0, 5, 5);
    bmp.Canvas().Ellipse(2, 2, 9, 9);
    bmp.Canvas().TextOut(1, 1, "x");
    bmp.EndUpdate();
    // The inner EndUpdate closes only the inner level, so nothing has fired yet.
    EXPECT_EQ(changes, 0);
  }
  // The drawing in the bracket is reported as one change when the TBitmapUpdate goes out of scope.
  EXPECT_EQ(changes, 1);
  { TBitmapUpdate nothing(bmp); }
  EXPECT_EQ(changes, 1);  // nothing drawn, nothing to show
  bmp.Canvas().Line(0, 0, 5, 5);
  // Outside any bracket each drawing call raises OnChange at once.
  EXPECT_EQ(changes, 2);
  bmp.EndUpdate();  // unmatched: no effect
  bmp.Canvas().Line(0, 0, 5, 5);
  EXPECT_EQ(changes, 3);
}

// A pen 20,000,000 pixels wide reaches 10,000,000 to either side of its course.
TEST_F(CanvasTest, PensWiderThanCairoReachesCoverWhatTheyCover) {
  bmp.Canvas().Pen.Color = 0x707070;
  bmp.Canvas().Pen.Width = 20000000;  // a runway's width at a scale of a billionth of a mile
  auto rows = [&] {
    std::set<int> out;
    for (const Pixel& p : PixelsOf(bmp, 0x707070)) out.insert(p.second);
    return out;
  };
  auto clear = [&] {
    bmp.Canvas().Brush.Color = clBlack;
    bmp.Canvas().FillRect(0, 0, 20, 20);
  };
  const std::set<int> lower = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // Its upper edge runs along y = 10.
  bmp.Canvas().Line(-1000000000, 10000010, 1000000000, 10000010);
  EXPECT_EQ(rows(), lower);
  EXPECT_EQ(PixelsOf(bmp, 0x707070).size(), 200u);
  // Its flat end lies on y = 10.
  clear();
  // Running up from y = 1000000000 to a flat end at y = 10, the pen covers every column of rows
  // 10..19 and nothing above them.
  bmp.Canvas().Line(10, 1000000000, 10, 10);
  EXPECT_EQ(rows(), lower);
  EXPECT_EQ(PixelsOf(bmp, 0x707070).size(), 200u);
  // Lying across it all, ends well outside.
  clear();
  // At y = 5 the pen spans far past both edges of the bitmap, covering all 400 pixels.
  bmp.Canvas().Line(-300000000, 5, 300000000, 5);
  EXPECT_EQ(PixelsOf(bmp, 0x707070).size(), 400u);
  // Pointing away from it: nothing.
  clear();
  // With flat ends the stroke reaches no further than y = -10 along its course, however wide it
  // is, so no pixel is drawn.
  bmp.Canvas().Line(10, -10, 10, -1000000000);
  EXPECT_TRUE(PixelsOf(bmp, 0x707070).empty());
}

// The canvas keeps the glyphs of the texts it has drawn; what it draws from them must be
// what pango draws from a layout of the same text.
TEST_F(CanvasTest, KeptGlyphsDrawWhatPangoDraws) {
  // The texts cover ASCII, Latin-1 bytes, multi-byte UTF-8 in scripts that need fallback fonts, a
  // newline, a tab, an embedded NUL and the empty string.
  const std::string texts[] = {
      "OK-ABC (c172p)",
      "2500 ft  101 kts",
      "360 tr",
      "AVATAR To Ty WA",
      "LKPR 20NM",
      "\xE9t\xE9 K\xF6ln",                      // Latin-1 bytes
      "\xD0\x96\xE2\x9C\x88 \xE4\xB8\xAD abc",  // UTF-8 from other scripts: fallback fonts
      "two\nlines",
      "tab\there",
      std::string("nul\0byte", 8),
      "",
  };
  TBitmap reference;
  for (int size : {7, 9}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << size << " \"" << text << "\"");
      bmp.SetSize(200, 50);
      reference.SetSize(200, 50);
      bmp.Canvas().Brush.Style = bsClear;
      bmp.Canvas().Font.Size = size;
      bmp.Canvas().Font.Color = 0x0093FF;
      bmp.Canvas().TextOut(3, 4, text);   // laid out and kept
      bmp.Canvas().TextOut(3, 24, text);  // from what was kept
      // The reference is drawn straight with pango on cairo at 96 dpi with gray antialiasing, in
      // the canvas's font family and size, with the text as ToUtf8 returns it, at the same two
      // positions.
      cairo_t* cr = cairo_create(reference.Surface());
      PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
      pango_cairo_context_set_resolution(context, 96.0);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
      pango_cairo_context_set_font_options(context, options);
      pango_cairo_update_context(cr, context);
      PangoLayout* layout = pango_layout_new(context);
      TFont font = bmp.Canvas().Font;
      PangoFontDescription* desc = pango_font_description_new();
      pango_font_description_set_family(desc, font.Name.c_str());
      pango_font_description_set_size(desc, size * PANGO_SCALE);
      pango_layout_set_font_description(layout, desc);
      const std::string shown = ToUtf8(text);
      pango_layout_set_text(layout, shown.c_str(), static_cast<int>(shown.size()));
      // 0x0093FF in $BBGGRR is red 0xFF, green 0x93 and blue 0, given here as cairo channel
      // fractions.
      cairo_set_source_rgb(cr, 1.0, 0x93 / 255.0, 0.0);
      for (int y : {4, 24}) {
        cairo_move_to(cr, 3, y);
        pango_cairo_show_layout(cr, layout);
      }
      pango_font_description_free(desc);
      g_object_unref(layout);
      cairo_font_options_destroy(options);
      g_object_unref(context);
      cairo_destroy(cr);
      int inked = 0, differing = 0;
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
          inked += reference.Canvas().GetPixel(x, y) != clBlack;
          differing += bmp.Canvas().GetPixel(x, y) != reference.Canvas().GetPixel(x, y);
        }
      }
      // Pixel-exact equality: a kept glyph drawn at another position or with other antialiasing
      // would show up here.
      EXPECT_EQ(differing, 0);
      // An empty text inks nothing, so only the other texts must leave more than ten pixels.
      if (!text.empty()) {
        EXPECT_GT(inked, 10);
      }
    }
  }
}

TEST_F(CanvasTest, LinesDrawWhatLineDrawsForEachPair) {
  // Ten points form five pairs, two of them of no length and one with ends beyond the int range.
  const TPoint64 ends[] = {{2, 3},  {15, 9}, {4, 17}, {4, 17},           {18, 2},
                           {6, 12}, {0, 0},  {0, 0},  {-4000000000, 10}, {4000000000, 10}};
  TBitmap one;
  one.SetSize(20, 20);
  for (int width : {1, 3, 4}) {
    for (TPenEndCap cap : {pecFlat, pecRound, pecSquare}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " cap " << cap);
      for (TBitmap* b : {&bmp, &one}) {
        b->Canvas().Brush.Color = clBlack;
        b->Canvas().FillRect(0, 0, 20, 20);
        b->Canvas().Pen.Color = clWhite;
        b->Canvas().Pen.Width = width;
        b->Canvas().Pen.EndCap = cap;
      }
      // Lines takes the points in pairs, each pair a separate line; its pixels must match drawing
      // each pair with Line, for every width and end cap.
      bmp.Canvas().Lines(ends, 10);
      for (int k = 0; k < 10; k += 2)
        one.Canvas().Line(ends[k].X, ends[k].Y, ends[k + 1].X, ends[k + 1].Y);
      EXPECT_EQ(PixelsOf(bmp, clWhite), PixelsOf(one, clWhite));
      // The safe path too: without the far pair.
      for (TBitmap* b : {&bmp, &one}) b->Canvas().FillRect(0, 0, 20, 20);
      // With 8 points the far pair is left out.
      bmp.Canvas().Lines(ends, 8);
      for (int k = 0; k < 8; k += 2)
        one.Canvas().Line(ends[k].X, ends[k].Y, ends[k + 1].X, ends[k + 1].Y);
      EXPECT_EQ(PixelsOf(bmp, clWhite), PixelsOf(one, clWhite));
    }
  }
}
