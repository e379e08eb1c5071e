#include "skin/pixel_region.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace mc {

std::vector<PixelRect> RegionFromMask(const PixelRows& mask, std::span<const uint32_t> colorTable,
                                      uint32_t keyColor) {
  std::vector<PixelRect> rects;
  for (int y = 0; y < mask.height; ++y) {
    int runStart = -1;
    for (int x = 0; x < mask.width; ++x) {
      const bool inShape = PixelColorRef(mask, colorTable, x, y) != keyColor;
      if (inShape && runStart < 0) runStart = x;
      if (!inShape && runStart >= 0) {
        rects.push_back({runStart, y, x, y + 1});
        runStart = -1;
      }
    }
    if (runStart >= 0) rects.push_back({runStart, y, mask.width, y + 1});
  }
  return rects;
}

namespace {

// One bit of coverage per pixel or block, rows top first.
struct CoverGrid {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;
  bool at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x] != 0; }
};

CoverGrid AlphaGrid(const PixelRows& bgra, uint8_t minAlpha) {
  CoverGrid grid{bgra.width, bgra.height, {}};
  grid.cells.resize(static_cast<size_t>(grid.width) * grid.height);
  const uint8_t threshold = std::max<uint8_t>(minAlpha, 1);  // alpha 0 is never shown
  for (int y = 0; y < grid.height; ++y) {
    const uint8_t* row = bgra.Row(y);
    uint8_t* out = grid.cells.data() + static_cast<size_t>(y) * grid.width;
    for (int x = 0; x < grid.width; ++x) out[x] = row[x * 4 + 3] >= threshold;
  }
  return grid;
}

// Blocks of 2 x 2 cells; a block is covered when any of its cells is.
CoverGrid Halved(const CoverGrid& grid) {
  CoverGrid half{(grid.width + 1) / 2, (grid.height + 1) / 2, {}};
  half.cells.resize(static_cast<size_t>(half.width) * half.height);
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x)
      if (grid.at(x, y)) half.cells[static_cast<size_t>(y / 2) * half.width + x / 2] = 1;
  return half;
}

// The rectangles of a grid whose cells are `block` pixels square, clipped to the picture's
// `width` x `height`. Runs of a row become rectangles; a row with the same runs as the one
// above only makes those rectangles taller. Past `maxRects` rectangles it only counts.
size_t GridRects(const CoverGrid& grid, int block, int width, int height, size_t maxRects,
                 std::vector<PixelRect>& rects) {
  rects.clear();
  size_t count = 0;
  // Runs of the previous row, as [left, right) pairs, and where their rectangles start in
  // `rects`.
  std::vector<std::pair<int, int>> previous, current;
  size_t previousFirst = 0;
  for (int y = 0; y < grid.height; ++y) {
    current.clear();
    int runStart = -1;
    for (int x = 0; x < grid.width; ++x) {
      const bool covered = grid.at(x, y);
      if (covered && runStart < 0) runStart = x;
      if (!covered && runStart >= 0) {
        current.emplace_back(runStart * block, x * block);
        runStart = -1;
      }
    }
    if (runStart >= 0) current.emplace_back(runStart * block, width);
    const int bottom = std::min((y + 1) * block, height);
    if (y > 0 && current == previous) {
      if (count <= maxRects)
        for (size_t i = 0; i < current.size(); ++i) rects[previousFirst + i].bottom = bottom;
      continue;
    }
    count += current.size();
    if (count <= maxRects) {
      previousFirst = rects.size();
      for (const auto& [left, right] : current)
        rects.push_back({left, y * block, std::min(right, width), bottom});
    }
    std::swap(previous, current);
  }
  if (count > maxRects) rects.clear();
  return count;
}

}  // namespace

std::vector<PixelRect> OpaqueRegion(const PixelRows& bgra, uint8_t minAlpha) {
  return ShapeFromAlpha(bgra, minAlpha, SIZE_MAX).rects;
}

WindowShape ShapeFromAlpha(const PixelRows& bgra, uint8_t minAlpha, size_t maxRects) {
  WindowShape shape;
  CoverGrid grid = AlphaGrid(bgra, minAlpha);
  shape.exactRects = GridRects(grid, 1, bgra.width, bgra.height, maxRects, shape.rects);
  size_t count = shape.exactRects;
  // A grid of one cell has one rectangle at most.
  while (count > maxRects && (grid.width > 1 || grid.height > 1)) {
    grid = Halved(grid);
    shape.block *= 2;
    count = GridRects(grid, shape.block, bgra.width, bgra.height, maxRects, shape.rects);
  }
  return shape;
}

void RaiseAlphaWithin(uint8_t* top, ptrdiff_t stride, const std::vector<PixelRect>& rects,
                      uint8_t minAlpha) {
  for (const PixelRect& r : rects)
    for (int y = r.top; y < r.bottom; ++y) {
      uint8_t* row = top + static_cast<ptrdiff_t>(y) * stride;
      for (int x = r.left; x < r.right; ++x) row[x * 4 + 3] = std::max(row[x * 4 + 3], minAlpha);
    }
}

}  // namespace mc
