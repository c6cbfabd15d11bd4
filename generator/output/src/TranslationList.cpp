// Copies of the translation list's entries.

#include "output/TranslationList.h"

#include "MapContext.h"

namespace output {

namespace {

ListedPoint Listed(const Point2& point)
{
    return {point.x, point.y};
}

template <class Entry>
ListedEntry Listed(const Entry& entry)
{
    ListedEntry listed;
    const EntryGeometry& g = *entry.geometry;
    listed.kind = g.kind;
    for (int i = 0; i < g.count; ++i) listed.points.push_back(Listed(g.points[i]));
    listed.origin = Listed(g.origin);
    listed.byOrigin = g.byOrigin != 0;
    if (g.text) listed.text.assign(g.text, static_cast<std::size_t>(g.textLength));
    listed.firstEnd = Listed(g.firstEnd);
    listed.secondEnd = Listed(g.secondEnd);
    listed.geometry = entry.geometry;

    const EntrySymbology& s = entry.symbology;
    listed.weight = s.weight;
    listed.lineType = s.lineType;
    std::copy(std::begin(s.colour), std::end(s.colour), listed.colour.begin());
    std::copy(std::begin(s.fillColour), std::end(s.fillColour), listed.fillColour.begin());
    listed.filled = s.filled != 0;
    listed.font = s.font;
    listed.angle = s.angle;
    listed.glyphCode = s.glyphCode;
    listed.size = s.size;
    listed.colourTable = s.colourTable;

    listed.group = entry.group;
    listed.groupSize = entry.groupSize;
    listed.sequence = entry.sequence;
    return listed;
}

} // namespace

std::vector<ListedEntry> DisplayEntries(MapContext* context)
{
    std::vector<ListedEntry> entries;
    for (const DisplayEntry* e = context->displayHead; e; e = e->next) {
        entries.push_back(Listed(*e));
        entries.back().overlay = e->overlay;
        entries.back().fillPicture = e->filled != 0;
    }
    return entries;
}

std::vector<ListedEntry> HotspotEntries(MapContext* context)
{
    std::vector<ListedEntry> entries;
    for (const HotspotEntry* e = context->hotspotHead; e; e = e->next) {
        entries.push_back(Listed(*e));
        if (e->url) entries.back().url = e->url;
    }
    return entries;
}

long OpenGroup(MapContext* context)
{
    return context->group;
}

ListedDecoration Decoration(MapContext* context)
{
    return {context->branding, context->siteAddress};
}

std::size_t MemoryInUse(MapContext* context)
{
    return context->arena.BytesInUse();
}

void SetMemoryLimit(MapContext* context, long long bytes)
{
    context->arena.SetLimit(bytes);
}

} // namespace output
