// The pass over one design file, and the session-marker pass.
#include "elements/DesignFilePass.h"

#include "output/Plx.h"

#include <memory>

namespace elements {

namespace {

constexpr int kControlBlockType = 9;
constexpr std::size_t kSubunitsAt = 1112;
constexpr std::size_t kUorsPerSubunitAt = 1116;

void Report(const DesignFilePass& pass, std::string_view message, std::string_view text)
{
    if (pass.translation.report) pass.translation.report(message, text);
}

void ReportElement(const DesignFilePass& pass, std::string_view message, const std::string& path, long offset)
{
    if (pass.reportElement) pass.reportElement(message, path, offset);
}

// The selection window: the clip rectangle in master units, or all zero.
// Units not known yet are taken as 1 UOR per master unit, as the pass then
// draws with.
void SelectionWindow(const TranslationSettings& t, double window[4])
{
    // clipRectangle is in UORs: at 1000 UORs per master unit an edge at 50000 becomes 50.
    const double uors = t.uorsPerMasterUnit > 0 ? t.uorsPerMasterUnit : 1.0;
    for (int i = 0; i < 4; ++i) window[i] = t.clip ? t.clipRectangle[i] / uors : 0.0;
}

void ElementRange(const RawElement& element, std::int32_t range[6])
{
    for (int i = 0; i < 6; ++i)
        range[i] = element.size >= 28 ? ReadMiddleEndianInt32(element.bytes + 4 + 4 * i) : 0;
    FlipRangeSign(range, 6);
}

std::optional<mdf::DisplayAttributes> PaintOverrideFor(const DesignFilePass& pass,
                                                       const mdf::ElementIdentity& identity)
{
    return pass.hooks.paintOverride ? pass.hooks.paintOverride(identity) : std::nullopt;
}

bool Matches(const DesignFilePass& pass, const mdf::ElementIdentity& identity, ElementMatch& match)
{
    // Cleared first, so that a draw, hotspot or URL found for an earlier identity does not carry
    // over. Without a match hook nothing matches.
    match = ElementMatch{};
    return pass.hooks.match && pass.hooks.match(identity, match);
}

void Translate(const FileEntry& entry, ElementStream& file, DesignFilePass& pass, const RawElement& element,
               const ElementMatch& match, const mdf::ElementIdentity& identity, bool is3D)
{
    // Kept in a local because TranslateElement gets a pointer into it, which has to stay valid for
    // the whole call.
    const std::optional<mdf::DisplayAttributes> paint = PaintOverrideFor(pass, identity);
    const int result = TranslateElement(file, pass.translation, element, match.draw, match.hotspot,
                                        paint ? &*paint : nullptr, identity,
                                        match.url.empty() ? nullptr : match.url.c_str(), is3D, 0);
    if (result != 0) ReportElement(pass, "Could not create output element", entry.path, element.offset);
}

// Steps through the identities of one element until an entry accepts it.
void SelectAndTranslate(const FileEntry& entry, const SourceInfo& source, ElementStream& file,
                        DesignFilePass& pass, const RawElement& element, bool is3D)
{
    mdf::ElementIdentity identity;
    ElementMatch match;
    for (int n = 0;; ++n) {
        // Each call rescans the linkages for candidate n; -1 means there is no such candidate, and
        // leaves the generic identity for the last try below. An element with two candidates is
        // thus tried as 0, then 1, then generic.
        if (BuildIdentity(entry, source, element, n, identity) == -1) break;
        // Written before matching, so the lists also hold identities that no entry accepts.
        // Candidates after the accepted one and the generic identity are not listed.
        pass.markerLists.Write(identity, entry.path, element.offset);
        if (Matches(pass, identity, match)) {
            Translate(entry, file, pass, element, match, identity, is3D);
            return;
        }
    }
    // `identity` now holds the generic identity.
    if (Matches(pass, identity, match)) Translate(entry, file, pass, element, match, identity, is3D);
    // Unmatched complex elements: their components come next as elements of their own.
}

} // namespace

bool RangeOverlapsClip(const std::int32_t range[6], const double clip[4])
{
    // Both are in UORs, and z is left out. Edges that only touch count as overlap: a range ending
    // at x = 100 overlaps a clip starting at 100.
    return range[3] >= clip[0] && range[4] >= clip[1] && range[0] <= clip[2] && range[1] <= clip[3];
}

// Opens and checks the file, takes its units, asks for the selection and only then reports
// problems, so a file that is not selected gives no message. Returns 1 for a file not selected and
// 0 otherwise, also when the file was skipped as unreadable or invalid.
int ReadDesignFile(FileEntry& entry, DesignFilePass& pass)
{
    TranslationSettings& settings = pass.translation;
    std::FILE* handle = std::fopen(entry.path.c_str(), "rb");
    std::unique_ptr<ElementStream> file;
    auto controlBlock = std::make_unique<RawElement>();
    bool isDesignFile = false;
    if (handle) {
        file = std::make_unique<ElementStream>(handle);
        isDesignFile = ReadElement(*file, *controlBlock) == ReadStatus::Element &&
                       controlBlock->Type() == kControlBlockType;
        // The units come from the first design file read. They are taken
        // before the selection so that a clip rectangle without -u can be
        // converted to master units for the first file too.
        if (isDesignFile && settings.uorsPerMasterUnit == 0 && controlBlock->size >= kUorsPerSubunitAt + 4) {
            // Multiplied in 64 bits because the product of two 32-bit values can overflow 32. 10
            // subunits of 100 UORs give 1000; a product that is not positive or exceeds INT32_MAX
            // is ignored and the units stay 0, to be replaced by 1 further down.
            const std::int64_t product =
                std::int64_t(ReadMiddleEndianInt32(controlBlock->bytes + kSubunitsAt)) *
                ReadMiddleEndianInt32(controlBlock->bytes + kUorsPerSubunitAt);
            if (product > 0 && product <= INT32_MAX)
                settings.uorsPerMasterUnit = static_cast<std::int32_t>(product);
        }
    }

    SourceInfo source;
    const bool selected = pass.mapDefinitionLoaded;
    if (selected) {
        double window[4];
        SelectionWindow(settings, window);
        const std::optional<SourceInfo> found =
            pass.hooks.select ? pass.hooks.select(entry.sourceName, window) : std::nullopt;
        if (!found) {
            if (handle) std::fclose(handle);
            return 1;
        }
        source = *found;
    }
    // Each return after a successful selection has to go through here, so that the release hook is
    // called once for it. The stream reads through the handle and is therefore destroyed before
    // fclose.
    auto finish = [&] {
        file.reset();
        if (handle) std::fclose(handle);
        if (selected && pass.hooks.release) pass.hooks.release();
        return 0;
    };

    if (!handle) {
        Report(pass, "Cannot open input file, file skipped", entry.path);
        return finish();
    }
    if (!isDesignFile) {
        Report(pass, "Invalid VTF file (NO TYPE 9), file skipped", entry.path);
        return finish();
    }
    if (settings.uorsPerMasterUnit <= 0) {
        // Neither -u nor the control block gave usable units: draw in UORs.
        Report(pass, "Invalid units in design file, 1 UOR per master unit used", entry.path);
        // Set in the shared settings, so it also holds for files read after this one: units are
        // taken only while the value is 0.
        settings.uorsPerMasterUnit = 1;
    }
    // The control block's first byte decides for all elements of the file; its two top bits must
    // both be set for 3D.
    const bool is3D = controlBlock->bytes[0] >= 0xC0;

    auto element = std::make_unique<RawElement>();
    for (;;) {
        const ReadStatus status = ReadElement(*file, *element);
        if (status == ReadStatus::End) break;
        if (status == ReadStatus::Truncated) {
            ReportElement(pass, "Design file ends inside an element", entry.path, element->offset);
            break;
        }
        // ReadElement has already stepped over the long body, so reading can go on, whereas a
        // truncated element ends the file.
        if (status == ReadStatus::TooLong) {
            ReportElement(pass, "Element longer than 768 words skipped", entry.path, element->offset);
            continue;
        }
        if (!IsDrawableType(*element)) continue;
        if (settings.clip) {
            std::int32_t range[6];
            ElementRange(*element, range);
            if (!RangeOverlapsClip(range, settings.clipRectangle)) {
                // Components follow their header in the file. Unless they are skipped with it, the
                // loop would take them up as elements of their own.
                if (IsComplexHeaderType(element->Type())) SkipComponents(*file);
                continue;
            }
        }
        if (!pass.mapDefinitionLoaded) {
            const mdf::ElementIdentity none;
            // Without a map definition there is nothing to match against, so each element goes out
            // with an empty identity and no draw, hotspot, paint or URL.
            const int result = TranslateElement(*file, settings, *element, nullptr, nullptr, nullptr, none,
                                                nullptr, is3D, 0);
            if (result != 0)
                ReportElement(pass, "Could not create output element", entry.path, element->offset);
            continue;
        }
        SelectAndTranslate(entry, source, *file, pass, *element, is3D);
    }
    return finish();
}

int ReadSessionMarkers(std::FILE* markerFile, const std::string& markerPath, DesignFilePass& pass)
{
    // Markers are drawn only when an entry matches them, so without a map definition there is
    // nothing to do.
    if (!markerFile || !pass.mapDefinitionLoaded) return 0;
    TranslationSettings& settings = pass.translation;
    double window[4];
    SelectionWindow(settings, window);
    std::string source = mdf::kSessionMarkerSource;
    // Nothing has been selected on this path, so the release hook is not called.
    if (!pass.hooks.select || !pass.hooks.select(source, window)) return 0;
    if (settings.uorsPerMasterUnit <= 0) settings.uorsPerMasterUnit = 1;

    MarkerRecord record;
    auto element = std::make_unique<RawElement>();
    while (ReadMarkerRecord(markerFile, record)) {
        // The record has been read whole, so leaving it here keeps the file at the next record.
        if (settings.clip && !RangeOverlapsClip(record.range, settings.clipRectangle)) continue;
        mdf::ElementIdentity identity;
        identity.kind = mdf::kIdentitySessionMarker;
        identity.sourceType = mdf::kSourceSessionMarkers;
        identity.markerName = record.name;
        identity.markerId = record.id;
        ElementMatch match;
        if (!Matches(pass, identity, match)) continue;
        ElementStream stream = MarkerElementStream(record);
        PLXBeginGroup(settings.context);
        if (ReadElement(stream, *element) != ReadStatus::Element) {
            PLXEndGroup(settings.context);
            continue;
        }
        const int result = TranslateElement(stream, settings, *element, match.draw, match.hotspot, nullptr,
                                            identity, match.url.empty() ? nullptr : match.url.c_str(),
                                            record.Is3D(), kSessionMarkerOverlayFloor);
        if (result != 0) ReportElement(pass, "Could not create output element", markerPath, record.offset);
    }
    if (pass.hooks.release) pass.hooks.release();
    return 0;
}

} // namespace elements
