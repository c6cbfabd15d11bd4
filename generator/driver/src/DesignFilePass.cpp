// The design-file pass and the session-marker pass.

#include "driver/DesignFilePass.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "elements/ElementTranslation.h"
#include "elements/MarkerFile.h"
#include "mdf/MapDefinition.h"
#include "mdf/Symbology.h"

namespace driver {

namespace {

constexpr std::size_t kSubunitsAt = 1112;
constexpr std::size_t kUorsPerSubunitAt = 1116;

// What the element translation needs of the run.
elements::TranslationSettings TranslationSettingsOf(RunOptions& options)
{
    elements::TranslationSettings settings;
    settings.context = options.context.get();
    settings.uorsPerMasterUnit = options.uorsPerMaster;
    settings.clip = options.clip;
    settings.clipRectangle[0] = options.clipRectangle.xLow;
    settings.clipRectangle[1] = options.clipRectangle.yLow;
    settings.clipRectangle[2] = options.clipRectangle.xHigh;
    settings.clipRectangle[3] = options.clipRectangle.yHigh;
    settings.colorTableFile = options.colorTableFile;
    if (!options.fileList.empty()) settings.firstDesignFile = options.fileList.front().path;
    settings.symbolFonts = &options.symbolFonts;
    settings.errorText = &options.errorText;
    settings.report = &options.report;
    return settings;
}

// The selection's map window: the clip rectangle in master units, or all
// zero. Units not known yet are taken as 1 UOR per master unit, as the pass
// then draws with.
mdf::WindowCorner WindowCorner(const RunOptions& options, double x, double y)
{
    if (!options.clip) return {};
    const double uors = options.uorsPerMaster > 0 ? options.uorsPerMaster : 1.0;
    return {x / uors, y / uors};
}

// Selects the display-set entries of the source for the run's window.
std::unique_ptr<mdf::SourceSelection> Select(RunOptions& options, std::string& sourceName)
{
    const ClipRectangle& clip = options.clipRectangle;
    return mdf::SelectForSource(*options.mapDefinition, sourceName,
                                WindowCorner(options, clip.xLow, clip.yLow),
                                WindowCorner(options, clip.xHigh, clip.yHigh));
}

void ElementRange(const std::uint8_t* bytes, std::size_t size, std::int32_t range[6])
{
    for (int i = 0; i < 6; ++i)
        range[i] = size >= 28 ? elements::ReadMiddleEndianInt32(bytes + 4 + 4 * i) : 0;
    elements::FlipRangeSign(range, 6);
}

// The clip rectangle as bounds an element's integer range is compared with:
// a range value r satisfies r >= low exactly when r >= ceil(low), and
// r <= high exactly when r <= floor(high).
struct ClipBounds {
    std::int64_t xLow, yLow, xHigh, yHigh;
    bool none; // a bound that is not a number: nothing overlaps

