// libFuzzer target: font resource files and colour-table files of any bytes
// must be read without crashing. Each input is written to a file, opened in
// a font cache of its own and asked for a few glyphs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/ColorTable.h"
#include "resources/FontResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/plenvia-font-fuzz-" +
                             std::to_string(getpid()) + ".rsc";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const char* names[] = {"F", "SYM", ""};
    resources::FontCache fonts;
    for (const char* name : names)
        if (resources::Font* font = fonts.OpenFont(path.c_str(), name))
            for (int code : {0, 32, 65, 127, 200, 255}) fonts.GetGlyph(font, code);
    std::uint8_t entries[256][3];
    char message[256];
    resources::LoadColorTableFile(path.c_str(), entries, message, sizeof message);
    std::remove(path.c_str());
    return 0;
}
