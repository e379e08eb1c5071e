/*
 * Turns the core's edge-given rectangles into cairo's position-and-size rectangles and builds the
 * whole region in one cairo call.
 */
#include "skin/gtk/shape_region.h"

namespace mc::gtk {

CairoRegionPtr RegionOfRects(const std::vector<PixelRect>& rects) {
  std::vector<cairo_rectangle_int_t> native;
  native.reserve(rects.size());
  for (const PixelRect& r : rects)
    native.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  return CairoRegionPtr(
      cairo_region_create_rectangles(native.data(), static_cast<int>(native.size())));
}

}  // namespace mc::gtk
