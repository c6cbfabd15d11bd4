// RscWriter.h: builds font resource (.rsc) files from glyph descriptions.
//
// The reader side (FontResource.h) has no other source of files on this
// platform; tests, the sample data and the rscwrite command build their fonts
// here. The text description format is documented in docs/fonts.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/FontResource.h"

namespace resources {

struct RscStroke {
    std::uint8_t kind = kStrokeOpenLine;
    std::uint8_t colour = 0;
    std::vector<GlyphPoint> points;
};

struct RscGlyph {
    std::uint16_t code = 0;
    std::vector<RscStroke> strokes;
};

struct RscFont {
    std::string name;
    std::uint32_t id = 1;
    std::uint16_t defaultCode = 0;
    std::int16_t ascent = 0;      // the two header metrics whose sum is the font
    std::int16_t descent = 0;     // height H
    std::vector<RscGlyph> glyphs; // any order; written sorted by code
};

// Where one resource of a written file lies.
struct RscPlacement {
    std::uint32_t type = 0; // 'ftNM', 'ftHD', 'ftCH', 'ftVO' or 'ftVC'
    std::uint32_t id = 0;
    std::uint32_t offset = 0; // of its first byte in the file
    std::uint32_t size = 0;
};

// The bytes of a resource file holding `fonts`. Each font's character table
// ends with an entry of code 0xFFFF without strokes. `placements`, when
// given, receives where each resource was put (for tests that damage one).
std::vector<unsigned char> BuildFontResource(const std::vector<RscFont>& fonts,
                                             std::vector<RscPlacement>* placements = nullptr);

// Writes BuildFontResource(fonts) to `path`; false with `error` on failure.
bool WriteFontResourceFile(const char* path, const std::vector<RscFont>& fonts, std::string* error);

// Parses the text description (docs/fonts.md); false with `error` naming the
// line on a syntax error.
bool ParseFontDescription(const std::string& text, std::vector<RscFont>* fonts, std::string* error);

} // namespace resources
