// PlxInsert.cpp: the inserters and PLXLoadEle / PLXLoadHot.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "Extent.h"
#include "MapContext.h"
#include "output/ListSegment.h"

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
    resources::ColorTableCache* tables = &context->colourTables;
    if (context->segment) {
        // A segment reads the run's tables; loading one is the run's to do.
        tables = &context->segment->run->colourTables;
        if (!resources::ColorTableLoaded(*tables, colourTable)) throw NeedsSequentialPass{};
    }
    return resources::ResolveColor(*tables, context->message, sizeof context->message, rgb, table, colour,
                                   colourTable);
}

bool SameSymbology(const EntrySymbology& a, const EntrySymbology& b)
{
    return a.weight == b.weight && a.lineType == b.lineType && std::memcmp(a.colour, b.colour, 3) == 0 &&
           std::memcmp(a.fillColour, b.fillColour, 3) == 0 && a.filled == b.filled && a.font == b.font &&
           std::memcmp(&a.angle, &b.angle, sizeof a.angle) == 0 && a.glyphCode == b.glyphCode &&
           std::memcmp(&a.size, &b.size, sizeof a.size) == 0 && a.colourTable == b.colourTable;
}

// The number of `s` in the run's table: the last one again when it is the
// same, else a new one. -1 when memory is exhausted.
long Intern(MapContext* context, const EntrySymbology& s)
{
    std::vector<EntrySymbology>& table = context->symbologies;
    if (!table.empty() && SameSymbology(table.back(), s)) return static_cast<long>(table.size() - 1);
    // The number shares 31 bits with a display entry's picture flag.
    if (table.size() >= (std::size_t{1} << 31)) return -1;
    try {
        table.push_back(s);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<long>(table.size() - 1);
}

// Appends a text of a cache key: null and empty are the same (not given).
void AppendKeyText(std::string& key, const char* text)
{
    if (text) key.append(text);
    key.push_back('\0');
}

// Whether `key` is the one AppendKeyText makes of `kind` and `texts`,
// without making it.
bool KeyIs(const std::string& key, char kind, std::initializer_list<const char*> texts)
{
    const char* p = key.data();
    const char* const end = p + key.size();
    if (p == end || *p++ != kind) return false;
    for (const char* text : texts) {
        const std::size_t n = text ? std::strlen(text) : 0;
        if (static_cast<std::size_t>(end - p) < n + 1 || (n && std::memcmp(p, text, n) != 0) || p[n] != '\0')
            return false;
        p += n + 1;
    }
    return p == end;
}

// Resolves the symbology of lines, polygons and ellipses from the rule's
// texts, once for each different set of texts: a repeated set gives the
// same table (loaded once) and colours, so the first result stands for all.
long LineSymbology(MapContext* context, bool area, const char* weight, const char* style, const char* colour,
                   const char* fillColour, const char* colourTable)
{
    SymbologyCache& cache = context->symbologyCache;
    const char kind = area ? 'A' : 'L';
    for (int k = 0; k < SymbologyCache::kRecent; ++k)
        if (KeyIs(cache.recentKey[k], kind,
                  {weight, style, colour, area ? fillColour : nullptr, colourTable}))
            return cache.recentIndex[k];
    auto remember = [&cache](const std::string& key, std::uint32_t index) {
        cache.recentKey[cache.nextRecent] = key;
        cache.recentIndex[cache.nextRecent] = index;
        cache.nextRecent = (cache.nextRecent + 1) % SymbologyCache::kRecent;
    };
    try {
        std::string& key = cache.key;
        key.clear();
        key.push_back(kind);
        AppendKeyText(key, weight);
        AppendKeyText(key, style);
        AppendKeyText(key, colour);
        AppendKeyText(key, area ? fillColour : nullptr);
        AppendKeyText(key, colourTable);
        if (auto it = cache.known.find(key); it != cache.known.end()) {
            remember(key, it->second);
            return it->second;
        }
        EntrySymbology s;
        s.weight = WeightFromText(weight);
        s.lineType = LineTypeFromText(style);
        if (ResolveColour(context, s.colour, nullptr, colour, colourTable)) return -2;
        if (area && Given(fillColour)) {
            if (ResolveColour(context, s.fillColour, nullptr, fillColour, colourTable)) return -2;
            s.filled = 1;
        }
        const long index = Intern(context, s);
        if (index < 0) return -1;
        cache.known.emplace(key, static_cast<std::uint32_t>(index));
        remember(key, static_cast<std::uint32_t>(index));
        return index;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// The number of the entry's symbology resolved from the rule's texts: -1
// when memory is exhausted, -2 when a text is refused (message set).
long ResolveSymbology(MapContext* context, const EntryGeometry* geometry, const char* weight,
                      const char* style, const char* colour, const char* fillColour, const char* colourTable,
                      const char* fontKey, const char* fontMap, float angle, double size,
                      unsigned char glyphCode)
{
    switch (KindOf(geometry)) {
    case GeometryKind::Polyline:
        return LineSymbology(context, false, weight, style, colour, fillColour, colourTable);
    case GeometryKind::Polygon:
    case GeometryKind::Ellipse:
        return LineSymbology(context, true, weight, style, colour, fillColour, colourTable);
    case GeometryKind::Symbol:
    case GeometryKind::Text: {
        // Fonts are opened by the run's list alone.
        if (context->segment) throw NeedsSequentialPass{};
        EntrySymbology s;
        if (ResolveColour(context, s.colour, &s.colourTable, colour, colourTable)) return -2;
        if (context->fontMaps.LookupFont(context->fonts, &s.font, fontKey, fontMap, context->message,
                                         sizeof context->message))
            return -2;
        s.angle = angle;
        s.size = size;
        s.glyphCode = glyphCode;
        return Intern(context, s);
    }
    default:
        return -2;
    }
}

// The head of `url` in the table of heads (0: none) and the length of it
// that the head covers. A URL that begins with one of the last few heads
// takes it; else the part it shares with the URL before it becomes a new
// head when that is long enough to pay. -1 when memory is exhausted.
constexpr std::size_t kMinUrlHead = 12;
constexpr std::size_t kRecentUrlHeads = 4;

std::size_t CommonLength(const char* a, std::size_t aLength, const char* b)
{
    std::size_t n = 0;
    while (n < aLength && a[n] == b[n]) ++n; // b ends in a terminator
    return n;
}

long UrlHeadOf(MapContext* context, const char* url, std::size_t length, std::size_t* covered)
{
    std::vector<UrlHead>& heads = context->urlHeads;
    const std::size_t count = heads.size();
    for (std::size_t k = 0; k < std::min(count, kRecentUrlHeads); ++k) {
        const UrlHead& head = heads[count - 1 - k];
        if (head.length <= length && std::memcmp(url, head.text, head.length) == 0) {
            *covered = head.length;
            return static_cast<long>(count - k);
        }
    }
    *covered = 0;
    const std::size_t previous = context->hotspots.Count();
    if (previous == 0) return 0;
    // The URL before: its head, then its tail.
    const HotspotEntry& last = context->hotspots[previous - 1];
    std::size_t shared = 0;
    if (last.urlHead != 0) {
        const UrlHead& head = heads[last.urlHead - 1];
        shared = CommonLength(url, std::min(length, head.length), head.text);
        if (shared == head.length) shared += CommonLength(url + shared, length - shared, last.urlTail);
    } else {
        shared = CommonLength(url, length, last.urlTail);
    }
    if (shared < kMinUrlHead || count >= UINT32_MAX) return 0;
    char* text = context->arena.CopyText(url, shared);
    if (!text) return -1;
    try {
        heads.push_back({text, shared});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    *covered = shared;
    return static_cast<long>(heads.size());
}

// The inserted geometry takes the group it is inserted in.
void StampGroup(MapContext* context, EntryGeometry* geometry)
{
    // Display and hotspot entries of one insertion share the geometry.
    const bool stamped = geometry->group != 0;
    geometry->group = CurrentGroup(context);
    geometry->groupSize = CurrentGroupSize(context);
    if (!stamped && geometry->group != 0 && context->segment) context->segment->grouped.push_back(geometry);
}

} // namespace

int PLXLoadEle(MapContext* context, EntryGeometry* geometry, const char* weight, int, const char* style, int,
               const char* colour, const char* fillColour, const char* colourTable, const char* fontKey,
               const char* fontMap, float angle, double size, unsigned char glyphCode, int overlay)
{
    DisplayEntry* entry = context->displays.Next(*context->entryArena);
    if (!entry) {
        SetMessage(context, "PLXLoadEle ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    const long symbology = ResolveSymbology(context, geometry, weight, style, colour, fillColour, colourTable,
                                            fontKey, fontMap, angle, size, glyphCode);
    if (symbology == -1) {
        SetMessage(context, "PLXLoadEle ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    if (symbology < 0) return 1;
    StampGroup(context, geometry);
    // Stored whole: setting the bit fields one by one would read the new
    // entry first, and a read of a page not touched yet maps the zero page,
    // which the write after it must replace (a TLB flush on every thread).
    DisplayEntry made;
    made.geometry = geometry;
    made.symbology = static_cast<std::uint32_t>(symbology);
    made.fillPicture = Given(fillColour) ? 1 : 0;
    made.overlay = overlay;
    *entry = made;
    context->displays.Commit();
    return 0;
}

namespace {

// How a hotspot entry's symbology is found: resolved from the rule's texts,
// or a number already resolved from the very same texts.
struct HotSymbology {
    const char* weight;
    const char* style;
    const char* colour;
    const char* fillColour;
    const char* colourTable;
    const char* fontKey;
    const char* fontMap;
    float angle;
    double size;
    unsigned char glyphCode;
    long resolved; // -1: resolve from the texts
};

int LoadHot(MapContext* context, EntryGeometry* geometry, const HotSymbology& look, const char* url)
{
    // An empty URL is no URL: a clickable area that opens nothing is not kept.
    if (!Given(url)) return 0;
    HotspotEntry* entry = context->hotspots.Next(*context->entryArena);
    if (!entry) {
        SetMessage(context, "PLXLoadHot ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    const long symbology = look.resolved >= 0
                               ? look.resolved
                               : ResolveSymbology(context, geometry, look.weight, look.style, look.colour,
                                                  look.fillColour, look.colourTable, look.fontKey,
                                                  look.fontMap, look.angle, look.size, look.glyphCode);
    if (symbology == -1) {
        SetMessage(context, "PLXLoadHot ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    if (symbology < 0) return 1;
    const std::size_t length = std::strlen(url);
    std::size_t covered = 0;
    const long head = UrlHeadOf(context, url, length, &covered);
    const char* tail = head < 0 ? nullptr : context->arena.CopyText(url + covered, length - covered);
    if (!tail) {
        SetMessage(context, "PLXLoadHot ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    StampGroup(context, geometry);
    entry->geometry = geometry;
    entry->urlTail = tail;
    entry->symbology = static_cast<std::uint32_t>(symbology);
    entry->urlHead = static_cast<std::uint32_t>(head);
    context->hotspots.Commit();
    return 0;
}

} // namespace

int PLXLoadHot(MapContext* context, EntryGeometry* geometry, const char* weight, int, const char* style, int,
               const char* colour, const char* fillColour, const char* colourTable, const char* fontKey,
               const char* fontMap, float angle, double size, unsigned char glyphCode, const char* url)
{
    return LoadHot(
        context, geometry,
        {weight, style, colour, fillColour, colourTable, fontKey, fontMap, angle, size, glyphCode, -1}, url);
}

namespace {

// A geometry header with `data` bytes after it, or null.
EntryGeometry* NewGeometry(MapContext* context, GeometryKind kind, std::size_t data)
{
    void* p = context->arena.Allocate(sizeof(EntryGeometry) + data, alignof(EntryGeometry));
    if (!p) return nullptr;
    auto* g = new (p) EntryGeometry();
    g->kind = static_cast<std::uint8_t>(kind);
    return g;
}

// Whether `v` is a whole number of design units that converts back to
// exactly `v`; the number is left in `units`.
bool AsDesignUnits(double v, double designUnits, std::int32_t* units)
{
    // Rounded to the nearest whole number; the check below makes it exact.
    const double t = v * designUnits;
    if (!(t > INT32_MIN + 1.0 && t < INT32_MAX - 1.0)) return false;
    const auto k = static_cast<std::int32_t>(t < 0 ? t - 0.5 : t + 0.5);
    const double back = k / designUnits;
    if (std::memcmp(&back, &v, sizeof v) != 0) return false; // also keeps -0.0 apart
    *units = k;
    return true;
}

// Polylines and polygons: the points without z, as whole design units when
// each coordinate is one (half the memory), else as doubles.
EntryGeometry* PointGeometry(MapContext* context, GeometryKind kind, const PLXPoint* points, int count)
{
    constexpr int kStack = 128; // a line string's vertices, and more
    std::int32_t stack[2 * kStack];
    bool units = context->designUnits > 0 && count <= kStack;
    for (int i = 0; units && i < count; ++i)
        units = AsDesignUnits(points[i].x, context->designUnits, &stack[2 * i]) &&
                AsDesignUnits(points[i].y, context->designUnits, &stack[2 * i + 1]);
    const std::size_t n = static_cast<std::size_t>(count);
    EntryGeometry* g = NewGeometry(context, kind, units ? n * 2 * sizeof(std::int32_t) : n * sizeof(Point2));
    if (!g) return nullptr;
    void* data = g + 1;
    if (units) {
        std::memcpy(data, stack, n * 2 * sizeof(std::int32_t));
    } else {
        auto* out = static_cast<Point2*>(data);
        for (std::size_t i = 0; i < n; ++i) out[i] = {points[i].x, points[i].y};
    }
    g->count = count;
    g->unitPoints = units ? 1 : 0;
    return g;
}

// Whether design units of `designUnits` per master unit keep every whole
// number k of design units in [kMinExactUnit, kMaxExactUnit] on the round
// trip PointGeometry makes: m = k / designUnits is then zero or a normal
// double, so m * designUnits lies within 2^31 * 2^-51 (under 10^-6) of k
// and rounds to k, and k / designUnits gives m again, bit for bit. Values
// nearer the ends of the 32-bit range may fail the range check there.
constexpr std::int32_t kMinExactUnit = INT32_MIN + 2;
constexpr std::int32_t kMaxExactUnit = INT32_MAX - 2;

bool UnitsRoundTrip(double designUnits)
{
    return designUnits >= 0x1p-900 && designUnits <= 0x1p900; // false for NaN
}

bool IsExactUnit(std::int32_t v)
{
    return v >= kMinExactUnit && v <= kMaxExactUnit;
}

// Polylines and polygons given in whole design units: the points as they
// are, when PointGeometry would have kept each of them so, with the box of
// the points in master units in `box` (the extent and group size depend on
// nothing else). Null when they must take the master-unit path, or when
// there is no memory (`*noMemory` set).
EntryGeometry* UnitGeometry(MapContext* context, GeometryKind kind, const PLXUnitPoint* points, int count,
                            Point2 box[2], bool* noMemory)
{
    *noMemory = false;
    constexpr int kStack = 128; // as PointGeometry: more points are kept as doubles
    if (count > kStack || !UnitsRoundTrip(context->designUnits)) return nullptr;
    std::int32_t xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
    for (int i = 0; i < count; ++i) {
        if (!IsExactUnit(points[i].x) || !IsExactUnit(points[i].y)) return nullptr;
        xmin = std::min(xmin, points[i].x);
        xmax = std::max(xmax, points[i].x);
        ymin = std::min(ymin, points[i].y);
        ymax = std::max(ymax, points[i].y);
    }
    const std::size_t n = static_cast<std::size_t>(count);
    EntryGeometry* g = NewGeometry(context, kind, n * 2 * sizeof(std::int32_t));
    if (!g) {
        *noMemory = true;
        return nullptr;
    }
    auto* out = static_cast<std::int32_t*>(static_cast<void*>(g + 1));
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = points[i].x;
        out[2 * i + 1] = points[i].y;
    }
    g->count = count;
    g->unitPoints = 1;
    // Dividing by a positive number keeps the order, so the smallest and
    // largest master-unit values are those of the smallest and largest units.
    const double d = context->designUnits;
    box[0] = {xmin / d, ymin / d};
    box[1] = {xmax / d, ymax / d};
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

// Whether the symbology of `g` is resolved from the line texts alone
// (weight, style, colour, fill colour, colour table) and nothing else.
bool FromLineTexts(const EntryGeometry* g)
{
    const GeometryKind kind = KindOf(g);
    return kind == GeometryKind::Polyline || kind == GeometryKind::Polygon || kind == GeometryKind::Ellipse;
}

// Whether both looks hand over the very same line texts (the same storage,
// which nothing changes between the two entries): the hotspot then takes
// the number the display entry was given for them, which a lookup of its
// own would find again.
bool SameLineTexts(const EntryLook& a, const EntryLook& b)
{
    return a.weight == b.weight && a.style == b.style && a.colour == b.colour &&
           a.fillColour == b.fillColour && a.colourTable == b.colourTable;
}

// Adds the display entry of `g` when it is shown, then its hotspot entry
// when it is hot; the first failure ends it.
int LoadEntries(MapContext* context, EntryGeometry* g, unsigned char show, const EntryLook& look, int overlay,
                unsigned char hot, const EntryLook& hotLook, const char* url)
{
    long drawn = -1; // the display entry's symbology, when the hotspot's is the same
    if (show) {
        const int rc = PLXLoadEle(context, g, look.weight, 0, look.style, 0, look.colour, look.fillColour,
                                  look.colourTable, look.fontKey, look.fontMap, look.angle, look.size,
                                  look.glyphCode, overlay);
        if (rc) return rc;
        if (FromLineTexts(g) && SameLineTexts(look, hotLook))
            drawn = context->displays[context->displays.Count() - 1].symbology;
    }
    if (hot)
        return LoadHot(context, g,
                       {hotLook.weight, hotLook.style, hotLook.colour, hotLook.fillColour,
                        hotLook.colourTable, hotLook.fontKey, hotLook.fontMap, hotLook.angle, hotLook.size,
                        hotLook.glyphCode, drawn},
                       url);
    return 0;
}

// Grows the map extent by the square of half side `r` about (x, y).
void GrowExtentAround(MapContext* context, double x, double y, double r)
{
    const Point2 box[2] = {{x - r, y - r}, {x + r, y + r}};
    GrowExtentByBox(context, box, 2);
}

// What a polyline or polygon insertion takes besides its points.
struct PointInsertion {
    unsigned char show;
    unsigned char hot;
    EntryLook look;
    EntryLook hotLook;
    const char* url;
    int overlay;
};

PointInsertion PointLooks(unsigned char show, unsigned char hot, const char* weight, const char* style,
                          const char* colour, const char* fillColour, const char* colourTable,
                          const char* url, const char* hotWeight, const char* hotStyle, const char* hotColour,
                          const char* hotFillColour, const char* hotColourTable, int overlay)
{
    return {show,
            hot,
            {.weight = weight,
             .style = style,
             .colour = colour,
             .fillColour = fillColour,
             .colourTable = colourTable},
            {.weight = hotWeight,
             .style = hotStyle,
             .colour = hotColour,
             .fillColour = hotFillColour,
             .colourTable = hotColourTable},
            url,
            overlay};
}

int NoGeometryMemory(MapContext* context)
{
    SetMessage(context, "PLXInsertPolyline ERROR adding element to translation list");
    return PLX_ERR_NO_MEMORY;
}

// Records `g`, grows the extent by `points` (the element's points or its
// box) and adds the entries.
template <class Point>
int LoadPointEntries(MapContext* context, EntryGeometry* g, const Point* points, int count,
                     const PointInsertion& in)
{
    GrowExtentByBox(context, points, count);
    return LoadEntries(context, g, in.show, in.look, in.overlay, in.hot, in.hotLook, in.url);
}

int InsertPoints(MapContext* context, GeometryKind kind, const PLXPoint* points, int count,
                 const PointInsertion& in)
{
    if (!in.show && !in.hot) return 0;
    if (count <= 0 || !points) return 1;
    EntryGeometry* g = PointGeometry(context, kind, points, count);
    if (!g) return NoGeometryMemory(context);
    return LoadPointEntries(context, g, points, count, in);
}

int InsertUnitPoints(MapContext* context, GeometryKind kind, const PLXUnitPoint* points, int count,
                     const PointInsertion& in)
{
    if (!in.show && !in.hot) return 0;
    if (count <= 0 || !points || !(context->designUnits > 0)) return 1;
    Point2 box[2];
    bool noMemory = false;
    if (EntryGeometry* g = UnitGeometry(context, kind, points, count, box, &noMemory))
        return LoadPointEntries(context, g, box, 2, in);
    if (noMemory) return NoGeometryMemory(context);
    // Points that may not survive the round trip: in master units, as
    // any other caller would give them.
    std::unique_ptr<PLXPoint[]> master(new (std::nothrow) PLXPoint[static_cast<std::size_t>(count)]);
    if (!master) return NoGeometryMemory(context);
    const double d = context->designUnits;
    for (int i = 0; i < count; ++i) master[i] = {points[i].x / d, points[i].y / d, 0.0};
    return InsertPoints(context, kind, master.get(), count, in);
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
    EntryGeometry* g = NewGeometry(context, GeometryKind::Symbol, sizeof(Point2));
    if (!g) {
        SetMessage(context, "PLXInsertSymbol ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    *static_cast<Point2*>(static_cast<void*>(g + 1)) = {origin[0], origin[1]};
    g->byOrigin = static_cast<std::uint8_t>(byOrigin);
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
    return InsertPoints(context, GeometryKind::Polyline, points, count,
                        PointLooks(show, hot, weight, style, colour, nullptr, colourTable, url, hotWeight,
                                   hotStyle, hotColour, nullptr, hotColourTable, overlay));
}

int PLXInsertPolygon(MapContext* context, const PLXPoint* points, int count, unsigned char show,
                     unsigned char hot, const char* weight, int, const char* style, int, const char* colour,
                     const char* fillColour, const char* colourTable, const char* url, const char* hotWeight,
                     int, const char* hotStyle, int, const char* hotColour, const char* hotFillColour,
                     const char* hotColourTable, int overlay)
{
    return InsertPoints(context, GeometryKind::Polygon, points, count,
                        PointLooks(show, hot, weight, style, colour, fillColour, colourTable, url, hotWeight,
                                   hotStyle, hotColour, hotFillColour, hotColourTable, overlay));
}

int PLXInsertPolylineUnits(MapContext* context, const PLXUnitPoint* points, int count, unsigned char show,
                           unsigned char hot, const char* weight, int, const char* style, int,
                           const char* colour, const char* colourTable, const char* url,
                           const char* hotWeight, int, const char* hotStyle, int, const char* hotColour,
                           const char* hotColourTable, int overlay)
{
    return InsertUnitPoints(context, GeometryKind::Polyline, points, count,
                            PointLooks(show, hot, weight, style, colour, nullptr, colourTable, url, hotWeight,
                                       hotStyle, hotColour, nullptr, hotColourTable, overlay));
}

int PLXInsertPolygonUnits(MapContext* context, const PLXUnitPoint* points, int count, unsigned char show,
                          unsigned char hot, const char* weight, int, const char* style, int,
                          const char* colour, const char* fillColour, const char* colourTable,
                          const char* url, const char* hotWeight, int, const char* hotStyle, int,
                          const char* hotColour, const char* hotFillColour, const char* hotColourTable,
                          int overlay)
{
    return InsertUnitPoints(context, GeometryKind::Polygon, points, count,
                            PointLooks(show, hot, weight, style, colour, fillColour, colourTable, url,
                                       hotWeight, hotStyle, hotColour, hotFillColour, hotColourTable,
                                       overlay));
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
    EntryGeometry* g = NewGeometry(context, GeometryKind::Ellipse, 3 * sizeof(Point2));
    if (!g) {
        SetMessage(context, "PLXInsertEllipse ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    auto* placed = static_cast<Point2*>(static_cast<void*>(g + 1));
    placed[0] = {centre->x, centre->y};
    placed[1] = {firstEnd->x, firstEnd->y};
    placed[2] = {secondEnd->x, secondEnd->y};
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
    const std::size_t length = std::strlen(text);
    EntryGeometry* g =
        length < INT32_MAX ? NewGeometry(context, GeometryKind::Text, sizeof(Point2) + length + 1) : nullptr;
    if (!g) {
        SetMessage(context, "PLXInsertText ERROR adding element to translation list");
        return PLX_ERR_NO_MEMORY;
    }
    auto* placed = static_cast<Point2*>(static_cast<void*>(g + 1));
    placed[0] = {origin[0], origin[1]};
    std::memcpy(placed + 1, text, length + 1);
    g->count = static_cast<std::int32_t>(length);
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
