// Native regions from the core's rectangle lists, built in one pass (ExtCreateRegion over all
// rectangles): uniting them one at a time costs time in proportion to the region already
// built, minutes for a picture of one-pixel holes.
#pragma once

#include <windows.h>

#include <vector>

#include "skin/pixel_region.h"

namespace mc::win32 {

// A new region (the caller owns it), empty for no rectangles; nullptr when GDI refuses it.
HRGN RegionOfRects(const std::vector<PixelRect>& rects);

}  // namespace mc::win32
