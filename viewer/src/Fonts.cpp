// Font lookup through fontconfig and metrics through FreeType, unhinted and
// in font units, so that layout does not depend on the output's resolution.
#include "viewer/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace viewer {

// Glyph 0 is FreeType's answer for a character the font lacks, so without an open face every
// character counts as missing.
unsigned Font::glyphIndex(std::uint32_t codepoint) const
{
    return face ? FT_Get_Char_Index(static_cast<FT_Face>(face), codepoint) : 0;
}

// Gives the advance as a fraction of the em: 1229 units in a 2048-unit font come out as about 0.6.
// Results are kept per glyph in advances_, and so is the 0.5 that stands in when there is no face
// or the glyph fails to load.
double Font::advance(unsigned glyph) const
{
    const auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    double em = 0.5;
    auto* f = static_cast<FT_Face>(face);
    // FT_LOAD_NO_SCALE leaves the advance in font units, so no pixel size has to be set first. The
    // test of units_per_EM guards the division below.
    if (f && FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 && f->units_per_EM > 0)
        em = static_cast<double>(f->glyph->advance.x) / f->units_per_EM;
    advances_.emplace(glyph, em);
    return em;
}

FontLibrary::FontLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FontLibrary::~FontLibrary()
{
    // Faces go before the library: FT_Done_FreeType also frees faces still open, so FT_Done_Face
    // after it would touch freed memory.
    for (auto& [key, font] : byRequest_)
        if (font->face) FT_Done_Face(static_cast<FT_Face>(font->face));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void FontLibrary::setFontList(const std::vector<std::string>& names)
{
    names_ = names;
    // byIndex_ depends on the list just replaced. byRequest_ is keyed by family and generic name,
    // so its fonts, and pointers handed out earlier, stay valid.
    byIndex_.clear();
}

FontLibrary::Request FontLibrary::requestFor(const std::string& name)
{
    // Names are paths of a font's family and variants: "novagraf/JOE_BLOW",
    // "novagraf/JOE_BLOW/monospaced". The first part names the foundry.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find_first_of("/\\", start);
        // For the last part slash is npos; the count is then far too large and substr stops at the
        // end of the name.
        parts.push_back(name.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    Request request;
    // The whole name is searched, "mono" first. "sans-serif" also holds "serif", so "sans" rules
    // that match out. "novagraf/JOE_BLOW/monospaced" ends as family JOE_BLOW with generic
    // monospace.
    request.generic =
        lower.find("mono") != std::string::npos ? "monospace"
        : (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos) ||
                lower.find("roman") != std::string::npos || lower.find("times") != std::string::npos
            ? "serif"
            : "sans-serif";
    const std::size_t familyPart = parts.size() > 1 ? 1 : 0;
    request.family = parts[familyPart];
    return request;
}

namespace {

// What fontconfig gives for `family`: file, face index and family name.
bool match(const std::string& family, std::string& file, int& index, std::string& matched)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig needs both substitutions above before it matches. It returns the nearest font
    // even when the family is a different one, which is why resolve compares the matched name with
    // the one it asked for.
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return false;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    bool found = FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch;
    // The string belongs to the pattern, so it is copied before the pattern is destroyed.
    if (found) file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch)
        matched = reinterpret_cast<const char*>(name);
    FcPatternDestroy(font);
    return found;
}

} // namespace

const Font* FontLibrary::resolve(const Request& request)
{
    const std::string key = request.family + "\n" + request.generic;
    const auto known = byRequest_.find(key);
    if (known != byRequest_.end()) return known->second.get();

    auto font = std::make_unique<Font>();
    font->generic = request.generic;
    std::string file, family;
    int index = 0;
    // The font itself when it is installed; otherwise the generic family.
    if (!match(request.family, file, index, family) ||
        strcasecmp(family.c_str(), request.family.c_str()) != 0)
        if (!match(request.generic, file, index, family)) return nullptr;
    font->family = family;
    font->file = file;
    font->faceIndex = index;
    FT_Face face = nullptr;
    // When the face does not open, the Font is still stored and returned, with its names but no
    // face; glyphIndex and advance then use their fallbacks.
    if (library_ && FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), index, &face) == 0) {
        font->face = face;
        const double em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        font->ascent = face->ascender / em;
        // FreeType counts the descender as negative below the baseline; the sign is turned, so
        // -512 of 2048 units gives a descent of 0.25.
        font->descent = -face->descender / em;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // The OS/2 table has a cap height from version 2 on; otherwise the height of the letter H
        // is measured.
        if (os2 && os2->version >= 2 && os2->sCapHeight > 0)
            font->capHeight = os2->sCapHeight / em;
        else if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            font->capHeight = face->glyph->metrics.height / em;
        if (!(font->capHeight > 0.1)) font->capHeight = 0.7;
    }
    // Taken before the move empties `font`; the object itself stays where it is on the heap.
    const Font* result = font.get();
    byRequest_.emplace(key, std::move(font));
    return result;
}

// Indices count from 1: with three names, 2 picks the second, while 0 or 9 falls back to the
// first. A null result is remembered too, until setFontList clears it.
const Font* FontLibrary::font(int index)
{
    const auto known = byIndex_.find(index);
    if (known != byIndex_.end()) return known->second;
    const Font* font = nullptr;
    if (names_.empty())
        font = resolve({"sans-serif", "sans-serif"});
    else
        font = resolve(
            requestFor(names_[(index >= 1 && index <= static_cast<int>(names_.size())) ? index - 1 : 0]));
    byIndex_.emplace(index, font);
    return font;
}

} // namespace viewer
