// What the composition draws, for the writers to render: filled and stroked
// paths, glyph runs, and the hotspots with their hit shapes. Everything is in
// page coordinates (see Geometry.h); colours are red, green, blue in 0..1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/Geometry.h"

namespace viewer {

struct Font;

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct FillStyle {
    Rgb colour;
    bool evenOdd = true; // CGM fills by the parity rule
};

struct StrokeStyle {
    Rgb colour;
    double width = 0;           // page units; 0 is the thinnest line the device draws
    std::vector<double> dashes; // on, off, ... in page units; empty for a solid line
};

struct Glyph {
    std::uint32_t codepoint = 0; // Unicode
    unsigned index = 0;          // the font's glyph index
    double x = 0, y = 0;         // text space; y is the baseline
};

// A line of text: glyphs placed in text space (x along the baseline, y
// downwards, font units scaled to `size`), and the map from text space to
// the page. `text` is the UTF-8 text of the glyphs.
struct TextRun {
    const Font* font = nullptr;
    double size = 0;
    Affine toPage;
    std::vector<Glyph> glyphs;
    std::string text;
    Rgb colour;
};

// A clickable area. An area shape counts with its inside and its drawn edge;
// a line shape with its drawn width, or the writer's minimum hit width when
// that is wider.
struct HitShape {
    Path path;
    bool area = false;
    double width = 0; // drawn width in page units (edge or line)
};

struct Hotspot {
    std::string id;  // the structure identifier, "H3"
    std::string url; // as the picture holds it (Windows-1252 bytes)
};

struct MapLayout {
    double width = 0, height = 0; // page units
    Rgb background{1, 1, 1};
    double millimetresPerUnit = 0; // SCALE MODE metric; 0 when abstract
};

enum class PictureKind { Background, Overlay, Frame, Hotspot };

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void beginMap(const MapLayout& layout) = 0;
    virtual void beginPicture(const std::string& name, PictureKind kind) = 0;
    virtual void endPicture() = 0;
    virtual void drawPath(const Path& path, const FillStyle* fill, const StrokeStyle* stroke) = 0;
    virtual void drawText(const TextRun& run) = 0;
    // The hotspots, in the picture's order: the first is the topmost, the
    // one that takes a click where hotspots overlap. `window` is the map
    // area inside the frame; nothing outside it is clickable.
    virtual void beginHotspots(const Rect& window) = 0;
    virtual void hotspot(const Hotspot& hotspot, const std::vector<HitShape>& shapes) = 0;
    virtual void endHotspots() = 0;
    // Finishes the output; false with `error` set when it cannot be written.
    virtual bool endMap(std::string& error) = 0;
};

} // namespace viewer
