// Shapes from pictures (button masks, the translucent picture's mouse region) and the centring
// of a translucent window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skin/pixel_region.h"
#include "skin/window_placement.h"

namespace mc {
namespace {

constexpr uint32_t kKey = 0xFF00FF;  // COLORREF magenta

// A 32-bit mask from COLORREF values, top row first; alpha bytes set to `alpha`.
SkinPixels Mask(const std::vector<std::vector<uint32_t>>& colours, uint8_t alpha = 0) {
  SkinPixels p;
  p.Create(static_cast<int>(colours[0].size()), static_cast<int>(colours.size()), 32);
  for (size_t y = 0; y < colours.size(); ++y)
    for (size_t x = 0; x < colours[y].size(); ++x) {
      uint8_t* px = p.Row(static_cast<int>(y)) + x * 4;
      const uint32_t c = colours[y][x];
      px[0] = static_cast<uint8_t>(c >> 16), px[1] = static_cast<uint8_t>(c >> 8);
      px[2] = static_cast<uint8_t>(c), px[3] = alpha;
    }
  return p;
}

TEST(RegionFromMask, OneRectanglePerRunPerRow) {
  const uint32_t a = 0x000000;
  struct Case {
    const char* what;
    std::vector<std::vector<uint32_t>> mask;
    std::vector<PixelRect> region;
  } cases[] = {
      {"runs in two rows", {{kKey, a, a, kKey}, {a, kKey, kKey, a}},
       {{1, 0, 3, 1}, {0, 1, 1, 2}, {3, 1, 4, 2}}},
      {"run ending at the last column", {{kKey, kKey, kKey, a}}, {{3, 0, 4, 1}}},
      {"runs never join rows", {{a, a}, {a, a}}, {{0, 0, 2, 1}, {0, 1, 2, 2}}},
      {"all key colour", {{kKey, kKey}, {kKey, kKey}}, {}},
      {"a near-key colour is shape", {{0xFE00FF, kKey}}, {{0, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    const SkinPixels mask = Mask(c.mask);
    EXPECT_EQ(RegionFromMask(mask.rows(), mask.colorTable(), kKey), c.region) << c.what;
  }
}

TEST(RegionFromMask, AlphaPlaysNoPartAndIndexedMasksUseTheirTable) {
  const SkinPixels opaqueKey = Mask({{kKey, 0x123456}}, 255);
  EXPECT_EQ(RegionFromMask(opaqueKey.rows(), opaqueKey.colorTable(), kKey),
            (std::vector<PixelRect>{{1, 0, 2, 1}}));

  SkinPixels indexed;
  indexed.Create(3, 1, 8);
  indexed.colorTable()[1] = 0x00FF00FF;  // RGBQUAD magenta
  indexed.Row(0)[0] = 1, indexed.Row(0)[1] = 0, indexed.Row(0)[2] = 1;
  EXPECT_EQ(RegionFromMask(indexed.rows(), indexed.colorTable(), kKey),
            (std::vector<PixelRect>{{1, 0, 2, 1}}));
}

TEST(OpaqueRegion, CoversExactlyTheNonTransparentPixels) {
  // Alpha per pixel; rows 1 and 2 are alike and share rectangles.
  const std::vector<std::vector<uint8_t>> alpha = {
      {0, 0, 9, 0},
      {255, 0, 1, 255},
      {255, 0, 1, 255},
      {0, 0, 0, 0},
      {7, 7, 7, 7},
  };
  SkinPixels p;
  p.Create(4, 5, 32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) p.Row(y)[x * 4 + 3] = alpha[y][x];
  const std::vector<PixelRect> region = OpaqueRegion(p.rows());
  EXPECT_EQ(region, (std::vector<PixelRect>{
                        {2, 0, 3, 1}, {0, 1, 1, 3}, {2, 1, 4, 3}, {0, 4, 4, 5}}));
  // Every pixel is covered exactly when its alpha is not 0.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) {
      int hits = 0;
      for (const PixelRect& r : region)
        hits += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      EXPECT_EQ(hits, alpha[y][x] ? 1 : 0) << x << "," << y;
    }
}

TEST(OpaqueRegion, WithAThresholdKeepsOnlyPixelsAtLeastThatOpaque) {
  // A soft edge fading out to the left: 0, 1, 127, 128, 200, 255.
  SkinPixels p;
  p.Create(6, 2, 32);
  const uint8_t alpha[] = {0, 1, 127, 128, 200, 255};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) p.Row(y)[x * 4 + 3] = alpha[x];
  EXPECT_EQ(OpaqueRegion(p.rows(), kSolidAlpha), (std::vector<PixelRect>{{3, 0, 6, 2}}));
  EXPECT_EQ(OpaqueRegion(p.rows(), 255), (std::vector<PixelRect>{{5, 0, 6, 2}}));
  // A threshold of 0 still leaves fully transparent pixels out.
  EXPECT_EQ(OpaqueRegion(p.rows(), 0), (std::vector<PixelRect>{{1, 0, 6, 2}}));
}

// A 32-bit picture whose pixel (x, y) has alpha 255 where `shown` says so, else 0.
template <typename Shown>
SkinPixels AlphaPicture(int width, int height, Shown shown) {
  SkinPixels p;
  p.Create(width, height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.Row(y)[x * 4 + 3] = shown(x, y) ? 255 : 0;
  return p;
}

bool Covered(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

TEST(ShapeFromAlpha, TooManyRectanglesMakeTheShapeCoarserButNeverCutAShownPixel) {
  const auto checker = [](int x, int y) { return (x + y) % 2 == 0; };
  struct Case {
    const char* what;
    SkinPixels picture;
    size_t maxRects;
    int block;
    size_t exactRects;
    std::vector<PixelRect> rects;
  };
  Case cases[] = {
      {"within the bound: exact", AlphaPicture(4, 3, [](int x, int) { return x != 1; }), 2, 1, 2,
       {{0, 0, 1, 3}, {2, 0, 4, 3}}},
      {"checkerboard: one block", AlphaPicture(8, 8, checker), 4, 2, 32, {{0, 0, 8, 8}}},
      {"blocks clipped to an odd size", AlphaPicture(5, 5, checker), 1, 2, 13, {{0, 0, 5, 5}}},
      {"transparent part wider than a block stays out",
       AlphaPicture(7, 5, [&](int x, int y) { return x < 4 && checker(x, y); }), 2, 2, 10,
       {{0, 0, 4, 5}}},
      {"one pixel in sixteen: blocks of 4",
       AlphaPicture(16, 16, [](int x, int y) { return x % 4 == 0 && y % 4 == 0; }), 8, 4, 16,
       {{0, 0, 16, 16}}},
      {"nothing shown", AlphaPicture(6, 6, [](int, int) { return false; }), 0, 1, 0, {}},
  };
  for (const Case& c : cases) {
    const SkinPixels& p = c.picture;
    const WindowShape shape = ShapeFromAlpha(p.rows(), 1, c.maxRects);
    EXPECT_EQ(shape.block, c.block) << c.what;
    EXPECT_EQ(shape.exactRects, c.exactRects) << c.what;
    EXPECT_EQ(shape.rects, c.rects) << c.what;
    EXPECT_LE(shape.rects.size(), std::max<size_t>(c.maxRects, 1)) << c.what;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        if (p.rows().Row(y)[x * 4 + 3]) {
          EXPECT_TRUE(Covered(shape.rects, x, y)) << c.what;
        }
      }
    }
  }
}

TEST(ShapeFromAlpha, AOnePixelCheckerboardOfTheLargestLauncherSizeFitsTheBound) {
  const SkinPixels p = AlphaPicture(1024, 1024, [](int x, int y) { return (x + y) % 2 == 0; });
  const WindowShape shape = ShapeFromAlpha(p.rows(), 1);
  EXPECT_EQ(shape.exactRects, 1024u * 512u);
  EXPECT_EQ(shape.block, 2);
  EXPECT_EQ(shape.rects, (std::vector<PixelRect>{{0, 0, 1024, 1024}}));
  // A realistic panel (a disc) stays exact.
  const SkinPixels disc = AlphaPicture(1024, 1024, [](int x, int y) {
    return (x - 512) * (x - 512) + (y - 512) * (y - 512) < 500 * 500;
  });
  EXPECT_FALSE(ShapeFromAlpha(disc.rows(), 1).coarse());
}

TEST(RaiseAlphaWithin, RaisesOnlyTheAlphaOfPixelsInsideTheRectangles) {
  // Bottom-up storage, as a DIB section: the top row is stored last.
  SkinPixels p;
  p.Create(3, 2, 32);
  p.Row(0)[2 * 4 + 3] = 200;  // top right
  p.Row(1)[0 * 4 + 0] = 7;    // bottom left: a colour byte
  const PixelRows rows = p.rows();
  RaiseAlphaWithin(const_cast<uint8_t*>(rows.top), rows.stride, {{1, 0, 3, 2}}, 1);
  std::vector<int> alpha;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) alpha.push_back(rows.Row(y)[x * 4 + 3]);
  EXPECT_EQ(alpha, (std::vector<int>{0, 1, 200, 0, 1, 1}));
  EXPECT_EQ(rows.Row(1)[0], 7);
}

TEST(CentreInWorkArea, UsesTheFramedSizeAndTruncatesTowardZero) {
  // A 1219 x 708 picture whose caption template frames it 6 wider and 29 taller.
  EXPECT_EQ(CentreInWorkArea({0, 0, 1920, 1040}, 1219 + 6, 708 + 29), (PixelPoint{347, 151}));
  // 5 pixels wider than the area: -5 / 2 is -2, not -3.
  EXPECT_EQ(CentreInWorkArea({0, 0, 800, 600}, 805, 600), (PixelPoint{-2, 0}));
  // The work area need not start at the origin (a task bar on the left or top).
  EXPECT_EQ(CentreInWorkArea({100, 40, 1380, 800}, 640, 480), (PixelPoint{420, 180}));
}

}  // namespace
}  // namespace mc
