// rscwrite: builds a font resource file from a text description of glyphs.
// Usage: rscwrite DESCRIPTION.txt OUTPUT.rsc (see docs/fonts.md).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/RscWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rscwrite DESCRIPTION OUTPUT.rsc\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "rscwrite: cannot open %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<resources::RscFont> fonts;
    std::string error;
    if (!resources::ParseFontDescription(text.str(), &fonts, &error)) {
        std::fprintf(stderr, "rscwrite: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!resources::WriteFontResourceFile(argv[2], fonts, &error)) {
        std::fprintf(stderr, "rscwrite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
