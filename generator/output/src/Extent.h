// Extent.h: growing the map extent and the group size (private).
#pragma once

#include <algorithm>

#include "MapContext.h"

namespace output {

// Widens the extent by `points` (anything with x and y); while the display
// list is still empty the extent first restarts at the first point.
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
        for (int i = 0; i < count; ++i) {
            segment->allXmin = std::min(segment->allXmin, points[i].x);
            segment->allYmin = std::min(segment->allYmin, points[i].y);
            segment->allXmax = std::max(segment->allXmax, points[i].x);
            segment->allYmax = std::max(segment->allYmax, points[i].y);
        }
    }
    if (context->displays.Count() == 0) {
        context->xmin = context->xmax = points[0].x;
        context->ymin = context->ymax = points[0].y;
        context->extentSet = true;
    }
    for (int i = 0; i < count; ++i) {
        context->xmin = std::min(context->xmin, points[i].x);
        context->ymin = std::min(context->ymin, points[i].y);
        context->xmax = std::max(context->xmax, points[i].x);
        context->ymax = std::max(context->ymax, points[i].y);
    }
}

// Grows the extent by an element's box and records its size as the group
// size when no group is open or the open group has no size yet.
template <class Point>
void GrowExtentByBox(MapContext* context, const Point* points, int count)
{
    GrowExtent(context, points, count);
    if (count <= 0) return;
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (int i = 1; i < count; ++i) {
        xmin = std::min(xmin, points[i].x);
        xmax = std::max(xmax, points[i].x);
        ymin = std::min(ymin, points[i].y);
        ymax = std::max(ymax, points[i].y);
    }
    if (CurrentGroup(context) == 0 || CurrentGroupSize(context) < 0)
        SetGroupSize(context, std::max(xmax - xmin, ymax - ymin));
}

} // namespace output
