// Extent.cpp: the map extent and the group size.
#include "Extent.h"

#include <algorithm>

namespace output {

void GrowExtent(MapContext* context, const Point2* points, int count)
{
    if (count <= 0) return;
    // Without a display entry the box restarts at the first point, so the initial zeros, or points
    // from an earlier call that led to no entry, do not stretch it.
    if (!context->displayHead) {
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

void GrowExtentByBox(MapContext* context, const Point2* points, int count)
{
    // Must precede the count check only in effect: both functions ignore an empty list, leaving
    // extent and group size untouched.
    GrowExtent(context, points, count);
    if (count <= 0) return;
    double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (int i = 1; i < count; ++i) {
        xmin = std::min(xmin, points[i].x);
        xmax = std::max(xmax, points[i].x);
        ymin = std::min(ymin, points[i].y);
        ymax = std::max(ymax, points[i].y);
    }
    // An open group keeps the size of its first element: points (0,0) and (30,10) give 30, and
    // later boxes leave it. A single point gives 0, which counts as set.
    if (context->group == 0 || context->groupSize < 0)
        context->groupSize = std::max(xmax - xmin, ymax - ymin);
}

} // namespace output
