// MapContext.h: the layout of the MapContext, its arena and the translation
// list entries (private to gen_output).
#pragma once

#include <cstddef>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <thread>
#include <vector>

#include "output/Plx.h"
#include "output/TranslationList.h"
#include "resources/ColorTable.h"
#include "resources/FontMap.h"
#include "resources/FontResource.h"

namespace output {

// Memory for geometry, texts and the blocks of the entry lists. Blocks are
// taken in large chunks and released together with the context; nothing is
// freed one by one.
class Arena {
public:
    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Memory for `size` bytes aligned to `align` (a power of two up to 16),
    // or null when memory is exhausted.
    void* Allocate(std::size_t size, std::size_t align = 16);
    char* CopyText(const char* text, std::size_t length);

    // Blocks straight from the system (mmap), given back when the arena
    // goes: for an arena released long before the run ends, whose blocks
    // the allocator would otherwise keep for the thread that made them.
    void UseSystemBlocks() { systemBlocks_ = true; }

    // Refuse allocations once `bytes` have been handed out (negative: no
    // limit); output::SetMemoryLimit.
    void SetLimit(long long bytes) { limit_ = bytes; }
    bool Limited() const { return limit_ >= 0; }
    std::size_t BytesInUse() const { return used_; }
    // Takes over the blocks of `other`, which is left empty: what was
    // handed out from them stays where it is.
    void Adopt(Arena& other);

private:
    struct Block {
        Block* next;
        std::size_t size;
        std::size_t used;
        bool system; // from mmap (UseSystemBlocks), else malloc
    };
    void* NewBlock(std::size_t bytes) const;
    void FreeBlock(Block* block) const;

    Block* head_ = nullptr;
    std::size_t used_ = 0;
    long long limit_ = -1;
    bool systemBlocks_ = false;
};

// A list of fixed-size records in arena blocks that double in size up to
// kMaxBlock records: appending never moves a record, and a million entries
// take a few hundred blocks.
template <class T>
class BlockList {
public:
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kMaxBlock = 1 << 14;

    // The slot the next Commit() appends, or null when memory is exhausted.
    T* Next(Arena& arena)
    {
        if (count_ == capacity_ && !Grow(arena)) return nullptr;
        return &Slot(count_);
    }
    void Commit() { ++count_; }
    // Drops the records from `count` on (their room is used again).
    void Truncate(std::size_t count) { count_ = std::min(count, count_); }
    std::size_t Count() const { return count_; }
    const T& operator[](std::size_t i) const { return const_cast<BlockList*>(this)->Slot(i); }

    // Visits the records in order.
    template <class F>
    void ForEach(F&& f) const
    {
        std::size_t left = count_;
        for (std::size_t b = 0; left > 0; ++b) {
            const std::size_t n = std::min(left, BlockSize(b));
            for (std::size_t i = 0; i < n; ++i) f(blocks_[b][i]);
            left -= n;
        }
    }

private:
    // Blocks 0..k of sizes 16, 32, ... up to kMaxBlock, then kMaxBlock each.
    static constexpr int kDoublings = 10; // 16 << 10 == kMaxBlock
    static std::size_t BlockSize(std::size_t b) { return b < kDoublings ? kFirstBlock << b : kMaxBlock; }
    static constexpr std::size_t kGrowingRecords = kFirstBlock * ((std::size_t{1} << kDoublings) - 1);
    T& Slot(std::size_t i)
    {
        if (i >= kGrowingRecords) {
            const std::size_t j = i - kGrowingRecords;
            return blocks_[kDoublings + j / kMaxBlock][j % kMaxBlock];
        }
        // Block b starts at record 16 * (2^b - 1).
        const std::size_t k = i / kFirstBlock + 1;
        const int b = static_cast<int>(std::bit_width(k)) - 1;
        return blocks_[b][i - kFirstBlock * ((std::size_t{1} << b) - 1)];
    }
    bool Grow(Arena& arena)
    {
        const std::size_t b = blockCount_;
        if (b == blockRoom_) {
            // The table of blocks grows in the arena too: a new table twice the size.
            const std::size_t room = blockRoom_ ? blockRoom_ * 2 : 64;
            auto* table = static_cast<T**>(arena.Allocate(room * sizeof(T*), alignof(T*)));
            if (!table) return false;
            std::copy(blocks_, blocks_ + blockCount_, table);
            blocks_ = table;
            blockRoom_ = room;
        }
        auto* block = static_cast<T*>(arena.Allocate(BlockSize(b) * sizeof(T), alignof(T)));
        if (!block) return false;
        blocks_[b] = block;
        ++blockCount_;
        capacity_ += BlockSize(b);
        return true;
    }

