// ListSegment.cpp: translation-list segments made on worker threads and
// appended to the run's list in order.
#include "output/ListSegment.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "MapContext.h"

namespace output {

MapContext* CreateSegment(MapContext* run)
{
    if (run->arena.Limited()) return nullptr;
    auto* segment = new (std::nothrow) MapContext;
    if (!segment) return nullptr;
    segment->segment.reset(new (std::nothrow) SegmentState);
    if (!segment->segment) {
        delete segment;
        return nullptr;
    }
    SegmentState& state = *segment->segment;
    state.run = run;
    segment->entryArena = &state.entryArena;
    // Released once appended, on the pass's thread, while the thread that
    // filled it goes on: its blocks go back to the system at once.
    state.entryArena.UseSystemBlocks();
    segment->designUnits = run->designUnits;
    std::memcpy(segment->message, run->message, sizeof segment->message);
    std::memcpy(state.startMessage, run->message, sizeof state.startMessage);
    return segment;
}

bool IsSegment(const MapContext* context)
{
    return context && context->segment;
}

SegmentMark MarkSegment(const MapContext* segment)
{
    SegmentMark mark;
    mark.displays = segment->displays.Count();
    mark.hotspots = segment->hotspots.Count();
    mark.grouped = segment->segment->grouped.size();
    mark.group = segment->group;
    mark.groupCounter = segment->groupCounter;
    mark.groupSize = segment->groupSize;
    mark.groupState = segment->segment->groupState;
    return mark;
}

void RewindSegment(MapContext* segment, const SegmentMark& mark)
{
    // What else the element left (symbologies, URL heads, points in the
    // extent) is the same again when the element is translated again.
    segment->displays.Truncate(mark.displays);
    segment->hotspots.Truncate(mark.hotspots);
    segment->segment->grouped.resize(mark.grouped);
    segment->group = mark.group;
    segment->groupCounter = mark.groupCounter;
    segment->groupSize = mark.groupSize;
    segment->segment->groupState = mark.groupState;
}

namespace {

// Whether the segment's elements give in the run's list what they gave in
// the segment: what the segment read of the state it started from is what
// the run has now.
bool StartsWhereTheRunIs(const MapContext* run, const MapContext* segment)
{
    const SegmentState& state = *segment->segment;
    if ((state.groupState & kGroupRead) && run->group != 0) return false;
    if ((state.groupState & kGroupSizeRead) && run->groupSize != -1.0) return false;
    if (state.startMessageRead && std::strcmp(run->message, state.startMessage) != 0) return false;
    return true;
}

void MergeExtent(MapContext* run, const MapContext* segment)
{
    const SegmentState& state = *segment->segment;
    if (!state.anyPoints) return;
    if (run->displays.Count() == 0) {
        // The run's extent would have started again as the segment's did.
        run->xmin = segment->xmin;
        run->ymin = segment->ymin;
        run->xmax = segment->xmax;
        run->ymax = segment->ymax;
        run->extentSet = segment->extentSet;
        return;
    }
    run->xmin = std::min(run->xmin, state.allXmin);
    run->ymin = std::min(run->ymin, state.allYmin);
    run->xmax = std::max(run->xmax, state.allXmax);
    run->ymax = std::max(run->ymax, state.allYmax);
}

} // namespace

int AppendSegment(MapContext* run, MapContext* segment)
{
    SegmentState& state = *segment->segment;
    if (!StartsWhereTheRunIs(run, segment)) return 1;
    const std::size_t symbologyBase = run->symbologies.size();
    const std::size_t headBase = run->urlHeads.size();
    // Symbology numbers share 31 bits with a display entry's picture flag.
    if (symbologyBase + segment->symbologies.size() >= (std::size_t{1} << 31) ||
        headBase + segment->urlHeads.size() >= UINT32_MAX)
        return PLX_ERR_NO_MEMORY;
    try {
        run->symbologies.insert(run->symbologies.end(), segment->symbologies.begin(),
                                segment->symbologies.end());
        run->urlHeads.insert(run->urlHeads.end(), segment->urlHeads.begin(), segment->urlHeads.end());
    } catch (const std::bad_alloc&) {
        run->symbologies.resize(symbologyBase);
        run->urlHeads.resize(headBase);
        return PLX_ERR_NO_MEMORY;
    }
    MergeExtent(run, segment);

    // The segment's groups come after the run's.
    const long groupBase = run->groupCounter;
    for (EntryGeometry* geometry : state.grouped) geometry->group += groupBase;
    run->groupCounter += segment->groupCounter;
    if (state.groupState & kGroupWritten) run->group = segment->group == 0 ? 0 : segment->group + groupBase;
    if (state.groupState & kGroupSizeWritten) run->groupSize = segment->groupSize;
    std::memcpy(run->message, segment->message, sizeof run->message);

    bool complete = true;
    segment->displays.ForEach([&](const DisplayEntry& e) {
        DisplayEntry* to = complete ? run->displays.Next(*run->entryArena) : nullptr;
        if (!to) {
            complete = false;
            return;
        }
        *to = e;
        to->symbology = static_cast<std::uint32_t>(e.symbology + symbologyBase);
        run->displays.Commit();
    });
    segment->hotspots.ForEach([&](const HotspotEntry& e) {
        HotspotEntry* to = complete ? run->hotspots.Next(*run->entryArena) : nullptr;
        if (!to) {
            complete = false;
            return;
        }
        *to = e;
        to->symbology = static_cast<std::uint32_t>(e.symbology + symbologyBase);
        if (e.urlHead != 0) to->urlHead = static_cast<std::uint32_t>(e.urlHead + headBase);
        run->hotspots.Commit();
    });
    // The geometry and texts stay where they are, now the run's.
    run->arena.Adopt(segment->arena);
    segment->displays.Truncate(0);
    segment->hotspots.Truncate(0);
    state.grouped.clear();
    return complete ? 0 : PLX_ERR_NO_MEMORY;
}

} // namespace output
