// Shapes taken from pictures: the region of a button's mask bitmap, and the part of a
// translucent picture that is not fully transparent (the only part that takes mouse input).
// Both are lists of rectangles that the ports unite into a native region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "skin/skin_pixels.h"

namespace mc {

// Half-open rectangle in pixels: left and top inside, right and bottom outside.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

// The shape of a mask: the pixels whose colour (0x00BBGGRR, alpha ignored) differs from the
// key. Every maximal run of such pixels in a row gives one rectangle one row high; runs never
// continue into the next row. Empty when every pixel has the key colour.
std::vector<PixelRect> RegionFromMask(const PixelRows& mask, std::span<const uint32_t> colorTable,
                                      uint32_t keyColor);

// Without a compositor a window's pixel is either shown or not: a translucent picture then
// shows the pixels at least this opaque, in their own colour, and cuts the rest away.
inline constexpr uint8_t kSolidAlpha = 128;

// The pixels of a 32-bit BGRA picture whose alpha is at least `minAlpha` (by default every
// pixel that is not fully transparent; straight or premultiplied alike). Runs of a row become
// rectangles, and consecutive rows with the same runs share one rectangle, which keeps a
// rounded panel to a few hundred rectangles.
std::vector<PixelRect> OpaqueRegion(const PixelRows& bgra, uint8_t minAlpha = 1);

// The most rectangles a window's shape is given. Window systems take a few thousand at once
// without trouble; an X server refuses a shape request of more than about 32 000 rectangles
// (the client died at start) and every rectangle costs the server and a compositor time on
// each move and paint. A realistic skin (rounded panel, soft shadow, cut-outs) takes a few
// hundred, a picture of one-pixel holes hundreds of thousands.
inline constexpr size_t kMaxShapeRects = 4096;

// The shape a window is given for a picture: OpaqueRegion when that takes at most `maxRects`
// rectangles; otherwise the picture is cut into square blocks of 2, 4, 8, ... pixels, the
// smallest size whose shape fits, and every block holding such a pixel is in the shape. No
// shown pixel is ever cut away; transparent pixels near shown ones then take clicks.
struct WindowShape {
  std::vector<PixelRect> rects;
  int block = 1;            // side of the blocks; 1 when the shape is exact
  size_t exactRects = 0;    // rectangles of the exact shape
  bool coarse() const { return block > 1; }
};
WindowShape ShapeFromAlpha(const PixelRows& bgra, uint8_t minAlpha,
                           size_t maxRects = kMaxShapeRects);

// Raises the alpha of the 32-bit pixels inside `rects` to at least `minAlpha` (colours stay,
// so premultiplied black stays black): a window shaped by its pixels' alpha then takes
// exactly that shape. Rows top first, `stride` bytes apart (negative for bottom-up storage).
void RaiseAlphaWithin(uint8_t* top, ptrdiff_t stride, const std::vector<PixelRect>& rects,
                      uint8_t minAlpha);

}  // namespace mc