    T** blocks_ = nullptr;
    std::size_t blockCount_ = 0;
    std::size_t blockRoom_ = 0;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};

struct Point2 {
    double x, y;
};

// One insertion's geometry, shared by its display and hotspot entries, with
// the group it was inserted in. The data follow the header in the arena:
// polylines and polygons their points (as whole design units when every
// coordinate is one, else as master-unit doubles); symbols and text the
// origin, text then its bytes and a terminator; ellipses the centre and the
// ends of the two conjugate diameters.
struct EntryGeometry {
    double groupSize = -1.0;
    long group = 0;
    std::int32_t count = 0;      // points, or the bytes of the text
    std::uint8_t kind = 0;       // a GeometryKind; 0 is drawn as nothing
    std::uint8_t byOrigin = 0;   // symbol: the glyph's own origin is placed there
    std::uint8_t unitPoints = 0; // points held as int32 design units
};
static_assert(sizeof(EntryGeometry) == 24);

inline GeometryKind KindOf(const EntryGeometry* g)
{
    return static_cast<GeometryKind>(g->kind);
}
inline const void* DataOf(const EntryGeometry* g)
{
    return g + 1;
}
// Symbols, text and ellipses: the origin or centre, then the ellipse's ends.
inline const Point2* PlacedPoints(const EntryGeometry* g)
{
    return static_cast<const Point2*>(DataOf(g));
}
inline const char* TextOf(const EntryGeometry* g)
{
    return reinterpret_cast<const char*>(PlacedPoints(g) + 1);
}

struct EntrySymbology {
    // drawn kinds
    int weight = 0;
    int lineType = 1;
    std::uint8_t colour[3] = {};
    std::uint8_t fillColour[3] = {};
    std::uint8_t filled = 0;
    // symbol and text
    resources::Font* font = nullptr;
    float angle = 0;
    std::uint8_t glyphCode = 0;
    double size = 0;
    resources::ColorTable* colourTable = nullptr;
};

// Entries name their symbology by its number in the run's table: a map
// holds a few dozen different ones.
struct DisplayEntry {
    const EntryGeometry* geometry;
    std::uint32_t symbology : 31;
    std::uint32_t fillPicture : 1; // drawn in the overlay's fill picture
    std::int32_t overlay;
};
static_assert(sizeof(DisplayEntry) == 16);

// The URL is a shared head (a number in the table of heads, 0 for none)
// followed by the entry's own tail: consecutive elements of a view share
// most of theirs.
struct HotspotEntry {
    const EntryGeometry* geometry;
    const char* urlTail;
    std::uint32_t symbology;
    std::uint32_t urlHead;
};
static_assert(sizeof(HotspotEntry) == 24);

struct UrlHead {
    const char* text;
    std::size_t length;
};

// Symbologies already resolved from a line or area rule's texts, by those
// texts: a rule's colour is looked up once, not once per element.
struct SymbologyCache {
    std::string key; // scratch, reused
    // The last few found, matched first: a view's draw and hotspot sides
    // take turns.
    static constexpr int kRecent = 4;
    std::string recentKey[kRecent];
    std::uint32_t recentIndex[kRecent] = {};
    int nextRecent = 0;
    std::unordered_map<std::string, std::uint32_t> known;
};

struct AttributeState {
    int interiorStyle = 0;
    std::uint8_t fillColour[3] = {};
    std::uint8_t edgeColour[3] = {};
    int edgeVisible = 0;
    int edgeType = 0;
    long edgeWidth = 0;
    std::uint8_t lineColour[3] = {};
    long lineWidth = 0;
    int lineType = 0;
    std::uint8_t textColour[3] = {};
};

constexpr std::size_t kMessageSize = 255;
constexpr std::size_t kNameSize = 256; // up to 255 characters
constexpr std::size_t kBrandingMax = 254;

// What a list segment (output/ListSegment.h) keeps beside its entries.
struct alignas(64) SegmentState {
    MapContext* run = nullptr; // whose colour tables it reads
    Arena entryArena;          // its entry blocks, released once appended
    // Geometries with a group number: renumbered after the run's groups.
    std::vector<EntryGeometry*> grouped;
    // The open group and the group size the run will have where the segment
    // starts are not known while it is made: it starts as after a group's
    // end and notes whether it read either before it set it (kGroup*).
    unsigned char groupState = 0;
    // Every point the extent grew by: unlike the extent, which starts again
    // while the list has no display entry, this holds them all, for a run
    // whose list already has some.
    bool anyPoints = false;
    double allXmin = 0, allYmin = 0, allXmax = 0, allYmax = 0;
    // The run's message when the segment was made, and whether the segment
    // handed it out before it set one of its own.
    char startMessage[kMessageSize + 1] = {};
    bool startMessageRead = false;
};
enum : unsigned char { kGroupRead = 1, kGroupWritten = 2, kGroupSizeRead = 4, kGroupSizeWritten = 8 };

} // namespace output

