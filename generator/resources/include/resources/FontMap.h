// FontMap.h: font map files and font lookup.
//
// A font map file maps a display rule's FONT key to a font inside a font
// resource file: lines "key resource-file font-name", "*" for any key; lines
// beginning with ";" or "#" are comments. A font map name ending in ".RSC"
// (any case, longer than 4 characters) names a resource file directly.
//
// The file is read in two ways: as a symbol font list (the keys that are
// decimal numbers, used to tell symbol fonts of text elements) and as a
// cross-reference (key to font). Each reading is loaded once per file name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "report/ReportLog.h"

namespace resources {

class Font;
class FontCache;

// True when `name` ends in ".RSC" (any letter case) and is longer than 4
// characters.
bool IsResourceFileName(const char* name);

// The symbol font lists of one run (kept in the run state).
class SymbolFontLists {
public:
    SymbolFontLists();
    ~SymbolFontLists();
    SymbolFontLists(const SymbolFontLists&) = delete;
    SymbolFontLists& operator=(const SymbolFontLists&) = delete;

    // 1 when the font map file `fontMapName` lists `fontNumber` as a symbol
    // font; 0 otherwise, and 0 at once for an empty name or a ".RSC" name.
    // A failure writes its text into `errorText` (the run's error text); a
    // failure or no match reports "Error checking font in fontmap file" with
    // the current `errorText` to the run's report log.
    int IsSymbolFont(int fontNumber, const char* fontMapName, std::string& errorText,
                     report::ReportLog& report);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The cross-references of one run (kept in the MapContext).
class FontMapCache {
public:
    FontMapCache();
    ~FontMapCache();
    FontMapCache(const FontMapCache&) = delete;
    FontMapCache& operator=(const FontMapCache&) = delete;

    // Resolves `fontKey` through `fontMapName` into *font (null when no
    // font), opened in the run's `fonts`. No key or no/empty name: 0 and no
    // font. A ".RSC" name: the font named `fontKey` in that file. Else the
    // first cross-reference entry whose key is `fontKey` or "*". Returns 1
    // when that font could not be opened or the font map file could not be
    // loaded (text in `message`); else 0.
    int LookupFont(FontCache& fonts, Font** font, const char* fontKey, const char* fontMapName, char* message,
                   std::size_t messageSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace resources
