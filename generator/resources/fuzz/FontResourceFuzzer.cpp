// libFuzzer target: font resource files and colour-table files of any bytes
// must be read without crashing. Each input is written to a file of its own
// (fonts are cached by path), opened and asked for a few glyphs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/ColorTable.h"
#include "resources/FontResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static long run = 0;
    const std::string path =
        "/tmp/plenvia-font-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(run++) + ".rsc";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const char* names[] = {"F", "SYM", ""};
    for (const char* name : names)
        if (resources::Font* font = resources::OpenFont(path.c_str(), name))
            for (int code : {0, 32, 65, 127, 200, 255}) resources::GetGlyph(font, code);
    std::uint8_t entries[256][3];
    char message[256];
    resources::LoadColorTableFile(path.c_str(), entries, message, sizeof message);
    std::remove(path.c_str());
    return 0;
}