    explicit ClipBounds(const ClipRectangle& clip)
    {
        none = std::isnan(clip.xLow) || std::isnan(clip.yLow) || std::isnan(clip.xHigh) ||
               std::isnan(clip.yHigh);
        xLow = Bound(std::ceil(clip.xLow));
        yLow = Bound(std::ceil(clip.yLow));
        xHigh = Bound(std::floor(clip.xHigh));
        yHigh = Bound(std::floor(clip.yHigh));
    }
    bool Overlaps(std::int64_t xlow, std::int64_t ylow, std::int64_t xhigh, std::int64_t yhigh) const
    {
        return !none && xhigh >= xLow && yhigh >= yLow && xlow <= xHigh && ylow <= yHigh;
    }

private:
    // Beyond the 32-bit range every range value compares alike.
    static std::int64_t Bound(double v)
    {
        if (v < -4294967296.0) return -4294967296;
        if (v > 4294967296.0) return 4294967296;
        return static_cast<std::int64_t>(v);
    }
};

// With a clip rectangle, most elements of a large file lie outside it: they
// are looked at where they lie in the stream's buffer and passed over
// there, without being copied. True when the element at the position was
// passed over (with its components when it is a complex header outside the
// rectangle); false when it is to be read as usual.
bool PassedOverOutsideClip(elements::ElementStream& file, const ClipBounds& clip)
{
    std::size_t size = 0;
    const std::uint8_t* bytes = elements::PeekElement(file, size);
    if (!bytes) return false;
    if (!elements::IsDrawableType(bytes)) return file.Skip(size);
    if (size < 28) return false;
    // The range's x and y, low and high (z is not compared); stored offset
    // binary.
    auto value = [&](int i) -> std::int64_t {
        return elements::ReadMiddleEndianInt32(bytes + 4 + 4 * i) ^ INT32_MIN;
    };
    if (clip.Overlaps(value(0), value(1), value(3), value(4))) return false;
    const bool complexHeader = elements::IsComplexHeaderType(bytes[1] & 0x7F);
    if (!file.Skip(size)) return false;
    if (complexHeader) elements::SkipComponents(file);
    return true;
}

// The first control block's units: subunits per master unit times UORs per
// subunit, both stored high word first; 0 when unusable.
std::int32_t UnitsOf(const elements::RawElement& controlBlock)
{
    if (controlBlock.size < kUorsPerSubunitAt + 4) return 0;
    const std::int64_t product =
        std::int64_t(elements::ReadMiddleEndianInt32(controlBlock.bytes + kSubunitsAt)) *
        elements::ReadMiddleEndianInt32(controlBlock.bytes + kUorsPerSubunitAt);
    return product > 0 && product <= INT32_MAX ? static_cast<std::int32_t>(product) : 0;
}

// The request for an element with what the match gave it.
elements::TranslationRequest Request(const elements::RawElement& element, const mdf::ElementMatch& match,
                                     const mdf::ElementIdentity& identity, bool is3D)
{
    elements::TranslationRequest request;
    request.element = &element;
    request.draw = match.draw;
    request.hotspot = match.hotspot;
    request.identity = &identity;
    request.url = match.url.empty() ? nullptr : match.url.c_str();
    request.is3D = is3D;
    return request;
}

// The element, read from `file`, into the translation list. A failure is
// reported with the path and the byte offset given.
void Translate(RunOptions& options, const elements::TranslationSettings& settings,
               elements::ElementStream& file, const elements::TranslationRequest& request,
               const std::string& path, long offset)
{
    if (elements::TranslateElement(file, settings, request) != 0)
        options.report.ElementLine("Could not create output element", path, offset);
}

bool Matches(RunOptions& options, const mdf::SourceSelection& selection, const mdf::ElementIdentity& identity,
             mdf::ElementMatch& match)
{
    match = mdf::ElementMatch{};
    return mdf::MatchElement(*options.mapDefinition, &selection, identity, match);
}

// Steps through the identities of one element until an entry accepts it.
void SelectAndTranslate(RunOptions& options, const elements::TranslationSettings& settings,
                        const FileListEntry& entry, const mdf::SourceSelection& selection,
                        elements::ElementStream& file, const elements::RawElement& element, bool is3D)
{
    mdf::ElementIdentity identity;
    mdf::ElementMatch match;
    bool matched = false;
    for (int n = 0; !matched; ++n) {
        if (BuildIdentity(entry, selection, element, n, identity) == -1) {
            // `identity` now holds the generic identity, tried last.
            matched = Matches(options, selection, identity, match);
            break;
        }
        options.markerLists.Write(identity, entry.path, element.offset);
        matched = Matches(options, selection, identity, match);
    }
    // An unmatched complex element's components come next as elements of their own.
    if (!matched) return;
    const std::optional<mdf::DisplayAttributes> paint = mdf::FindPaintOverride(options.paintSpecs, identity);
    elements::TranslationRequest request = Request(element, match, identity, is3D);
    request.paintOverride = paint ? &*paint : nullptr;
    Translate(options, settings, file, request, entry.path, element.offset);
}

} // namespace

bool RangeOverlapsClip(const std::int32_t range[6], const ClipRectangle& clip)
{
    return range[3] >= clip.xLow && range[4] >= clip.yLow && range[0] <= clip.xHigh && range[1] <= clip.yHigh;
}

int RunDesignFilePass(FileListEntry& entry, RunOptions& options)
{
    // Only a regular file: a FIFO or a device would block or never end.
    common::FileHandle handle = common::OpenInputFile(entry.path);
    std::unique_ptr<elements::ElementStream> file;
    auto controlBlock = std::make_unique<elements::RawElement>();
    bool isDesignFile = false;
    if (handle) {
        file = std::make_unique<elements::ElementStream>(handle.get());
        isDesignFile = elements::ReadElement(*file, *controlBlock) == elements::ReadStatus::Element &&
                       controlBlock->Type() == elements::DGNT_TCB;
        // The units come from the first design file read. They are taken
        // before the selection so that a clip rectangle without -u can be
        // converted to master units for the first file too.
        if (isDesignFile && options.uorsPerMaster == 0)
            if (const std::int32_t units = UnitsOf(*controlBlock); units != 0) options.uorsPerMaster = units;
    }

    std::unique_ptr<mdf::SourceSelection> selection;
    if (options.mapDefinition) {
        selection = Select(options, entry.sourceName);
        if (!selection) return 1;
    }

    if (!handle) {
        options.report.Line("Cannot open input file, file skipped", entry.path);
        return 0;
    }
    if (!isDesignFile) {
        options.report.Line("Invalid VTF file (NO TYPE 9), file skipped", entry.path);
        return 0;
    }
    if (options.uorsPerMaster <= 0) {
        // Neither -u nor the control block gave usable units: draw in UORs.
        options.report.Line("Invalid units in design file, 1 UOR per master unit used", entry.path);
        options.uorsPerMaster = 1;
    }
    const bool is3D = controlBlock->bytes[0] >= 0xC0;
    const elements::TranslationSettings settings = TranslationSettingsOf(options);

    const ClipBounds clipBounds(options.clipRectangle);
    auto element = std::make_unique<elements::RawElement>();
    for (;;) {
        if (options.clip && PassedOverOutsideClip(*file, clipBounds)) continue;
        const elements::ReadStatus status = elements::ReadElement(*file, *element);
        if (status == elements::ReadStatus::End) break;
        if (status == elements::ReadStatus::Truncated) {
            options.report.ElementLine("Design file ends inside an element", entry.path, element->offset);
            break;
        }
        if (status == elements::ReadStatus::TooLong) {
            options.report.ElementLine("Element longer than 768 words skipped", entry.path, element->offset);
            continue;
        }
        if (!elements::IsDrawableType(*element)) continue;
        if (options.clip) {
            std::int32_t range[6];
            ElementRange(element->bytes, element->size, range);
            if (!RangeOverlapsClip(range, options.clipRectangle)) {
                if (elements::IsComplexHeaderType(element->Type())) elements::SkipComponents(*file);
                continue;
            }
        }
        if (!selection) {
            // No map definition: every element in its own symbology.
            elements::TranslationRequest request;
            request.element = element.get();
            request.is3D = is3D;
            Translate(options, settings, *file, request, entry.path, element->offset);
            continue;
        }
        SelectAndTranslate(options, settings, entry, *selection, *file, *element, is3D);
    }
    return 0;
}

int RunSessionMarkers(RunOptions& options)
{
    if (!options.markerStream || !options.mapDefinition) return 0;
    std::string source = mdf::kSessionMarkerSource;
    const std::unique_ptr<mdf::SourceSelection> selection = Select(options, source);
    if (!selection) return 0;
    if (options.uorsPerMaster <= 0) options.uorsPerMaster = 1;
    const elements::TranslationSettings settings = TranslationSettingsOf(options);

    elements::MarkerRecord record;
    auto element = std::make_unique<elements::RawElement>();
    while (elements::ReadMarkerRecord(options.markerStream.get(), record)) {
        if (options.clip && !RangeOverlapsClip(record.range, options.clipRectangle)) continue;
        mdf::ElementIdentity identity;
        identity.kind = mdf::kIdentitySessionMarker;
        identity.sourceType = mdf::kSourceSessionMarkers;
        identity.markerName = record.name;
        identity.markerId = record.id;
        mdf::ElementMatch match;
        if (!Matches(options, *selection, identity, match)) continue;
        elements::ElementStream stream = elements::MarkerElementStream(record);
        PLXBeginGroup(settings.context);
        if (elements::ReadElement(stream, *element) != elements::ReadStatus::Element) {
            PLXEndGroup(settings.context);
            continue;
        }
        // Paint specifications never apply to session markers.
        elements::TranslationRequest request = Request(*element, match, identity, record.Is3D());
        request.overlayFloor = mdf::kSessionMarkerOverlayFloor;
        Translate(options, settings, stream, request, options.markerFile, record.offset);
    }
    return 0;
}

} // namespace driver
