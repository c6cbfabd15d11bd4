// Copies of the translation list's entries.

#include "output/TranslationList.h"

#include "MapContext.h"

namespace output {

namespace {

// Turns the context's display and hotspot entries into ListedEntry values, one for each entry in
// the order ForEach visits them. Both lists go through the same copy, which reads the geometry by
// its kind and finds the symbology by index; each list then adds its own fields, such as the
// overlay or the URL. The remaining functions hand single values to and from the context.
ListedPoint Listed(const Point2& point)
{
    return {point.x, point.y};
}

ListedEntry Listed(const MapContext* context, const EntryGeometry* g, std::uint32_t symbology)
{
    ListedEntry listed;
    listed.kind = KindOf(g);
    switch (listed.kind) {
    case GeometryKind::Polyline:
    case GeometryKind::Polygon:
        for (int i = 0; i < g->count; ++i) listed.points.push_back(Listed(PointAt(context, g, i)));
        break;
    case GeometryKind::Symbol:
        listed.origin = Listed(PlacedPoints(g)[0]);
        listed.byOrigin = g->byOrigin != 0;
        break;
    case GeometryKind::Text:
        listed.origin = Listed(PlacedPoints(g)[0]);
        // For a text, count is the number of characters; for polylines and polygons it is the
        // number of points.
        listed.text.assign(TextOf(g), static_cast<std::size_t>(g->count));
        break;
    case GeometryKind::Ellipse:
        listed.origin = Listed(PlacedPoints(g)[0]);
        listed.firstEnd = Listed(PlacedPoints(g)[1]);
        listed.secondEnd = Listed(PlacedPoints(g)[2]);
        break;
    }
    // Kept as a pointer, not copied, so it is usable only while the entry's geometry exists.
    listed.geometry = g;

    const EntrySymbology& s = context->symbologies[symbology];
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

    listed.group = g->group;
    listed.groupSize = g->groupSize;
    return listed;
}

} // namespace

std::vector<ListedEntry> DisplayEntries(MapContext* context)
{
    std::vector<ListedEntry> entries;
    context->displays.ForEach([&](const DisplayEntry& e) {
        entries.push_back(Listed(context, e.geometry, e.symbology));
        // Taken after the push, so the first entry gets 0.
        entries.back().sequence = static_cast<long>(entries.size() - 1);
        entries.back().overlay = e.overlay;
        entries.back().fillPicture = e.fillPicture != 0;
    });
    return entries;
}

std::vector<ListedEntry> HotspotEntries(MapContext* context)
{
    std::vector<ListedEntry> entries;
    context->hotspots.ForEach([&](const HotspotEntry& e) {
        entries.push_back(Listed(context, e.geometry, e.symbology));
        entries.back().sequence = static_cast<long>(entries.size() - 1);
        // Heads are numbered from 1, and 0 stands for no head: urlHead 3 reads urlHeads[2], and
        // the tail is appended to it.
        if (e.urlHead != 0) entries.back().url = context->urlHeads[e.urlHead - 1].text;
        entries.back().url += e.urlTail;
    });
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
