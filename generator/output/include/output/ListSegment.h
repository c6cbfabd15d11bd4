// List segments: parts of a run's translation list made on other threads.
//
// A large design file is translated on several threads, each taking a run
// of its elements into a segment of its own; the segments are then appended
// to the run's list in file order, and the list is the one a single thread
// would have made. A segment reads the run's loaded colour tables and never
// changes the run; an insertion that would need more (a colour table or a
// font not loaded yet, a text) throws NeedsSequentialPass, and the caller
// translates that element on the run's own list instead.
#pragma once

#include <cstddef>

#include "output/Plx.h"

namespace output {

// Thrown by an insertion into a segment that needs state only the run's
// own list may change.
struct NeedsSequentialPass {};

// A new, empty segment of `run`'s list, or null when memory is exhausted or
// the run's list has a memory limit (which only the run's own list keeps).
// Released with PLXTerminate. While segments are being made, the run's list
// must not change.
MapContext* CreateSegment(MapContext* run);

// Whether `context` is a segment.
bool IsSegment(const MapContext* context);

// Where a segment stood before an element, to take the element back out
// when its translation throws.
struct SegmentMark {
    std::size_t displays = 0;
    std::size_t hotspots = 0;
    std::size_t grouped = 0;
    long group = 0;
    long groupCounter = 0;
    double groupSize = -1.0;
    unsigned char groupState = 0;
};
SegmentMark MarkSegment(const MapContext* segment);
void RewindSegment(MapContext* segment, const SegmentMark& mark);

// Appends the segment's entries to the run's list, as inserting the same
// elements into the run's list would have left it; the segment is left
// empty. 0 when appended; 1 when the segment started from state the run's
// list does not have now (a group left open, another message: its elements
// must be translated again on the run's list), nothing appended;
// PLX_ERR_NO_MEMORY when memory is exhausted.
int AppendSegment(MapContext* run, MapContext* segment);

} // namespace output
