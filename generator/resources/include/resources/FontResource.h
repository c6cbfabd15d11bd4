// FontResource.h: reading fonts and glyphs from font resource (.rsc) files.
//
// A font resource file is a container of typed, numbered resources. Its
// 'ftNM' resource 1 lists the fonts; each font has an 'ftHD' header, an
// 'ftCH' character table, 'ftVO' vector offsets and 'ftVC' glyph vectors, all
// with the font's id. A FontCache, one per run, opens each font once per
// (file, font name) and decodes each glyph once per code; both stay cached
// until the cache is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace resources {

// The resource types of a font resource file.
inline constexpr std::uint32_t kTypeFontNames = 0x66744E4D;     // 'ftNM'
inline constexpr std::uint32_t kTypeFontHeader = 0x66744844;    // 'ftHD'
inline constexpr std::uint32_t kTypeCharTable = 0x66744348;     // 'ftCH'
inline constexpr std::uint32_t kTypeVectorOffsets = 0x6674564F; // 'ftVO'
inline constexpr std::uint32_t kTypeGlyphVectors = 0x66745643;  // 'ftVC'

struct GlyphPoint {
    std::int16_t x;
    std::int16_t y;
};

enum GlyphStrokeKind : std::uint8_t {
    kStrokeOpenLine = 1,
    kStrokeFilledPolygon = 2,
};

struct GlyphStroke {
    std::uint8_t kind = 0;   // GlyphStrokeKind; other values are skipped when drawn
    std::uint8_t colour = 0; // 0 = the symbol's colour, else a colour-table entry + 1
    std::vector<GlyphPoint> points;
};

struct Glyph {
    std::vector<GlyphStroke> strokes; // in file order
    // Box of every stroke point; (32767, 32767, -32768, -32768) when no strokes.
    int xmin = 32767;
    int ymin = 32767;
    int xmax = -32768;
    int ymax = -32768;
    int height = 0; // font height H from the header
};

class Font; // opaque; owned by its FontCache

// Diagnostics: how many times a resource file was actually opened, and how
// many are open now (a cache holds at most 20 open).
struct FontResourceStats {
    long filesOpened = 0;
    int filesOpenNow = 0;
    long poolReloads = 0; // times a pool was emptied to make room
};

// The fonts of one run, with the two pools their tables and glyph vectors
// are read into and the resource files they are read from. Fonts and
// glyphs handed out stay valid until the cache is destroyed.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font `fontName` of resource file `path`, opened on first use and
    // then taken from the cache. Null on failure (see LastError), memory that
    // runs out included: nothing here throws.
    Font* OpenFont(const char* path, const char* fontName);

    // The glyph for `code` (a byte value; 128..255 as the signed char gives
    // it), decoded on first use. A code the font lacks takes the default
    // character, except the space (32), which fails. Null on failure.
    const Glyph* GetGlyph(Font* font, int code);

    // The last error text of OpenFont (empty when none).
    const char* LastError() const;

    FontResourceStats Stats() const;

private:
    Font* OpenFontOrThrow(const char* path, const char* fontName);
    const Glyph* GetGlyphOrThrow(Font* font, int code);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace resources
