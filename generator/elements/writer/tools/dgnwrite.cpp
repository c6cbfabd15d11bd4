// dgnwrite: writes a DGN design file (or a session-marker file) from a text
// description. Usage: dgnwrite [--list] DESCRIPTION OUTPUT
// DESCRIPTION "-" reads standard input. --list prints one line per element
// written: byte offset, type, level, words to follow, and "component" for
// components of complex elements.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "dgnwrite/DesignFileWriter.h"

namespace {

int Usage()
{
    std::cerr << "usage: dgnwrite [--list] DESCRIPTION OUTPUT\n"
                 "  DESCRIPTION  text description (docs/dgnwrite.md), - for standard input\n"
                 "  OUTPUT       design file or marker file to create\n"
                 "  --list       print offset, type, level and words of every element written\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool list = false;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list")
            list = true;
        else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (input.empty())
            input = arg;
        else if (output.empty())
            output = arg;
        else
            return Usage();
    }
    if (input.empty() || output.empty()) return Usage();

    std::stringstream text;
    if (input == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::cerr << "dgnwrite: cannot open " << input << "\n";
            return 1;
        }
        text << file.rdbuf();
    }

    std::string error;
    std::vector<dgnwrite::WrittenElement> listing;
    if (dgnwrite::WriteFileFromDescription(text.str(), output, error, list ? &listing : nullptr) != 0) {
        std::cerr << "dgnwrite: " << (input == "-" ? std::string("<stdin>") : input) << ": " << error << "\n";
        return 1;
    }
    for (const auto& e : listing)
        std::printf("%zu %d %d %d%s\n", e.offset, e.type, e.level, e.words, e.component ? " component" : "");
    return 0;
}
