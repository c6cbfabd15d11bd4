// PlxInsert.cpp: the inserters and PLXLoadEle / PLXLoadHot.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Extent.h"
#include "MapContext.h"

// The PLX functions are the library's interface, outside any namespace; the
// parts of the context they work on are gen_output's own.
using namespace output;

namespace {

bool Given(const char* text)
{
    return text && *text;
}

// Reads a decimal integer; a text without a number gives `fallback`.
long ReadInteger(const char* text, long fallback)
{
    if (!Given(text)) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? fallback : value;
}

int WeightFromText(const char* text)
{
    return static_cast<int>(std::clamp(ReadInteger(text, 0), 0L, 30L));
}

int LineTypeFromText(const char* text)
{
    static constexpr int kLineTypes[8] = {1, 3, 2, 2, 4, 2, 5, 4};
    const long style = ReadInteger(text, -1);
    return style >= 0 && style < 8 ? kLineTypes[style] : 1;
}

int ResolveColour(MapContext* context, std::uint8_t rgb[3], resources::ColorTable** table, const char* colour,
                  const char* colourTable)
{
    return resources::ResolveColor(context->colourTables, context->message, sizeof context->message, rgb,
                                   table, colour, colourTable);
}

// Resolves the symbology of one entry from the rule's texts.
int ResolveSymbology(MapContext* context, const EntryGeometry* geometry, EntrySymbology& s,
                     const char* weight, const char* style, const char* colour, const char* fillColour,
                     const char* colourTable, const char* fontKey, const char* fontMap, float angle,
                     double size, unsigned char glyphCode)
{
    switch (geometry->kind) {
    case GeometryKind::Polyline:
    case GeometryKind::Polygon:
    case GeometryKind::Ellipse:
        s.weight = WeightFromText(weight);
        s.lineType = LineTypeFromText(style);
        if (ResolveColour(context, s.colour, nullptr, colour, colourTable)) return 1;
        if (geometry->kind != GeometryKind::Polyline && Given(fillColour)) {
            if (ResolveColour(context, s.fillColour, nullptr, fillColour, colourTable)) return 1;
            s.filled = 1;
        }
        return 0;
    case GeometryKind::Symbol:
    case GeometryKind::Text:
        if (ResolveColour(context, s.colour, &s.colourTable, colour, colourTable)) return 1;
        if (context->fontMaps.LookupFont(context->fonts, &s.font, fontKey, fontMap, context->message,
                                         sizeof context->message))
            return 1;
        s.angle = angle;
        s.size = size;
        s.glyphCode = glyphCode;
        return 0;
    default:
        return 1;
    }
}

} // namespace

int PLXLoadEle(MapContext* context, EntryGeometry* geometry, const char* weight, int, const char* style, int,
               const char* colour, const char* fillColour, const char* colourTable, const char* fontKey,
               const char* fontMap, float angle, double size, unsigned char glyphCode, int overlay)
{
    DisplayEntry* entry = context->arena.New<DisplayEntry>();
    if (!entry) {
        SetMessage(context, "PLXLoadEle ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    if (ResolveSymbology(context, geometry, entry->symbology, weight, style, colour, fillColour, colourTable,
                         fontKey, fontMap, angle, size, glyphCode))
        return 1;
    entry->geometry = geometry;
    entry->group = context->group;
    entry->groupSize = context->groupSize;
    entry->sequence = context->displayCount++;
    entry->filled = Given(fillColour) ? 1 : 0;
    entry->overlay = overlay;
    if (context->displayTail)
        context->displayTail->next = entry;
    else
        context->displayHead = entry;
    context->displayTail = entry;
    return 0;
}