// The output-side state of one run (declared in output/Plx.h). On cache
// lines of its own: list segments and drawing states are made one after the
// other and each is changed by a thread of its own all the time.
struct alignas(64) MapContext {
    // The removal of the picture the run's picture replaced (see
    // common::AtomicFile::Commit), waited for once everything else is
    // released: the two overlap.
    std::jthread replacedPictureRemoval;
    // Declared next, so that the lists and texts in it go last but for it.
    output::Arena arena;
    output::BlockList<output::DisplayEntry> displays;
    output::BlockList<output::HotspotEntry> hotspots;
    std::vector<output::EntrySymbology> symbologies;
    std::vector<output::UrlHead> urlHeads; // head n is urlHeads[n - 1]
    output::SymbologyCache symbologyCache;
    // Design units per master unit (0: not known): points that are whole
    // design units are kept as such.
    double designUnits = 0;

    bool extentSet = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double centreX = 0, centreY = 0, scale = 0;
    std::int32_t vdcX1 = 0, vdcY1 = 0, vdcX2 = 0, vdcY2 = 0;

    std::uint8_t encoding = PLX_ENCODING_BINARY;
    char message[output::kMessageSize + 1] = {};
    char outputFile[output::kNameSize] = {};
    char siteAddress[output::kNameSize] = {};
    std::uint8_t background[3] = {0, 0, 0};
    std::uint8_t frame[3] = {0, 0, 0};
    std::uint8_t border[3] = {0, 0, 0};
    char branding[output::kBrandingMax + 1] = {};

    resources::ColorTableCache colourTables;
    resources::FontCache fonts; // the run's fonts and glyphs, released with the context
    resources::FontMapCache fontMaps;
    output::AttributeState attributes;
    // The library call the composition makes now, as CGM_CALL names it
    // (nullptr for a call whose failure writes no message): the library
    // keeps it with each buffer its writer thread writes, so that a write
    // that fails there is reported as that call's failure.
    const char* cgmCall = nullptr;

    long group = 0;
    long groupCounter = 0;
    double groupSize = -1.0;

    // Threads the composition may use (PLXSetThreads).
    unsigned threads = 1;

    // Where the entry lists take their blocks: the arena, or a segment's own.
    output::Arena* entryArena = &arena;
    std::unique_ptr<output::SegmentState> segment; // list segments only
};

namespace output {

// The open group and the group size, read and set. A segment notes which it
// read before it set them (SegmentState::groupState).
inline long CurrentGroup(MapContext* context)
{
    if (context->segment && !(context->segment->groupState & kGroupWritten))
        context->segment->groupState |= kGroupRead;
    return context->group;
}
inline double CurrentGroupSize(MapContext* context)
{
    if (context->segment && !(context->segment->groupState & kGroupSizeWritten))
        context->segment->groupState |= kGroupSizeRead;
    return context->groupSize;
}
inline void SetGroup(MapContext* context, long group)
{
    if (context->segment) context->segment->groupState |= kGroupWritten;
    context->group = group;
}
inline void SetGroupSize(MapContext* context, double size)
{
    if (context->segment) context->segment->groupState |= kGroupSizeWritten;
    context->groupSize = size;
}

// Point i of a polyline or polygon, in master units.
inline Point2 PointAt(const MapContext* context, const EntryGeometry* g, int i)
{
    if (g->unitPoints) {
        const auto* units = static_cast<const std::int32_t*>(DataOf(g));
        return {units[2 * i] / context->designUnits, units[2 * i + 1] / context->designUnits};
    }
    return static_cast<const Point2*>(DataOf(g))[i];
}

// Sets the message buffer (printf style).
void SetMessage(MapContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Runs the composition of the map into the CGM file named in the context.
// 0 when the file is complete, 1 otherwise (message buffer set).
int ComposeMap(MapContext* context);

} // namespace output
