// The picture's font list mapped to installed fonts through fontconfig, with
// the metrics text layout needs: unhinted advances and the ascent, descent
// and capital height, so every writer places glyphs at the same spots.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace viewer {

struct Font {
    std::string family;  // the installed family, "DejaVu Sans"
    std::string generic; // "sans-serif", "serif" or "monospace", for writers that name fonts
    std::string file;
    int faceIndex = 0;
    double ascent = 0.8, descent = 0.2, capHeight = 0.7; // in ems
    void* face = nullptr; // the FreeType face (FT_Face), owned by the FontLibrary

    unsigned glyphIndex(std::uint32_t codepoint) const;
    double advance(unsigned glyph) const; // in ems

private:
    friend class FontLibrary;
    mutable std::map<unsigned, double> advances_;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The names of the picture's FONT LIST, font 1 first.
    void setFontList(const std::vector<std::string>& names);
    // The installed font for CGM font index `index` (from 1); an index
    // outside the list takes font 1, and an empty list a sans-serif font.
    // Null only when fontconfig finds no font at all.
    const Font* font(int index);

    // How a font-list name is looked up: the family asked of fontconfig
    // first, and the generic family taken when it has no such font
    // ("novagraf/LEROY_NF/monospaced" asks for LEROY_NF, else monospace).
    struct Request {
        std::string family, generic;
    };
    static Request requestFor(const std::string& name);

private:
    const Font* resolve(const Request& request);

    std::vector<std::string> names_;
    std::map<std::string, std::unique_ptr<Font>> byRequest_;
    std::map<int, const Font*> byIndex_;
    void* library_ = nullptr; // FT_Library
};

} // namespace viewer
