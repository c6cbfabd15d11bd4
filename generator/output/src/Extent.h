// Extent.h: growing the map extent and the group size (private).
#pragma once

#include "MapContext.h"

namespace output {

// Widens the extent by `points`; while the display list is still empty the
// extent first restarts at the first point.
void GrowExtent(MapContext* context, const Point2* points, int count);

// Grows the extent by an element's box and records its size as the group
// size when no group is open or the open group has no size yet.
void GrowExtentByBox(MapContext* context, const Point2* points, int count);

} // namespace output
