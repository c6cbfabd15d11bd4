// plenweb's start-up sequence and failure protocol.

#include "driver/RunDriver.h"

#include <cstdio>

#include <sys/stat.h>

#include "OutputSeam.h"
#include "driver/DesignFilePass.h"
#include "driver/OptionParser.h"
#include "driver/RunOptions.h"
#include "driver/SessionMarkers.h"
#include "mdf/PaintSpec.h"
#include "plxmapout/PlxMapOut.h"

namespace driver {

namespace {

int Fail(RunOptions& options)
{
    std::printf("%f\n", -1.0);
    std::fflush(stdout);
    std::fprintf(stderr, "Translation failed: %s\n", options.errorText.c_str());
    // The output state is released here too, so the process ends clean.
    if (options.context != nullptr) {
        output::Terminate(options.context);
        options.context = nullptr;
    }
    return 1;
}

void CloseStream(std::FILE*& stream)
{
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
    }
}

} // namespace

std::array<double, 4> ClipExtentInMasterUnits(const RunOptions& options)
{
    const double uors = options.uorsPerMaster > 0 ? static_cast<double>(options.uorsPerMaster) : 1.0;
    return {options.clip.xLow / uors, options.clip.yLow / uors, options.clip.xHigh / uors,
            options.clip.yHigh / uors};
}

int RunPlenweb(int argc, char** argv)
{
    RunOptions options;

    // 1. Options.
    switch (ParseOptions(argc, argv, options, stderr)) {
    case ParseStatus::Ok:
        break;
    case ParseStatus::Invalid:
        std::fputs("Invalid Input\n", stderr);
        std::fputs(UsageText().c_str(), stderr);
        return Fail(options);
    case ParseStatus::Failed:
        return Fail(options);
    }

    // 2. Design files.
    if (options.fileList.empty()) {
        std::fputs("No design files specified, -f option required\n", stderr);
        return Fail(options);
    }

    // 3, 4. Paint specification files.
    if (!options.paintSpecFile.empty() &&
        !mdf::ReadPaintSpecFile(options.paintSpecFile, mdf::PaintSpecForm::Plain, options.paintSpecs)) {
        std::fprintf(stderr, "Unable to open Paint specification file %s\n", options.paintSpecFile.c_str());
        return Fail(options);
    }
    if (!options.talvenPaintSpecFile.empty() &&
        !mdf::ReadPaintSpecFile(options.talvenPaintSpecFile, mdf::PaintSpecForm::Talven,
                                options.paintSpecs)) {
        std::fprintf(stderr, "Unable to open TALVEN Paint specification file %s\n",
                     options.talvenPaintSpecFile.c_str());
        return Fail(options);
    }

    // 5. Output state.
    if (const long error = output::Initialize(&options.context); error != 0) {
        options.context = nullptr;
        std::fprintf(stderr, "Error Initializing PLX, error: %ld\n", error);
        return Fail(options);
    }

    // 6. Map definition.
    if (!options.mdfFile.empty()) {
        options.mapDefinition = mdf::LoadMapDefinition(options.mdfFile, options.reportFile,
                                                       &options.reportStream, options.detailLevel);
        if (!options.mapDefinition) {
            options.errorText = "Unable to initialize MDF File";
            return Fail(options);
        }
        mdf::MapDefinition& map = *options.mapDefinition;
        if (options.colorTableFile.empty() && map.SeedFile()) options.colorTableFile = *map.SeedFile();
        if (!options.markerFile.empty()) {
            const std::string session = SessionNameFromMarkerPath(options.markerFile);
            if (session.size() < kPathFieldMax + 1) map.SetSessionName(session);
        }
        if (!options.siteAddress.empty()) map.SetSiteAddress(options.siteAddress);
        output::SetFrameColors(options.context, map.FrameColor(), map.BorderColor());
    }

    // 7. Marker file; the run goes on without markers when it cannot be opened.
    if (!options.markerFile.empty()) {
        options.markerStream = std::fopen(options.markerFile.c_str(), "rb");
        // A folder opens for reading on Linux but holds no records: it is
        // reported like a file that cannot be opened.
        struct stat info;
        if (options.markerStream != nullptr &&
            (fstat(fileno(options.markerStream), &info) != 0 || S_ISDIR(info.st_mode))) {
            std::fclose(options.markerStream);
            options.markerStream = nullptr;
        }
        if (options.markerStream == nullptr)
            options.Report("Unable to open MARKER file  : ", options.markerFile);
    }

    // 8. The design files, in list order.
    for (FileListEntry& entry : options.fileList) {
        options.currentEntry = &entry;
        if (RunDesignFilePass(entry.path, options) != 0) return Fail(options);
    }
    options.currentEntry = nullptr;

    // 9. Marker lists done; then the session markers.
    CloseStream(options.entityMarkerStream);
    CloseStream(options.featureMarkerStream);
    if (options.markerStream != nullptr && options.mapDefinition) RunSessionMarkers(options);
    CloseStream(options.markerStream);

    // 10. Map extent in master units.
    std::array<double, 4> extent{};
    if (options.clipFlag)
        extent = ClipExtentInMasterUnits(options);
    else
        output::InsertedRange(options.context, extent.data());

    // 11-13. Branding, site address, encoding.
    char brand[kBrandTextSize] = {};
    if (PLXGetBrand(options.mapDefinition.get(), brand, 0) == 0) {
        options.brandText = brand;
        if (!options.brandText.empty()) output::Branding(options.context, options.brandText);
    }
    if (!options.siteAddress.empty()) output::SetSiteAddress(options.context, options.siteAddress);
    output::SetEncoding(options.context, options.cgmEncoding);

    // 14. The picture.
    if (!options.outputFile.empty()) {
        const output::Point3 low{extent[0], extent[1], 0.0};
        const output::Point3 high{extent[2], extent[3], 0.0};
        if (output::WriteCGM(options.context, options.outputFile, low, high, options.backgroundColor[0],
                             options.colorTableFile) != 0) {
            std::fprintf(stderr, "Error Writing CGM file: %s\n", output::ErrorText(options.context).c_str());
            return Fail(options);
        }
        std::printf("%8g\n", output::Scale(options.context));
    }

    // 15. Done.
    output::Terminate(options.context);
    options.context = nullptr;
    return 0;
}

} // namespace driver
