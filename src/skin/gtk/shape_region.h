// Native regions from the core's rectangle lists, built in one pass: uniting rectangles one at
// a time costs time in proportion to the region already built, minutes for a picture of
// one-pixel holes.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gtk/cairo_handles.h"
#include "skin/pixel_region.h"

namespace mc::gtk {

CairoRegionPtr RegionOfRects(const std::vector<PixelRect>& rects);

}  // namespace mc::gtk
