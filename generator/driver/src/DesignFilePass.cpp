// The design-file pass and the session-marker pass.

#include "driver/DesignFilePass.h"

#include "FilePass.h"
#include "ParallelPass.h"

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

bool ReadsAheadForColorTable(const FileListEntry& entry, RunOptions& options)
{
    return options.clip && options.colorTableReadAhead != 0 && ColorTableIsInFile(entry, options);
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
                  *element,
                  options.report,
                  options.markerLists};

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
    TranslateRest(pass, *file, handle.get());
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
        if (!mdf::MatchElement(*options.mapDefinition, selection.get(), identity, match)) continue;
        elements::ElementStream stream = elements::MarkerElementStream(record);
        PLXBeginGroup(settings.context);
        if (elements::ReadElement(stream, *element) != elements::ReadStatus::Element) {
            PLXEndGroup(settings.context);
            continue;
        }
        // Paint specifications never apply to session markers.
        elements::TranslationRequest request = Request(*element, match, identity, record.Is3D());
        request.overlayFloor = mdf::kSessionMarkerOverlayFloor;
        Translate(options.report, settings, stream, request, options.markerFile, record.offset);
    }
    return 0;
}

} // namespace driver
