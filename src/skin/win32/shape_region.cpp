/*
 * Turns the core's rectangle list into a GDI region with a single ExtCreateRegion call, laying out
 * the RGNDATA header and rectangles in one vector of RECTs.
 */
#include "skin/win32/shape_region.h"

#include <algorithm>
#include <climits>

namespace mc::win32 {

HRGN RegionOfRects(const std::vector<PixelRect>& rects) {
  if (rects.empty()) return CreateRectRgn(0, 0, 0, 0);
  // Refuses counts whose byte size would overflow the DWORD sizes in the header.
  if (rects.size() > (UINT_MAX - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return nullptr;
  // RGNDATA is a header followed by the rectangles; RECT-sized elements keep them aligned.
  const size_t headerRects = (sizeof(RGNDATAHEADER) + sizeof(RECT) - 1) / sizeof(RECT);
  // With a 32-byte header and 16-byte RECTs, the header takes two slots and the rectangles start
  // right after it.
  std::vector<RECT> storage(headerRects + rects.size());
  auto* data = reinterpret_cast<RGNDATA*>(storage.data());
  // The bound starts inverted, so the first rectangle sets it and later ones only widen it.
  RECT bound{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  auto* out = reinterpret_cast<RECT*>(data->Buffer);
  for (const PixelRect& r : rects) {
    *out++ = RECT{r.left, r.top, r.right, r.bottom};
    bound = RECT{std::min<LONG>(bound.left, r.left), std::min<LONG>(bound.top, r.top),
                 std::max<LONG>(bound.right, r.right), std::max<LONG>(bound.bottom, r.bottom)};
  }
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  data->rdh.rcBound = bound;
  const DWORD bytes = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, bytes, data);
}

}  // namespace mc::win32
