// RunOptions: the options and the state of one plenweb run, filled by the
// option parser and read and extended by every later step (the design-file
// pass, the element translation, the report log). Everything a run holds
// lives here and is released with it, so that a process can run plenweb
// again and again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FileHandle.h"
#include "driver/FileList.h"
#include "driver/MarkerLists.h"
#include "elements/ElementTranslation.h"
#include "mdf/MapDefinition.h"
#include "mdf/PaintSpec.h"
#include "output/Plx.h"
#include "report/ReportLog.h"
#include "resources/FontMap.h"

namespace driver {

// Longest text of the run's fixed-size fields (paths and names of 120
// characters, NUL-terminated). Longer option arguments are refused, never
// cut.
inline constexpr std::size_t kPathFieldMax = 119;

// CGM encodings.
inline constexpr int kBinaryCgm = PLX_ENCODING_BINARY;
inline constexpr int kClearTextCgm = PLX_ENCODING_CLEAR_TEXT;

// Clip rectangle in design-file units (UORs).
struct ClipRectangle {
    double xLow = 0.0;
    double yLow = 0.0;
    double xHigh = 0.0;
    double yHigh = 0.0;
};

// Releases the output-side state with PLXTerminate.
struct MapContextRelease {
    void operator()(MapContext* context) const { PLXTerminate(context); }
};
using MapContextHandle = std::unique_ptr<MapContext, MapContextRelease>;

struct RunOptions {
    std::string outputFile;                                           // -o; empty = no picture
    int cgmEncoding = kBinaryCgm;                                     // -a sets clear text
    std::string colorTableFile;                                       // -C, else the MDF's seed file
    std::string paintSpecFile;                                        // -p
    std::string talvenPaintSpecFile;                                  // -P
    std::string markerFile;                                           // -M
    std::string mdfFile;                                              // -m; empty = no MDF
    char outputType = 0;                                              // -t; stored, read by nothing
    std::array<std::string, 4> backgroundColor{"255", "0", "0", "0"}; // only the first is used
    bool clip = false;                                                // -c was seen
    ClipRectangle clipRectangle;                                      // -c
    std::vector<FileListEntry> fileList;                              // -f, -i
    std::vector<std::string> fileListFiles;                           // -f, the lists read
    mdf::PaintSpecTable paintSpecs;                                   // -k, -K, -p, -P
    std::string errorText;                                            // printed after "Translation failed: "
    report::ReportLog report;                                         // -r; written by every layer
    std::int8_t detailLevel = 2;                                      // -d
    MarkerLists markerLists;                                          // -l, -L
    std::int32_t uorsPerMaster = 0;                                   // -u; 0 = from the first design file
    std::string brandText;                                            // PLXGetBrand
    std::string siteAddress;                                          // -N
    // With -c, the most bytes of elements in the window the pass holds while
    // it reads the first design file on for its colour table (0: none held;
    // the table is then looked for by a read of its own).
    std::size_t colorTableReadAhead = std::size_t{16} << 20;
    // Threads of the design-file pass (0: PLENWEB_THREADS, else the
    // machine's cores, at most 8; 1: one) and the smallest design file it
    // reads on several (0: PLENWEB_PARALLEL_FROM bytes, else 4 MiB).
    unsigned passThreads = 0;
    std::size_t parallelPassFrom = 0;

    // The run's state, from the start-up sequence on.
    MapContextHandle context;                          // PLXInitialize
    std::unique_ptr<mdf::MapDefinition> mapDefinition; // after `report`: it writes there, so goes first
    common::FileHandle markerStream;                   // -M, opened read-only binary
    resources::SymbolFontLists symbolFonts;            // each font map read once for the run
    elements::TranslationScratch translationScratch;   // the element translation's working copies
};

} // namespace driver
