// One design file's pass over its elements.

#include "FilePass.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "driver/DesignFilePass.h"
#include "mdf/Symbology.h"

namespace driver {

namespace {

// Beyond the 32-bit range every range value compares alike.
std::int64_t Bound(double v)
{
    if (v < -4294967296.0) return -4294967296;
    if (v > 4294967296.0) return 4294967296;
    return static_cast<std::int64_t>(v);
}

void ElementRange(const std::uint8_t* bytes, std::size_t size, std::int32_t range[6])
{
    for (int i = 0; i < 6; ++i)
        range[i] = size >= 28 ? elements::ReadMiddleEndianInt32(bytes + 4 + 4 * i) : 0;
    elements::FlipRangeSign(range, 6);
}

// The range's x and y, low and high (z is not compared) of an element of at
// least 28 bytes; stored offset binary.
bool RangeOverlaps(const std::uint8_t* bytes, const ClipBounds& clip)
{
    auto value = [&](int i) -> std::int64_t {
        return elements::ReadMiddleEndianInt32(bytes + 4 + 4 * i) ^ INT32_MIN;
    };
    return clip.Overlaps(value(0), value(1), value(3), value(4));
}

// How many bytes of whole elements from the stream's position, all in its
// buffer, the pass may pass over one by one as PassedOverOutsideClip would:
// elements that are not drawn, and drawn ones outside the clip rectangle
// that are not complex headers. Stops at the first element it must look at
// more closely, and at the end of the buffer.
std::size_t BufferedOutsideClip(const elements::ElementStream& file, const ClipBounds& clip)
{
    std::size_t available = 0;
    const std::uint8_t* bytes = file.Buffered(available);
    std::size_t at = 0;
    while (available - at >= 4) {
        const std::uint8_t* element = bytes + at;
        const std::size_t size = 4 + 2 * std::size_t(element[2] | element[3] << 8);
        // Deleted elements and the end-of-design word are read as usual.
        if (static_cast<std::int16_t>(element[0] | element[1] << 8) <= 0) break;
        if (size > elements::kMaxElementBytes || size > available - at) break;
        if (elements::IsDrawableType(element)) {
            if (size < 28 || RangeOverlaps(element, clip) || elements::IsComplexHeaderType(element[1] & 0x7F))
                break;
        }
        at += size;
    }
    return at;
}

} // namespace

bool ColorTableIsInFile(const FileListEntry& entry, RunOptions& options)
{
    if (options.fileList.empty()) return false;
    const std::string& table =
        !options.colorTableFile.empty() ? options.colorTableFile : options.fileList.front().path;
    return table == entry.path && PLXColorTableNeeded(options.context.get(), table.c_str());
}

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
    settings.scratch = &options.translationScratch;
    return settings;
}

ClipBounds::ClipBounds(const ClipRectangle& clip)
{
    none = std::isnan(clip.xLow) || std::isnan(clip.yLow) || std::isnan(clip.xHigh) || std::isnan(clip.yHigh);
    xLow = Bound(std::ceil(clip.xLow));
    yLow = Bound(std::ceil(clip.yLow));
    xHigh = Bound(std::floor(clip.xHigh));
    yHigh = Bound(std::floor(clip.yHigh));
}

bool PassedOverOutsideClip(elements::ElementStream& file, const ClipBounds& clip)
{
    if (const std::size_t passed = BufferedOutsideClip(file, clip); passed > 0) return file.Skip(passed);
    std::size_t size = 0;
    const std::uint8_t* bytes = elements::PeekElement(file, size);
    if (!bytes) return false;
    if (!elements::IsDrawableType(bytes)) return file.Skip(size);
    if (size < 28) return false;
    if (RangeOverlaps(bytes, clip)) return false;
    const bool complexHeader = elements::IsComplexHeaderType(bytes[1] & 0x7F);
    if (!file.Skip(size)) return false;
    if (complexHeader) elements::SkipComponents(file);
    return true;
}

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

void Translate(report::ReportLog& report, const elements::TranslationSettings& settings,
               elements::ElementStream& file, const elements::TranslationRequest& request,
               const std::string& path, long offset)
{
    if (elements::TranslateElement(file, settings, request) != 0)
        report.ElementLine("Could not create output element", path, offset);
}

bool FilePass::Matches(const mdf::ElementIdentity& identity)
{
    return mdf::MatchElement(*options.mapDefinition, selection, identity, match, rules);
}

// `match` is the pass's, reused from element to element (its URL's storage
// with it).
void FilePass::SelectAndTranslate(elements::ElementStream& file)
{
    mdf::ElementIdentity identity;
    bool matched = false;
    for (int n = 0; !matched; ++n) {
        if (BuildIdentity(entry, *selection, element, n, identity) == -1) {
            // `identity` now holds the generic identity, tried last.
            matched = Matches(identity);
            break;
        }
        markers.Write(identity, entry.path, element.offset);
        matched = Matches(identity);
    }
    // An unmatched complex element's components come next as elements of their own.
    if (!matched) return;
    const std::optional<mdf::DisplayAttributes> paint = mdf::FindPaintOverride(options.paintSpecs, identity);
    elements::TranslationRequest request = Request(element, match, identity, is3D);
    request.paintOverride = paint ? &*paint : nullptr;
    Translate(report, settings, file, request, entry.path, element.offset);
}

bool FilePass::Elements(elements::ElementStream& file, long end)
{
    for (;;) {
        if (end >= 0 && file.Tell() >= end) return true;
        if (options.clip && PassedOverOutsideClip(file, clipBounds)) continue;
        if (watch) watch->Starting(file.Tell());
        const elements::ReadStatus status = elements::ReadElement(file, element);
        if (status == elements::ReadStatus::End) return false;
        if (status == elements::ReadStatus::Truncated) {
            report.ElementLine("Design file ends inside an element", entry.path, element.offset);
            return false;
        }
        if (status == elements::ReadStatus::TooLong) {
            report.ElementLine("Element longer than 768 words skipped", entry.path, element.offset);
            continue;
        }
        if (!elements::IsDrawableType(element)) continue;
        if (options.clip) {
            std::int32_t range[6];
            ElementRange(element.bytes, element.size, range);
            if (!RangeOverlapsClip(range, options.clipRectangle)) {
                if (elements::IsComplexHeaderType(element.Type())) elements::SkipComponents(file);
                continue;
            }
        }
        if (!selection) {
            // No map definition: every element in its own symbology.
            elements::TranslationRequest request;
            request.element = &element;
            request.is3D = is3D;
            Translate(report, settings, file, request, entry.path, element.offset);
            continue;
        }
        SelectAndTranslate(file);
    }
}

} // namespace driver
