// Extent.h: growing the map extent and the group size (private).
#pragma once

#include <algorithm>

#include "MapContext.h"

namespace output {

// Widens the box [xmin, xmax] x [ymin, ymax] by `points`.
template <class Point>
void Widen(double& xmin, double& ymin, double& xmax, double& ymax, const Point* points, int count)
{
    for (int i = 0; i < count; ++i) {
        xmin = std::min(xmin, points[i].x);
        ymin = std::min(ymin, points[i].y);
        xmax = std::max(xmax, points[i].x);
        ymax = std::max(ymax, points[i].y);
    }
}

// Widens the extent by `points` (anything with x and y); while the display
// list is still empty the extent first restarts at the first point. A list
// segment also keeps every point (SegmentState::anyPoints).
template <class Point>
void GrowExtent(MapContext* context, const Point* points, int count)
{
    if (count <= 0) return;
    if (SegmentState* segment = context->segment.get()) {
        if (!segment->anyPoints) {
            segment->allXmin = segment->allXmax = points[0].x;
            segment->allYmin = segment->allYmax = points[0].y;
            segment->anyPoints = true;
        }
        Widen(segment->allXmin, segment->allYmin, segment->allXmax, segment->allYmax, points, count);
    }
    if (context->displays.Count() == 0) {
        context->xmin = context->xmax = points[0].x;
        context->ymin = context->ymax = points[0].y;
        context->extentSet = true;
    }
    Widen(context->xmin, context->ymin, context->xmax, context->ymax, points, count);
}

// Grows the extent by an element's box and records its size as the group
// size when no group is open or the open group has no size yet.
template <class Point>
void GrowExtentByBox(MapContext* context, const Point* points, int count)
{
    GrowExtent(context, points, count);
    if (count <= 0) return;
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    Widen(xmin, ymin, xmax, ymax, points + 1, count - 1);
    if (CurrentGroup(context) == 0 || CurrentGroupSize(context) < 0)
        SetGroupSize(context, std::max(xmax - xmin, ymax - ymin));
}

} // namespace output
