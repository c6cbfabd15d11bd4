// A copy of what the translation list of a context holds, entry by entry,
// in insertion order: for tests, diagnostics and tools that check what the
// design-file pass inserted. Reading it changes nothing in the context.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "output/Plx.h"

namespace resources {
class Font;
class ColorTable;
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
    long sequence = 0;
    int overlay = 0;          // display entries
    bool fillPicture = false; // display entries: drawn in the overlay's fill picture
    std::string url;          // hotspot entries
};

std::vector<ListedEntry> DisplayEntries(MapContext* context);
std::vector<ListedEntry> HotspotEntries(MapContext* context);

// The group being filled (0 when none is open).
long OpenGroup(MapContext* context);

} // namespace output
