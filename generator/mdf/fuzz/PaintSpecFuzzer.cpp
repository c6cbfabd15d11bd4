// libFuzzer target: paint specification files of any bytes, read in both
// forms as plenweb reads -p and -P files, and each line handed to both line
// readers as -k and -K hand them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mdf/PaintSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string path = std::string(temporary && *temporary ? temporary : "/tmp") +
                             "/plenvia-paintspec-fuzz-" + std::to_string(getpid()) + ".txt";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    mdf::PaintSpecTable table;
    mdf::ReadPaintSpecFile(path, mdf::PaintSpecForm::Plain, table);
    mdf::ReadPaintSpecFile(path, mdf::PaintSpecForm::Talven, table);
    std::remove(path.c_str());

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        mdf::ReadPlainPaintSpecLine(table, text.substr(start, end - start));
        mdf::ReadTalvenPaintSpecLine(table, text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
