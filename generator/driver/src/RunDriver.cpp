// plenweb's start-up sequence and failure protocol.

#include "driver/RunDriver.h"

#include "ParallelPass.h"

#include <new>

#include "common/Paths.h"
#include "driver/DesignFilePass.h"
#include "driver/OptionParser.h"
#include "mdf/PaintSpec.h"
#include "output/Plx.h"
#include "plxmapout/PlxMapOut.h"

namespace driver {

namespace {

int Fail(const char* errorText, std::FILE* out, std::FILE* err)
{
    std::fprintf(out, "%f\n", -1.0);
    std::fflush(out);
    std::fprintf(err, "Translation failed: %s\n", errorText);
    return 1;
}

int Fail(const RunOptions& options, std::FILE* out, std::FILE* err)
{
    return Fail(options.errorText.c_str(), out, err);
}

// A folder opens for reading on Linux but holds no records, and a FIFO or a
// device would block or never end: each counts as a marker file that cannot
// be opened.
common::FileHandle OpenMarkerFile(const std::string& path)
{
    return common::OpenInputFile(path);
}

// An output that names an input would destroy it (or, for the report,
// append to it), and two outputs naming one file each other: refused before
// anything is written. False after printing which two.
bool OutputsNameNoInput(const RunOptions& options, std::FILE* err)
{
    const std::string* outputs[] = {&options.outputFile, &options.report.Path(),
                                    &options.markerLists.EntityListFile(),
                                    &options.markerLists.FeatureListFile()};
    std::vector<const std::string*> inputs{&options.mdfFile, &options.markerFile, &options.paintSpecFile,
                                           &options.talvenPaintSpecFile, &options.colorTableFile};
    for (const std::string& list : options.fileListFiles) inputs.push_back(&list);
    for (const FileListEntry& entry : options.fileList) inputs.push_back(&entry.path);
    for (std::size_t o = 0; o < std::size(outputs); ++o) {
        const std::string& output = *outputs[o];
        if (output.empty()) continue;
        for (const std::string* input : inputs)
            if (common::NameSameFile(output, *input)) {
                std::fprintf(err, "Output file %s is the input file %s\n", output.c_str(), input->c_str());
                return false;
            }
        for (std::size_t other = o + 1; other < std::size(outputs); ++other)
            if (common::NameSameFile(output, *outputs[other])) {
                std::fprintf(err, "Output files %s and %s are one file\n", output.c_str(),
                             outputs[other]->c_str());
                return false;
            }
    }
    return true;
}

// A report line that was lost (a full disk, a report that cannot be opened)
// fails the run: the report must not be silently short. Closing it makes
// the last lines reach the file; a later line opens it again.
bool ReportIsWhole(RunOptions& options, std::FILE* err)
{
    options.report.Close();
    if (!options.report.Failed()) return true;
    std::fprintf(err, "Error Writing report file: %s\n", options.report.Failure().c_str());
    return false;
}

int RunSteps(int argc, char** argv, RunOptions& options, std::FILE* out, std::FILE* err);

} // namespace

std::array<double, 4> ClipExtentInMasterUnits(const RunOptions& options)
{
    const double uors = options.uorsPerMaster > 0 ? static_cast<double>(options.uorsPerMaster) : 1.0;
    const ClipRectangle& clip = options.clipRectangle;
    return {clip.xLow / uors, clip.yLow / uors, clip.xHigh / uors, clip.yHigh / uors};
}

int RunPlenweb(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    // An exhausted allocation anywhere in the run ends it with the failure
    // protocol, never an abort; the run's state is released on the way out.
    try {
        RunOptions options;
        try {
            return RunSteps(argc, argv, options, out, err);
        } catch (const std::bad_alloc&) {
            std::fputs("Insufficient memory \n", err);
            return Fail(options, out, err);
        }
    } catch (const std::bad_alloc&) {
        // Not even the run's state could be made.
        std::fputs("Insufficient memory \n", err);
        return Fail("", out, err);
    }
}

namespace {

int RunSteps(int argc, char** argv, RunOptions& options, std::FILE* out, std::FILE* err)
{
    // 1. Options.
    switch (ParseOptions(argc, argv, options, err)) {
    case ParseStatus::Ok:
        break;
    case ParseStatus::Invalid:
        std::fputs("Invalid Input\n", err);
        std::fputs(UsageText().c_str(), err);
        return Fail(options, out, err);
    case ParseStatus::Failed:
        return Fail(options, out, err);
    }

    // 2. Design files.
    if (options.fileList.empty()) {
        std::fputs("No design files specified, -f option required\n", err);
        return Fail(options, out, err);
    }
    if (!OutputsNameNoInput(options, err)) return Fail(options, out, err);

    // 3, 4. Paint specification files.
    if (!options.paintSpecFile.empty() &&
        !mdf::ReadPaintSpecFile(options.paintSpecFile, mdf::PaintSpecForm::Plain, options.paintSpecs)) {
        std::fprintf(err, "Unable to open Paint specification file %s\n", options.paintSpecFile.c_str());
        return Fail(options, out, err);
    }
    if (!options.talvenPaintSpecFile.empty() &&
        !mdf::ReadPaintSpecFile(options.talvenPaintSpecFile, mdf::PaintSpecForm::Talven,
                                options.paintSpecs)) {
        std::fprintf(err, "Unable to open TALVEN Paint specification file %s\n",
                     options.talvenPaintSpecFile.c_str());
        return Fail(options, out, err);
    }

    // 5. Output state.
    MapContext* context = nullptr;
    if (const int error = PLXInitialize(&context); error != 0) {
        std::fprintf(err, "Error Initializing PLX, error: %ld\n", static_cast<long>(error));
        return Fail(options, out, err);
    }
    options.context.reset(context);

    // 6. Map definition.
    if (!options.mdfFile.empty()) {
        options.mapDefinition = mdf::LoadMapDefinition(options.mdfFile, options.report, options.detailLevel);
        if (!options.mapDefinition) {
            options.errorText = "Unable to initialize MDF File";
            return Fail(options, out, err);
        }
        mdf::MapDefinition& map = *options.mapDefinition;
        if (options.colorTableFile.empty() && map.SeedFile()) options.colorTableFile = *map.SeedFile();
        if (!options.markerFile.empty()) {
            const std::string session = SessionNameFromMarkerPath(options.markerFile);
            if (session.size() < kPathFieldMax + 1) map.SetSessionName(session);
        }
        if (!options.siteAddress.empty()) map.SetSiteAddress(options.siteAddress);
        const mdf::Rgb frame = map.FrameColor(), border = map.BorderColor();
        const unsigned char frameBytes[3] = {frame.red, frame.green, frame.blue};
        const unsigned char borderBytes[3] = {border.red, border.green, border.blue};
        PLXSetFrameColors(context, frameBytes, borderBytes);
        // The colour table may now be the map definition's seed file.
        if (!OutputsNameNoInput(options, err)) return Fail(options, out, err);
    }

    // 7. Marker file; the run goes on without markers when it cannot be opened.
    if (!options.markerFile.empty()) {
        options.markerStream = OpenMarkerFile(options.markerFile);
        if (!options.markerStream) options.report.Line("Unable to open MARKER file  : ", options.markerFile);
    }

    // 8. The design files, in list order.
    for (FileListEntry& entry : options.fileList)
        if (RunDesignFilePass(entry, options) != 0) return Fail(options, out, err);

    // 9. Marker lists done (put in place whole, or the run fails); then the
    // session markers.
    if (!options.markerLists.Close()) {
        std::fprintf(err, "Error Writing marker list file: %s\n", options.markerLists.Failure().c_str());
        return Fail(options, out, err);
    }
    RunSessionMarkers(options);
    options.markerStream.reset();

    // 10. Map extent in master units; without a clip rectangle the range of
    // everything inserted (all zero when nothing was).
    std::array<double, 4> extent{};
    if (options.clip)
        extent = ClipExtentInMasterUnits(options);
    else
        PLXGetExtent(context, &extent[0], &extent[1], &extent[2], &extent[3]);

    // 11-13. Branding, site address, encoding.
    char brand[kBrandTextSize] = {};
    if (PLXGetBrand(options.mapDefinition.get(), brand, 0) == 0) {
        options.brandText = brand;
        if (!options.brandText.empty()) PLXBranding(context, options.brandText.c_str(), 0);
    }
    if (!options.siteAddress.empty()) PLXSetSiteAddress(context, options.siteAddress.c_str());
    PLXSetEncoding(context, options.cgmEncoding);
    PLXSetThreads(context, RunThreads(options));

    // 14. The picture, once the report is known to be whole.
    if (!ReportIsWhole(options, err)) return Fail(options, out, err);
    if (!options.outputFile.empty()) {
        const PLXPoint corners[2] = {{extent[0], extent[1], 0.0}, {extent[2], extent[3], 0.0}};
        if (PLXWriteCGM(context, options.outputFile.c_str(), corners, options.backgroundColor[0].c_str(),
                        options.colorTableFile.c_str()) != 0) {
            std::fprintf(err, "Error Writing CGM file: %s\n", PLXGetErrorText(context));
            return Fail(options, out, err);
        }
        if (!ReportIsWhole(options, err)) return Fail(options, out, err);
        std::fprintf(out, "%8g\n", PLXGetScale(context));
    }

    // 15. Done: the run's state is released with `options`.
    return 0;
}

} // namespace

} // namespace driver