int PLXLoadHot(MapContext* context, EntryGeometry* geometry, const char* weight, int, const char* style, int,
               const char* colour, const char* fillColour, const char* colourTable, const char* fontKey,
               const char* fontMap, float angle, double size, unsigned char glyphCode, const char* url)
{
    // An empty URL is no URL: a clickable area that opens nothing is not kept.
    if (!Given(url)) return 0;
    HotspotEntry* entry = context->arena.New<HotspotEntry>();
    if (!entry) {
        SetMessage(context, "PLXLoadHot ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    if (ResolveSymbology(context, geometry, entry->symbology, weight, style, colour, fillColour, colourTable,
                         fontKey, fontMap, angle, size, glyphCode))
        return 1;
    entry->url = context->arena.CopyText(url);
    if (!entry->url) {
        SetMessage(context, "PLXLoadHot ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    entry->geometry = geometry;
    entry->group = context->group;
    entry->groupSize = context->groupSize;
    entry->sequence = context->hotspotCount++;
    if (context->hotspotTail)
        context->hotspotTail->next = entry;
    else
        context->hotspotHead = entry;
    context->hotspotTail = entry;
    return 0;
}

namespace {

// Polylines and polygons: geometry with the points copied without z.
EntryGeometry* PointGeometry(MapContext* context, GeometryKind kind, const PLXPoint* points, int count)
{
    EntryGeometry* g = context->arena.New<EntryGeometry>();
    if (!g) return nullptr;
    g->points = static_cast<Point2*>(context->arena.Allocate(sizeof(Point2) * count));
    if (!g->points) return nullptr;
    for (int i = 0; i < count; ++i) g->points[i] = {points[i].x, points[i].y};
    g->kind = kind;
    g->count = count;
    return g;
}

// How an entry is drawn or made clickable: what PLXLoadEle and PLXLoadHot
// take besides the geometry.
struct EntryLook {
    const char* weight = nullptr;
    const char* style = nullptr;
    const char* colour = nullptr;
    const char* fillColour = nullptr;
    const char* colourTable = nullptr;
    const char* fontKey = nullptr;
    const char* fontMap = nullptr;
    float angle = 0.0f;
    double size = 0.0;
    unsigned char glyphCode = 0;
};

// Adds the display entry of `g` when it is shown, then its hotspot entry
// when it is hot; the first failure ends it.
int LoadEntries(MapContext* context, EntryGeometry* g, unsigned char show, const EntryLook& look, int overlay,
                unsigned char hot, const EntryLook& hotLook, const char* url)
{
    if (show) {
        const int rc = PLXLoadEle(context, g, look.weight, 0, look.style, 0, look.colour, look.fillColour,
                                  look.colourTable, look.fontKey, look.fontMap, look.angle, look.size,
                                  look.glyphCode, overlay);
        if (rc) return rc;
    }
    if (hot)
        return PLXLoadHot(context, g, hotLook.weight, 0, hotLook.style, 0, hotLook.colour, hotLook.fillColour,
                          hotLook.colourTable, hotLook.fontKey, hotLook.fontMap, hotLook.angle, hotLook.size,
                          hotLook.glyphCode, url);
    return 0;
}

// Grows the map extent by the square of half side `r` about (x, y).
void GrowExtentAround(MapContext* context, double x, double y, double r)
{
    const Point2 box[2] = {{x - r, y - r}, {x + r, y + r}};
    GrowExtentByBox(context, box, 2);
}

int InsertPoints(MapContext* context, GeometryKind kind, const PLXPoint* points, int count,
                 unsigned char show, unsigned char hot, const char* weight, const char* style,
                 const char* colour, const char* fillColour, const char* colourTable, const char* url,
                 const char* hotWeight, const char* hotStyle, const char* hotColour,
                 const char* hotFillColour, const char* hotColourTable, int overlay)
{
    if (!show && !hot) return 0;
    if (count <= 0 || !points) return 1;
    EntryGeometry* g = PointGeometry(context, kind, points, count);
    if (!g) {
        SetMessage(context, "PLXInsertPolyline ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    GrowExtentByBox(context, g->points, count);
    return LoadEntries(context, g, show,
                       {.weight = weight,
                        .style = style,
                        .colour = colour,
                        .fillColour = fillColour,
                        .colourTable = colourTable},
                       overlay, hot,
                       {.weight = hotWeight,
                        .style = hotStyle,
                        .colour = hotColour,
                        .fillColour = hotFillColour,
                        .colourTable = hotColourTable},
                       url);
}

double Distance(const PLXPoint* a, const PLXPoint* b)
{
    return std::hypot(a->x - b->x, a->y - b->y);
}

int InsertSymbolEntry(MapContext* context, int byOrigin, const double* origin, unsigned char show,
                      unsigned char hot, float angle, unsigned char glyphCode, double size,
                      const char* fontKey, const char* fontMap, const char* colour, const char* colourTable,
                      const char* url, float hotAngle, unsigned char hotGlyphCode, double hotSize,
                      const char* hotFontKey, const char* hotFontMap, const char* hotColour,
                      const char* hotColourTable, int overlay)
{
    GrowExtentAround(context, origin[0], origin[1], std::max(size, hotSize));
    EntryGeometry* g = context->arena.New<EntryGeometry>();
    if (!g) {
        SetMessage(context, "PLXInsertSymbol ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    g->kind = GeometryKind::Symbol;
    g->origin = {origin[0], origin[1]};
    g->byOrigin = byOrigin;
    return LoadEntries(context, g, show,
                       {.colour = colour,
                        .colourTable = colourTable,
                        .fontKey = fontKey,
                        .fontMap = fontMap,
                        .angle = angle,
                        .size = size,
                        .glyphCode = glyphCode},
                       overlay, hot,
                       {.colour = hotColour,
                        .colourTable = hotColourTable,
                        .fontKey = hotFontKey,
                        .fontMap = hotFontMap,
                        .angle = hotAngle,
                        .size = hotSize,
                        .glyphCode = hotGlyphCode},
                       url);
}

} // namespace

int PLXInsertPolyline(MapContext* context, const PLXPoint* points, int count, unsigned char show,
                      unsigned char hot, const char* weight, int, const char* style, int, const char* colour,
                      const char* colourTable, const char* url, const char* hotWeight, int,
                      const char* hotStyle, int, const char* hotColour, const char* hotColourTable,
                      int overlay)
{
    return InsertPoints(context, GeometryKind::Polyline, points, count, show, hot, weight, style, colour,
                        nullptr, colourTable, url, hotWeight, hotStyle, hotColour, nullptr, hotColourTable,
                        overlay);
}

int PLXInsertPolygon(MapContext* context, const PLXPoint* points, int count, unsigned char show,
                     unsigned char hot, const char* weight, int, const char* style, int, const char* colour,
                     const char* fillColour, const char* colourTable, const char* url, const char* hotWeight,
                     int, const char* hotStyle, int, const char* hotColour, const char* hotFillColour,
                     const char* hotColourTable, int overlay)
{
    return InsertPoints(context, GeometryKind::Polygon, points, count, show, hot, weight, style, colour,
                        fillColour, colourTable, url, hotWeight, hotStyle, hotColour, hotFillColour,
                        hotColourTable, overlay);
}

int PLXInsertEllipse(MapContext* context, const PLXPoint* centre, const PLXPoint* firstEnd,
                     const PLXPoint* secondEnd, unsigned char show, unsigned char hot, const char* weight,
                     int, const char* style, int, const char* colour, const char* fillColour,
                     const char* colourTable, const char* url, const char* hotWeight, int,
                     const char* hotStyle, int, const char* hotColour, const char* hotFillColour,
                     const char* hotColourTable, int overlay)
{
    if (!show && !hot) return 0;
    GrowExtentAround(context, centre->x, centre->y,
                     std::max(Distance(centre, firstEnd), Distance(centre, secondEnd)));
    EntryGeometry* g = context->arena.New<EntryGeometry>();
    if (!g) {
        SetMessage(context, "PLXInsertEllipse ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    g->kind = GeometryKind::Ellipse;
    g->origin = {centre->x, centre->y};
    g->firstEnd = {firstEnd->x, firstEnd->y};
    g->secondEnd = {secondEnd->x, secondEnd->y};
    return LoadEntries(context, g, show,
                       {.weight = weight,
                        .style = style,
                        .colour = colour,
                        .fillColour = fillColour,
                        .colourTable = colourTable},
                       overlay, hot,
                       {.weight = hotWeight,
                        .style = hotStyle,
                        .colour = hotColour,
                        .fillColour = hotFillColour,
                        .colourTable = hotColourTable},
                       url);
}

int PLXInsertSymbol(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                    float angle, unsigned char glyphCode, double size, const char* fontKey,
                    const char* fontMap, const char* colour, const char* colourTable, const char* url,
                    float hotAngle, unsigned char hotGlyphCode, double hotSize, const char* hotFontKey,
                    const char* hotFontMap, const char* hotColour, const char* hotColourTable, int overlay)
{
    return InsertSymbolEntry(context, 0, origin, show, hot, angle, glyphCode, size, fontKey, fontMap, colour,
                             colourTable, url, hotAngle, hotGlyphCode, hotSize, hotFontKey, hotFontMap,
                             hotColour, hotColourTable, overlay);
}

int PLXInsertSymbolByOrigin(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                            float angle, unsigned char glyphCode, double size, const char* fontKey,
                            const char* fontMap, const char* colour, const char* colourTable, const char* url,
                            float hotAngle, unsigned char hotGlyphCode, double hotSize,
                            const char* hotFontKey, const char* hotFontMap, const char* hotColour,
                            const char* hotColourTable, int overlay)
{
    return InsertSymbolEntry(context, 1, origin, show, hot, angle, glyphCode, size, fontKey, fontMap, colour,
                             colourTable, url, hotAngle, hotGlyphCode, hotSize, hotFontKey, hotFontMap,
                             hotColour, hotColourTable, overlay);
}

int PLXInsertText(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                  const char* text, float angle, double size, const char* fontKey, const char* fontMap,
                  const char* colour, const char* colourTable, const char* url, float hotAngle,
                  double hotSize, const char* hotFontKey, const char* hotFontMap, const char* hotColour,
                  const char* hotColourTable, int overlay)
{
    if (!text) text = "";
    GrowExtentAround(context, origin[0], origin[1], static_cast<double>(std::strlen(text)) * size);
    EntryGeometry* g = context->arena.New<EntryGeometry>();
    char* copy = g ? context->arena.CopyText(text) : nullptr;
    if (!copy) {
        SetMessage(context, "PLXInsertText ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    g->kind = GeometryKind::Text;
    g->origin = {origin[0], origin[1]};
    g->text = copy;
    g->textLength = static_cast<int>(std::strlen(text));
    return LoadEntries(context, g, show,
                       {.colour = colour,
                        .colourTable = colourTable,
                        .fontKey = fontKey,
                        .fontMap = fontMap,
                        .angle = angle,
                        .size = size,
                        .glyphCode = '.'},
                       overlay, hot,
                       {.colour = hotColour,
                        .colourTable = hotColourTable,
                        .fontKey = hotFontKey,
                        .fontMap = hotFontMap,
                        .angle = hotAngle,
                        .size = hotSize,
                        .glyphCode = '.'},
                       url);
}
