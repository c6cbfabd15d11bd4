// The design-file pass of one file-list entry, wired to the run.

#include "driver/DesignFilePass.h"

#include "PassWiring.h"
#include "mdf/MapDefinition.h"
#include "mdf/Selection.h"
#include "mdf/Symbology.h"
#include "resources/FontMap.h"

#include <string>

namespace driver {

namespace {

// The run's symbol font lists, each font map read once for the whole run.
resources::SymbolFontLists& SymbolFonts()
{
    static resources::SymbolFontLists lists;
    return lists;
}

elements::ElementLineFn ElementReport(RunOptions& options)
{
    return [&options](std::string_view message, std::string_view file, long offset) {
        options.ReportElement(message, file, offset);
    };
}

} // namespace

elements::TranslationSettings TranslationSettingsOf(RunOptions& options)
{
    elements::TranslationSettings settings;
    settings.context = options.context;
    settings.uorsPerMasterUnit = options.uorsPerMaster;
    settings.clip = options.clipFlag != 0;
    settings.clipRectangle[0] = options.clip.xLow;
    settings.clipRectangle[1] = options.clip.yLow;
    settings.clipRectangle[2] = options.clip.xHigh;
    settings.clipRectangle[3] = options.clip.yHigh;
    settings.colorTableFile = options.colorTableFile;
    if (!options.fileList.empty()) settings.firstDesignFile = options.fileList.front().path;
    settings.symbolFonts = &SymbolFonts();
    settings.errorText = &options.errorText;
    settings.report = [&options](std::string_view message, std::string_view text) {
        options.Report(message, text);
    };
    return settings;
}

elements::PassHooks SelectionHooksOf(RunOptions& options, bool paintSpecs)
{
    elements::PassHooks hooks;
    hooks.select = [&options](std::string& source,
                              const double window[4]) -> std::optional<elements::SourceInfo> {
        if (!options.mapDefinition) return std::nullopt;
        options.currentSelection = mdf::SelectForSource(*options.mapDefinition, source,
                                                        {window[0], window[1]}, {window[2], window[3]});
        if (!options.currentSelection) return std::nullopt;
        return elements::SourceInfo{options.currentSelection->sourceType, options.currentSelection->fentity};
    };
    hooks.release = [&options] {
        if (options.mapDefinition && options.currentSelection)
            mdf::ReleaseSelection(*options.mapDefinition, std::move(options.currentSelection));
        options.currentSelection.reset();
    };
    hooks.match = [&options](const mdf::ElementIdentity& identity, elements::ElementMatch& match) {
        if (!options.mapDefinition) return false;
        return mdf::MatchElement(*options.mapDefinition, options.currentSelection.get(), identity, match);
    };
    if (paintSpecs)
        hooks.paintOverride = [&options](const mdf::ElementIdentity& identity) {
            return mdf::FindPaintOverride(options.paintSpecs, identity);
        };
    return hooks;
}

int RunDesignFilePass(const std::string& path, RunOptions& options)
{
    elements::FileEntry entry;
    entry.path = path;
    if (options.currentEntry) {
        entry.sourceName = options.currentEntry->sourceName;
        entry.column3 = options.currentEntry->column3;
        entry.column4 = options.currentEntry->column4;
        entry.column5 = options.currentEntry->column5;
    }
    elements::TranslationSettings settings = TranslationSettingsOf(options);
    elements::MarkerLists markerLists(options.entityMarkerListFile, options.featureMarkerListFile,
                                      &options.entityMarkerStream, &options.featureMarkerStream);
    elements::DesignFilePass pass{settings, markerLists, options.mapDefinition != nullptr,
                                  SelectionHooksOf(options, true), ElementReport(options)};
    const int result = elements::ReadDesignFile(entry, pass);
    // The selection writes the source name as the map knows it (capitals).
    if (options.currentEntry) options.currentEntry->sourceName = entry.sourceName;
    // The first design file read fixes the units for the whole run.
    options.uorsPerMaster = settings.uorsPerMasterUnit;
    return result;
}

int RunSessionMarkerPass(RunOptions& options)
{
    elements::TranslationSettings settings = TranslationSettingsOf(options);
    elements::MarkerLists noLists; // marker records never go to the marker lists
    elements::DesignFilePass pass{settings, noLists, true, SelectionHooksOf(options, false),
                                  ElementReport(options)};
    elements::ReadSessionMarkers(options.markerStream, options.markerFile, pass);
    options.uorsPerMaster = settings.uorsPerMasterUnit;
    return 0;
}

} // namespace driver
