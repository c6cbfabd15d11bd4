// cgmdump: prints a binary CGM file as clear text, one element a line.
// Usage: cgmdump FILE.cgm
#include <cstdio>
#include <fstream>
#include <sstream>

#include "CgmDecoder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cgmdump FILE.cgm\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cgmdump: cannot open %s\n", argv[1]);
        return 1;
    }
    std::ostringstream data;
    data << in.rdbuf();
    std::string text, error;
    bool ok = rtgdecode::decodeToClearText(data.str(), text, error);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!ok) {
        std::fprintf(stderr, "cgmdump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
