// The clickable area of one hotspot as polygons on an output device: every
// hit shape (area insides with their drawn edges, lines buffered to their
// width or to the minimum hit width, whichever is wider) in one union, cut
// to the map window. The writers of image maps and PDF links use it.
#pragma once

#include <vector>

#include "viewer/Canvas.h"

namespace viewer::detail {

struct DeviceMapping {
    double scale = 1;        // device units per page unit
    double minimumWidth = 0; // the narrowest clickable line, device units
    Rect window;             // page units
};

// Rings in device units; they do not overlap, and a hole runs the other way
// round from the ring it lies in.
std::vector<std::vector<Point>> hitRegion(const std::vector<HitShape>& shapes, const DeviceMapping& mapping);

// Axis-parallel rectangles covering `region` within strips `strip` device
// units high (each strip's pieces by their bounding boxes), for link areas
// that can only be rectangles.
std::vector<Rect> stripRectangles(const std::vector<std::vector<Point>>& region, double strip);

} // namespace viewer::detail
