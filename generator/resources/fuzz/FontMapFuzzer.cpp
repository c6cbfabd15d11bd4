// libFuzzer target: font map files of any bytes, read both ways (the symbol
// font list and the cross-reference) and followed to the fonts they name.
// "@" in the input stands for a valid font resource file written once at
// start (fonts SYM and TXT), so that lookups reach real fonts; other paths
// are taken as they are. samples/project/fonts/fontmap.txt with its
// resource path replaced by "@" is a good first corpus entry.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/ReportLog.h"
#include "resources/FontMap.h"
#include "resources/FontResource.h"
#include "resources/RscWriter.h"

namespace {

std::string folder;
std::string resourceFile;

std::string WriteResourceFile()
{
    resources::RscFont sym;
    sym.name = "SYM";
    sym.id = 3;
    sym.defaultCode = 'A';
    sym.ascent = 80;
    sym.descent = 20;
    sym.glyphs.push_back({'A', {{resources::kStrokeOpenLine, 0, {{0, 0}, {50, 50}}}}});
    sym.glyphs.push_back({'B', {{resources::kStrokeFilledPolygon, 2, {{0, 0}, {9, 0}, {9, 9}}}}});
    resources::RscFont txt = sym;
    txt.name = "TXT";
    txt.id = 4;
    const std::string path = folder + "/f.rsc";
    std::string error;
    if (!resources::WriteFontResourceFile(path.c_str(), {sym, txt}, &error)) {
        std::fprintf(stderr, "FontMapFuzzer: %s\n", error.c_str());
        std::abort();
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/plenvia-fontmap-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    resourceFile = WriteResourceFile();
    std::atexit([] {
        std::remove(resourceFile.c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '@')
            text += resourceFile;
        else
            text += char(data[i]);
    }
    const std::string map = folder + "/map-" + std::to_string(getpid()) + ".txt";
    if (std::FILE* f = std::fopen(map.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    } else {
        return 0;
    }

    report::ReportLog report; // no report file: lines are dropped
    resources::SymbolFontLists symbols;
    std::string errorText;
    for (int number : {0, 12, 100, -1, 2147483647})
        symbols.IsSymbolFont(number, map.c_str(), errorText, report);

    resources::FontMapCache maps;
    resources::FontCache fonts;
    char message[256];
    for (const char* key : {"SYMBOLS", "100", "SYM", "*", "x", ""}) {
        resources::Font* font = nullptr;
        maps.LookupFont(fonts, &font, key, map.c_str(), message, sizeof message);
        if (font)
            for (int code : {0, 32, 65, 66, 200}) fonts.GetGlyph(font, code);
    }
    std::remove(map.c_str());
    return 0;
}
