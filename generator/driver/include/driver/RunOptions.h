// RunOptions: the options and the state of one plenweb run, filled by the
// option parser and read and extended by every later step (the design-file
// pass, the element translation, the report log).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mdf/MapDefinition.h"
#include "mdf/PaintSpec.h"
#include "mdf/ReportLog.h"
#include "mdf/Selection.h"

// The output-side run state (translation list, extent, scale, colours),
// created by PLXInitialize and released by PLXTerminate.
struct MapContext;

namespace driver {

// Longest text of the run's fixed-size fields (paths and names of 120
// characters, source names of 40, both NUL-terminated). Longer option
// arguments and source names are refused, never cut.
inline constexpr std::size_t kPathFieldMax = 119;
inline constexpr std::size_t kSourceNameMax = 39;

// CGM encodings.
inline constexpr int kBinaryCgm = 2;
inline constexpr int kClearTextCgm = 3;

// One design file to read.
struct FileListEntry {
    std::string sourceName;    // may be empty; at most kSourceNameMax characters
    std::string path;          // any length
    std::int32_t column3 = -1; // segment number
    std::int32_t column4 = -1; // "%sid%" in hotspot URLs
    std::int32_t column5 = -1; // "%gid%" in hotspot URLs
};

// Clip rectangle in design-file units (UORs).
struct ClipRectangle {
    double xLow = 0.0;
    double yLow = 0.0;
    double xHigh = 0.0;
    double yHigh = 0.0;
};

struct RunOptions {
    MapContext* context = nullptr;     // PLXInitialize
    std::string outputFile;            // -o; empty = no picture
    int cgmEncoding = kBinaryCgm;      // -a sets clear text
    std::string colorTableFile;        // -C, else the MDF's seed file
    std::string paintSpecFile;         // -p
    std::string talvenPaintSpecFile;   // -P
    std::string markerFile;            // -M
    std::FILE* markerStream = nullptr; // opened read-only binary
    std::string mdfFile;               // -m; empty = no MDF
    std::unique_ptr<mdf::MapDefinition> mapDefinition;
    char outputType = 0;                                              // -t; stored, read by nothing
    std::array<std::string, 4> backgroundColor{"255", "0", "0", "0"}; // only the first is used
    int clipFlag = 0;                                                 // 1 once -c was seen
    ClipRectangle clip;                                               // -c
    std::vector<FileListEntry> fileList;                              // -f, -i
    FileListEntry* currentEntry = nullptr;                            // during the design-file pass
    std::unique_ptr<mdf::SourceSelection> currentSelection;           // during the design-file pass
    mdf::PaintSpecTable paintSpecs;                                   // -k, -K, -p, -P
    std::string errorText;                                            // printed after "Translation failed: "
    mdf::ReportStreamSlot reportStream = nullptr;                     // shared by both report writers
    std::string reportFile;                                           // -r; empty = no report
    std::int8_t detailLevel = 2;                                      // -d
    std::string entityMarkerListFile;                                 // -l
    std::FILE* entityMarkerStream = nullptr;                          // opened on first write, "wt"
    std::string featureMarkerListFile;                                // -L
    std::FILE* featureMarkerStream = nullptr;                         // opened on first write, "wt"
    std::int32_t uorsPerMaster = 0;                                   // -u; 0 = from the first design file
    std::string brandText;                                            // PLXGetBrand
    std::string siteAddress;                                          // -N

    RunOptions() = default;
    RunOptions(const RunOptions&) = delete;
    RunOptions& operator=(const RunOptions&) = delete;
    // Closes the streams the run still holds open.
    ~RunOptions();

    // Driver lines of the report log.
    void Report(std::string_view message, std::string_view text);
    void ReportElement(std::string_view message, std::string_view path, long byteOffset);
};

} // namespace driver
