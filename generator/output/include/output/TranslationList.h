// A copy of what a context holds: the translation list entry by entry, in
// insertion order, the open group and the map's decoration; and the memory
// the list takes. For tests, diagnostics and tools that check what the
// design-file pass inserted; reading changes nothing in the context.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/Plx.h"

namespace resources {
class Font;
struct ColorTable;
} // namespace resources

namespace output {

enum class GeometryKind : int {
    Polyline = 1,
    Polygon = 2,
    Symbol = 3,
    Text = 5,
    Ellipse = 7,
};

struct ListedPoint {
    double x = 0.0;
    double y = 0.0;
};

struct ListedEntry {
    // Geometry, master units.
    GeometryKind kind = GeometryKind::Polyline;
    std::vector<ListedPoint> points; // polyline, polygon
    ListedPoint origin;              // symbol and text; the centre of an ellipse
    bool byOrigin = false;           // symbol: the glyph's own origin is placed there
    std::string text;                // text
    ListedPoint firstEnd, secondEnd; // ellipse: ends of the two conjugate diameters
    const void* geometry = nullptr;  // the record; one insertion's display and hotspot entries share it

    // Resolved symbology.
    int weight = 0;
    int lineType = 1;
    std::array<std::uint8_t, 3> colour{};
    std::array<std::uint8_t, 3> fillColour{};
    bool filled = false;
    const resources::Font* font = nullptr; // symbol and text
    float angle = 0;
    std::uint8_t glyphCode = 0;
    double size = 0;
    const resources::ColorTable* colourTable = nullptr;

    long group = 0; // 0: not in a group (complex elements and session markers are groups)
    double groupSize = -1.0;
    long sequence = 0;
    int overlay = 0;          // display entries
    bool fillPicture = false; // display entries: drawn in the overlay's fill picture
    std::string url;          // hotspot entries
};

std::vector<ListedEntry> DisplayEntries(MapContext* context);
std::vector<ListedEntry> HotspotEntries(MapContext* context);

// The group being filled (0 when none is open).
long OpenGroup(MapContext* context);

// What the frame and background pictures will carry.
struct ListedDecoration {
    std::string branding;
    std::string siteAddress;
};
ListedDecoration Decoration(MapContext* context);

// Bytes of translation-list memory handed out so far; and a limit past which
// further insertions fail as when memory runs out (negative: no limit).
std::size_t MemoryInUse(MapContext* context);
void SetMemoryLimit(MapContext* context, long long bytes);

} // namespace output
