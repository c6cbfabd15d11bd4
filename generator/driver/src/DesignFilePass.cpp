// Design-file pass, first stage: the selection for the entry's data source
// and the file checks. The file is opened and its first element must be the
// design file control block (type 9); problems are reported and the file
// skipped. Reading and translating the elements is not done here yet, and
// the report says so for every file.

#include "driver/DesignFilePass.h"

#include <cstdint>
#include <cstdio>

#include "mdf/Selection.h"

namespace driver {

namespace {

constexpr int kControlBlockType = 9;

// The clip rectangle in master units, or all zero without one. Before any
// UORs per master unit are known (no -u, first file) the rectangle is
// taken in design units.
void SelectionWindow(const RunOptions& options, mdf::WindowCorner& low, mdf::WindowCorner& high)
{
    low = high = {};
    if (!options.clipFlag)
        return;
    const double uors = options.uorsPerMaster > 0 ? options.uorsPerMaster : 1.0;
    low = {options.clip.xLow / uors, options.clip.yLow / uors};
    high = {options.clip.xHigh / uors, options.clip.yHigh / uors};
}

void CheckDesignFile(const std::string& path, RunOptions& options)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        options.Report("Cannot open input file, file skipped", path);
        return;
    }
    std::uint8_t header[4] = {};
    const bool complete = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!complete || (header[1] & 0x7f) != kControlBlockType) {
        options.Report("Invalid VTF file (NO TYPE 9), file skipped", path);
        return;
    }
    options.Report("Elements not read (element reading not available in this build), file skipped", path);
}

}  // namespace

int RunDesignFilePass(const std::string& path, RunOptions& options)
{
    if (options.mapDefinition && options.currentEntry != nullptr) {
        mdf::WindowCorner low, high;
        SelectionWindow(options, low, high);
        options.currentSelection =
            mdf::SelectForSource(*options.mapDefinition, options.currentEntry->sourceName, low, high);
        if (!options.currentSelection)
            return 1;   // the loader's log names the source
    }
    CheckDesignFile(path, options);
    if (options.currentSelection)
        mdf::ReleaseSelection(*options.mapDefinition, std::move(options.currentSelection));
    return 0;
}

}  // namespace driver
