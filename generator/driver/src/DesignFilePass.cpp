// Design-file pass, first stage: the file checks only. The file is opened
// and its first element must be the design file control block (type 9);
// problems are reported and the file skipped. Reading and translating the
// elements is not done here yet, and the report says so for every file.

#include "driver/DesignFilePass.h"

#include <cstdint>
#include <cstdio>

namespace driver {

namespace {

constexpr int kControlBlockType = 9;

}  // namespace

int RunDesignFilePass(const std::string& path, RunOptions& options)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        options.Report("Cannot open input file, file skipped", path);
        return 0;
    }
    std::uint8_t header[4] = {};
    const bool complete = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!complete || (header[1] & 0x7f) != kControlBlockType) {
        options.Report("Invalid VTF file (NO TYPE 9), file skipped", path);
        return 0;
    }
    options.Report("Elements not read (element reading not available in this build), file skipped", path);
    return 0;
}

}  // namespace driver
