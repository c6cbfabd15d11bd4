// The design-file pass and the session-marker pass.

#include "driver/DesignFilePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "elements/ElementTranslation.h"
#include "elements/MarkerFile.h"
#include "mdf/MapDefinition.h"
#include "mdf/Symbology.h"
#include "resources/ColorTable.h"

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
    settings.scratch = &options.translationScratch;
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

// With a clip rectangle, most elements of a large file lie outside it: they
// are looked at where they lie in the stream's buffer and passed over
// there, without being copied. True when elements at the position were
// passed over (a complex header outside the rectangle with its
// components); false when the element there is to be read as usual.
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
    return mdf::MatchElement(*options.mapDefinition, &selection, identity, match);
}

// Steps through the identities of one element until an entry accepts it.
// `match` is the pass's, reused from element to element (its URL's storage
// with it).
void SelectAndTranslate(RunOptions& options, const elements::TranslationSettings& settings,
                        const FileListEntry& entry, const mdf::SourceSelection& selection,
                        elements::ElementStream& file, const elements::RawElement& element, bool is3D,
                        mdf::ElementMatch& match)
{
    mdf::ElementIdentity identity;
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

// One design file's pass over its elements.
struct FilePass {
    RunOptions& options;
    const elements::TranslationSettings& settings;
    const FileListEntry& entry;
    const mdf::SourceSelection* selection; // null without a map definition
    bool is3D;
    ClipBounds clipBounds;
    elements::RawElement& element;
    mdf::ElementMatch match = {};

    // Reads and translates the elements of `file` from its position on, up
    // to the file offset `end` (-1: to the end of the design file). False
    // when the design file ended.
    bool Elements(elements::ElementStream& file, long end);
};

bool FilePass::Elements(elements::ElementStream& file, long end)
{
    for (;;) {
        if (end >= 0 && file.Tell() >= end) return true;
        if (options.clip && PassedOverOutsideClip(file, clipBounds)) continue;
        const elements::ReadStatus status = elements::ReadElement(file, element);
        if (status == elements::ReadStatus::End) return false;
        if (status == elements::ReadStatus::Truncated) {
            options.report.ElementLine("Design file ends inside an element", entry.path, element.offset);
            return false;
        }
        if (status == elements::ReadStatus::TooLong) {
            options.report.ElementLine("Element longer than 768 words skipped", entry.path, element.offset);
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
            Translate(options, settings, file, request, entry.path, element.offset);
            continue;
        }
        SelectAndTranslate(options, settings, entry, *selection, file, element, is3D, match);
    }
}

// Reading ahead for the colour table.
//
// Without COLORMAP, -C or a seed file in the map definition, the first
// colour resolved reads the first design file to its colour table, to the
// end of the file when it has none. With a clip rectangle that file is the
// one the pass reads, and the elements in the window are few: the pass
// reads the file on, with the colour-table search riding along on its reads
// and the elements it does not pass over kept aside, until the search is
// done; then it translates the kept elements and goes on as usual. The file
// is read once, and every element is translated from the same bytes, at the
// same offsets, in the same order.
//
// Each run of kept elements starts at an element the pass would read and
// holds the complex components and deleted elements after it (all a
// translation can read on to), then, as look-ahead, the next element (a
// complex shape's translation reads it to find its last component).
struct KeptRun {
    long offset = 0;               // file offset of the run's first element
    std::uint8_t* bytes = nullptr; // where it is kept
    std::size_t length = 0;        // bytes of the run's elements
    std::size_t lookahead = 0;     // bytes of the next element after them
};

// The kept runs, in blocks that are never moved or grown: each run lies
// whole in one block (a run outgrowing the rest of its block moves to a new
// one), so no large block is ever needed for a small window.
class KeptElements {
public:
    std::vector<KeptRun>& Runs() { return runs_; }
    std::size_t Held() const { return held_; }

    // Starts a run at the file offset `offset`, or goes on with the last run
    // when it ends there (its look-ahead is then the element at `offset`).
    void Start(long offset)
    {
        if (!runs_.empty() && runs_.back().offset + static_cast<long>(runs_.back().length) == offset) {
            held_ -= runs_.back().lookahead;
            used_ -= runs_.back().lookahead;
            runs_.back().lookahead = 0;
            return;
        }
        KeptRun& run = runs_.emplace_back();
        run.offset = offset;
        run.bytes = Room(0);
    }
    // `count` bytes of room at the end of the last run.
    std::uint8_t* Room(std::size_t count)
    {
        KeptRun* run = runs_.empty() ? nullptr : &runs_.back();
        const std::size_t inRun = run && run->bytes ? run->length + run->lookahead : 0;
        if (blocks_.empty() || used_ + count > capacity_) {
            // A new block, with the last run moved into it.
            capacity_ = std::max(kBlockSize, inRun + count);
            blocks_.emplace_back(new std::uint8_t[capacity_]);
            std::uint8_t* block = blocks_.back().get();
            if (inRun) std::memcpy(block, run->bytes, inRun);
            if (run) run->bytes = block;
            used_ = inRun;
        }
        return blocks_.back().get() + used_;
    }
    // The last run's element or look-ahead grew by `count` bytes, written
    // at Room().
    void Grew(std::size_t count, bool lookahead)
    {
        (lookahead ? runs_.back().lookahead : runs_.back().length) += count;
        used_ += count;
        held_ += count;
    }

private:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    std::vector<KeptRun> runs_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t capacity_ = 0; // of the last block
    std::size_t used_ = 0;     // of the last block
    std::size_t held_ = 0;     // in all blocks
};

bool ReadsAheadForColorTable(const FileListEntry& entry, const RunOptions& options)
{
    if (!options.clip || options.colorTableReadAhead == 0 || options.fileList.empty()) return false;
    const std::string& table =
        !options.colorTableFile.empty() ? options.colorTableFile : options.fileList.front().path;
    return table == entry.path && PLXColorTableNeeded(options.context.get(), table.c_str());
}

// Bytes of the element whose header is at `header` (4 bytes).
std::size_t ElementBytes(const std::uint8_t* header)
{
    return 4 + 2 * std::size_t(header[2] | header[3] << 8);
}

// Keeps the element at the file's position (as much of it as the file
// holds) in the last run, and moves past it.
void KeepElement(elements::ElementStream& file, const std::uint8_t* header, KeptElements& kept)
{
    const std::size_t size = ElementBytes(header);
    kept.Grew(file.Read(kept.Room(size), size), false);
}

// Keeps the element at the file's position as the last run's look-ahead,
// without moving past it.
void KeepLookahead(elements::ElementStream& file, KeptElements& kept)
{
    std::size_t available = 0;
    const std::uint8_t* header = file.Peek(4, available);
    const std::size_t size = available < 4                            ? available
                             : header[0] == 0xFF && header[1] == 0xFF ? 4
                                                                      : ElementBytes(header);
    if (size <= elements::ElementStream::kPeekMax) {
        const std::uint8_t* element = file.Peek(size, available);
        std::uint8_t* room = kept.Room(available);
        std::memcpy(room, element, available);
        kept.Grew(available, true);
        return;
    }
    const long at = file.Tell();
    kept.Grew(file.Read(kept.Room(size), size), true);
    file.Seek(at);
}

// Reads on from the file's position until the colour-table search is done,
// the kept bytes pass `limit`, or the design file ends (its end is left to
// the pass), keeping the elements the pass does not pass over.
void ReadAhead(elements::ElementStream& file, const ClipBounds& clip, resources::ColorTableSearch& search,
               KeptElements& kept, std::size_t limit)
{
    while (!search.Done() && kept.Held() <= limit) {
        std::size_t available = 0;
        const std::uint8_t* header = file.Peek(4, available);
        if (available < 4) {
            search.End(static_cast<std::uint64_t>(file.Tell()) + available);
            return;
        }
        if (header[0] == 0xFF && header[1] == 0xFF) return;
        if (PassedOverOutsideClip(file, clip)) continue;

        kept.Start(file.Tell());
        header = file.Peek(4, available);
        KeepElement(file, header, kept);
        for (;;) {
            header = file.Peek(4, available);
            if (available < 4 || (header[0] == 0xFF && header[1] == 0xFF)) break;
            const bool deleted = static_cast<std::int16_t>(header[0] | header[1] << 8) <= 0;
            const bool component = (header[0] & 0x80) != 0;
            if (!deleted && !component) break;
            KeepElement(file, header, kept);
        }
        KeepLookahead(file, kept);
    }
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
    resources::ColorTableSearch colorTableSearch;
    const bool readAhead = handle && ReadsAheadForColorTable(entry, options);
    bool isDesignFile = false;
    if (handle) {
        file = std::make_unique<elements::ElementStream>(handle.get());
        if (readAhead)
            file->ObserveReads([&colorTableSearch](long offset, const std::uint8_t* data, std::size_t size) {
                colorTableSearch.Feed(static_cast<std::uint64_t>(offset), data, size);
            });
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
    const elements::TranslationSettings settings = TranslationSettingsOf(options);
    auto element = std::make_unique<elements::RawElement>();
    FilePass pass{options,
                  settings,
                  entry,
                  selection.get(),
                  controlBlock->bytes[0] >= 0xC0,
                  ClipBounds(options.clipRectangle),
                  *element};

    if (readAhead) {
        KeptElements kept;
        ReadAhead(*file, pass.clipBounds, colorTableSearch, kept, options.colorTableReadAhead);
        file->ObserveReads(nullptr);
        if (colorTableSearch.Done())
            PLXPrepareColorTable(options.context.get(), entry.path.c_str(), colorTableSearch);
        for (const KeptRun& run : kept.Runs()) {
            elements::ElementStream stream(run.bytes, run.length + run.lookahead, run.offset);
            if (!pass.Elements(stream, run.offset + static_cast<long>(run.length))) return 0;
        }
    }
    pass.Elements(*file, -1);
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
