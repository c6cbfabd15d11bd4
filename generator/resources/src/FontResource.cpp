// FontResource.cpp: fonts, glyph search and stroke decoding.
#include "resources/FontResource.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <memory>
#include <string>
#include <unordered_map>

#include "FontPool.h"
#include "FontResourceFile.h"

namespace resources {

namespace {
// Opens fonts from resource files and hands out their glyphs as decoded strokes. OpenFont looks up
// the font's id in the file's name list and notes where its four resources lie, without reading
// them. GetGlyph then goes from header to character table to offset table to the glyph's vectors,
// and keeps the decoded result with the font. The raw bytes pass through two pools shared by all
// fonts, so loading for one font can drop blocks of another. A font must be opened first, because
// that also creates the pools.
constexpr std::size_t kTablePoolSize = 11052;
constexpr std::size_t kVectorPoolSize = 150100;
// A font without a space glyph gives no glyph for it, where other missing codes fall back to the
// default character.
constexpr int kSpace = 32;
} // namespace

class Font {
public:
    int fileSlot = -1;
    std::uint32_t fontId = 0;
    ResourceLocation header, charTable, vectorOffsets, vectors;
    PoolBlock headerBlock, charTableBlock, offsetsBlock;
    // Keyed by index and not by code, so codes that fall back to the default character share one
    // raw block.
    std::map<int, PoolBlock> vectorBlocks; // by character-table index
    int defaultIndex = -2;                 // -2: not searched yet, -1: none
    // Held by pointer so that a Glyph handed to a caller stays where it is when the map grows.
    std::unordered_map<int, std::unique_ptr<Glyph>> glyphs;
};

struct FontCache::Impl {
    OpenFileTable files;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    std::unique_ptr<FontPool> tablePool, vectorPool;
    std::string lastError;
    // Counts emptyings, not reads; emptying both pools together counts once.
    long poolReloads = 0;

    void SetError(const char* format, const char* path);
    // Reads one font resource into the table pool (or finds it there).
    unsigned char* LoadTableBlock(Font& font, const ResourceLocation& where, PoolBlock& block);
    // Reads one glyph's vectors into the vector pool (or finds them there).
    unsigned char* LoadVectorBlock(Font& font, int index, std::uint32_t offset, std::uint32_t size);
};

void FontCache::Impl::SetError(const char* format, const char* path)
{
    char text[600];
    std::snprintf(text, sizeof text, format, path);
    lastError = text;
}

// The returned pointer lasts only until a later load empties or grows the table pool, so callers
// copy out what they need before loading the next table.
unsigned char* FontCache::Impl::LoadTableBlock(Font& font, const ResourceLocation& where, PoolBlock& block)
{
    if (tablePool->Holds(block)) return tablePool->Data(block);
    if (!tablePool->Take(where.size, &block)) {
        // Emptying the table pool drops the cached tables of every font and, with
        // them, every cached vector block.
        tablePool->Empty();
        vectorPool->Empty();
        ++poolReloads;
        // Grows only if the block exceeds the whole pool: 11055 bytes against 11052 is 3 short,
        // rounded up to 4, giving 11056.
        tablePool->GrowFor(where.size);
        if (!tablePool->Take(where.size, &block)) return nullptr;
    }
    unsigned char* data = tablePool->Data(block);
    if (!ReadAt(files.Stream(font.fileSlot), where.offset, data, where.size)) {
        // Take has already marked the block as loaded. Without this reset the next call would find
        // it in the pool and return bytes that were not fully read.
        block.generation = 0;
        return nullptr;
    }
    return data;
}

unsigned char* FontCache::Impl::LoadVectorBlock(Font& font, int index, std::uint32_t offset,
                                                std::uint32_t size)
{
    // A first request creates an entry of generation 0, which the pool does not hold because its
    // own count starts at 1.
    PoolBlock& block = font.vectorBlocks[index];
    if (vectorPool->Holds(block)) return vectorPool->Data(block);
    if (!vectorPool->Take(size, &block)) {
        // The table pool is left alone here, so table pointers survive a vector load, though not
        // the other way round.
        vectorPool->Empty();
        ++poolReloads;
        vectorPool->GrowFor(size);
        if (!vectorPool->Take(size, &block)) return nullptr;
    }
    unsigned char* data = vectorPool->Data(block);
    if (!ReadAt(files.Stream(font.fileSlot), font.vectors.offset + offset, data, size)) {
        block.generation = 0;
        return nullptr;
    }
    return data;
}

namespace {

// Binary search of the character table, with the reader's extra probe of
// one more index before each halving. Returns the index or -1.
int SearchCharTable(const unsigned char* table, int n, int c)
{
    // Needs n entries of 20 bytes, sorted by the code in their first two bytes.
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int m = GetU16(table + 20 * mid);
        if (c == m) return mid;
        // For c above m this is where c would lie if the codes ran on without gaps: m = 65 at mid
        // = 10 and c = 70 gives 15. A miss costs one comparison and the halving goes on as usual.
        const int probe = c < m ? (m - c) - mid : (c - m) + mid;
        if (probe >= 0 && probe < n - 1 && GetU16(table + 20 * probe) == c) return probe;
        if (c < m)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// Decodes the strokes of one glyph's vector block; false when it is malformed.
bool DecodeStrokes(const unsigned char* data, std::uint32_t size, Glyph& glyph)
{
    if (size < 12) return false;
    // The stroke count sits at byte 8 of a 12-byte head. Each stroke adds 4 bytes and 4 per point,
    // so one stroke of two points makes a block of 24 bytes.
    const std::uint32_t strokes = GetU32(data + 8);
    std::size_t at = 12;
    for (std::uint32_t s = 0; s < strokes; ++s) {
        if (at + 4 > size) return false;
        GlyphStroke stroke;
        stroke.kind = data[at];
        stroke.colour = data[at + 1];
        const std::uint16_t k = GetU16(data + at + 2);
        // Checked before the points are allocated or read, so a count too large for the block
        // fails here instead of reading past its end.
        if (at + 4 + 4ull * k > size) return false;
        stroke.points.resize(k);
        for (std::uint16_t p = 0; p < k; ++p) {
            const unsigned char* q = data + at + 4 + 4 * p;
            stroke.points[p] = {GetS16(q), GetS16(q + 2)};
            glyph.xmin = std::min<int>(glyph.xmin, stroke.points[p].x);
            glyph.ymin = std::min<int>(glyph.ymin, stroke.points[p].y);
            glyph.xmax = std::max<int>(glyph.xmax, stroke.points[p].x);
            glyph.ymax = std::max<int>(glyph.ymax, stroke.points[p].y);
        }
        at += 4 + 4ull * k;
        glyph.strokes.push_back(std::move(stroke));
    }
    return true;
}

// Finds `fontName` in the file's 'ftNM' list. 1 found, 0 not there, -1 when
// the list is unreadable or empty.
int FindFontId(std::FILE* file, const char* fontName, std::uint32_t* id)
{
    ResourceLocation names;
    if (!FindResource(file, kTypeFontNames, 1, &names) || names.size < 8) return -1;
    std::vector<unsigned char> list(names.size);
    if (!ReadAt(file, names.offset, list.data(), list.size())) return -1;
    const std::uint32_t count = GetU32(list.data() + 4);
    if (count < 1) return -1;
    std::size_t at = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Also catches the padding of the last name carrying the position past the end, and so
        // keeps the subtraction below from wrapping.
        if (at + 20 > list.size()) return -1;
        const std::uint32_t fontId = GetU32(list.data() + at + 8);
        const std::uint32_t length = GetU32(list.data() + at + 16);
        at += 20;
        if (length > list.size() - at) return -1;
        const char* name = reinterpret_cast<const char*>(list.data() + at);
        // The stored length includes the terminating zero: "Roman" is stored with length 6, and
        // the next entry starts 8 bytes on.
        if (std::strlen(fontName) + 1 == length && std::memcmp(name, fontName, length) == 0) {
            *id = fontId;
            return 1;
        }
        at += (length + 3) & ~std::size_t(3);
    }
    return 0;
}

} // namespace

FontCache::FontCache() : impl_(std::make_unique<Impl>()) {}

FontCache::~FontCache() = default;

Font* FontCache::OpenFontOrThrow(const char* path, const char* fontName)
{
    Impl& L = *impl_;
    const std::string key = std::string(path) + fontName;
    if (auto it = L.fonts.find(key); it != L.fonts.end()) return it->second.get();

    // A null result with this text still empty means that the font or one of its resources was not
    // found; FontMapCache::LookupFont relies on that.
    L.lastError.clear();
    const int slot = L.files.Acquire(path);
    if (slot == kResourceTableFull) {
        char text[600];
        std::snprintf(text, sizeof text,
                      "Error: Unable to open resource file <%s>: %d resource files are open already", path,
                      kMaxOpenResourceFiles);
        L.lastError = text;
        return nullptr;
    }
    std::FILE* file = L.files.Stream(slot);
    if (!file || !HasResourceType(file, kTypeFontNames)) {
        L.files.Release(slot);
        L.SetError("Error: Unable to open resource file <%s>", path);
        return nullptr;
    }
    std::uint32_t fontId = 0;
    const int found = FindFontId(file, fontName, &fontId);
    if (found < 0) {
        L.files.Release(slot);
        L.SetError("Error: <%s> is not a font resource file. Missing 'ftNM' resource.", path);
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->fileSlot = slot;
    font->fontId = fontId;
    // The size test covers the header fields GetGlyphOrThrow reads, the last of which takes bytes
    // 58 and 59.
    if (found == 0 || !FindResource(file, kTypeFontHeader, fontId, &font->header) ||
        !FindResource(file, kTypeCharTable, fontId, &font->charTable) ||
        !FindResource(file, kTypeVectorOffsets, fontId, &font->vectorOffsets) ||
        !FindResource(file, kTypeGlyphVectors, fontId, &font->vectors) || font->header.size < 60) {
        L.files.Release(slot);
        return nullptr;
    }
    // Each pool on its own: memory may run out between the two.
    if (!L.tablePool) L.tablePool = std::make_unique<FontPool>(kTablePoolSize);
    // Made before the font is stored, so a font found in the cache implies that both pools exist;
    // the load functions do not test for null.
    if (!L.vectorPool) L.vectorPool = std::make_unique<FontPool>(kVectorPoolSize);
    Font* result = font.get();
    L.fonts.emplace(key, std::move(font));
    return result;
}

const Glyph* FontCache::GetGlyphOrThrow(Font* font, int code)
{
    Impl& L = *impl_;
    if (!font) return nullptr;
    // Codes come from a (signed) byte: 128..255 are looked up as 65408..65535.
    const int c = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(code)));
    // Keyed by the converted code, so 200 is found under 65480. Failures are not stored and are
    // tried again on the next call.
    if (auto it = font->glyphs.find(c); it != font->glyphs.end()) return it->second.get();

    // Each table is used up before the next is loaded: loading one may empty
    // the pool and so drop the others.
    const unsigned char* header = L.LoadTableBlock(*font, font->header, font->headerBlock);
    if (!header) return nullptr;
    const int n = GetU16(header + 32);
    const int defaultCode = GetU16(header + 38);
    const int height = GetS16(header + 52) + GetS16(header + 58);
    // These sizes keep the later reads at 20 * index and 8 * index inside their tables.
    if (n <= 1 || font->charTable.size < 20u * n || font->vectorOffsets.size < 8u * n) return nullptr;

    const unsigned char* table = L.LoadTableBlock(*font, font->charTable, font->charTableBlock);
    if (!table) return nullptr;
    int index = SearchCharTable(table, n, c);
    if (index < 0) {
        if (c == kSpace) return nullptr;
        // Searched while the character table is still loaded, since reading the offsets may drop
        // it. A result of -1 is remembered too, so the search runs once per font.
        if (font->defaultIndex == -2) font->defaultIndex = SearchCharTable(table, n, defaultCode);
        index = font->defaultIndex;
        if (index < 0) return nullptr;
    }
    const unsigned char* offsets = L.LoadTableBlock(*font, font->vectorOffsets, font->offsetsBlock);
    if (!offsets) return nullptr;
    const std::uint32_t vecOffset = GetU32(offsets + 8 * index);
    const std::uint32_t vecSize = GetU32(offsets + 8 * index + 4);

    auto glyph = std::make_unique<Glyph>();
    glyph->height = height;
    // Size 0 is a glyph without strokes, not an error: it is still returned and carries the font's
    // height.
    if (vecSize != 0) {
        // Compared by subtraction because the sum of two 32-bit values could wrap and pass the
        // test.
        if (vecOffset > font->vectors.size || vecSize > font->vectors.size - vecOffset) return nullptr;
        const unsigned char* data = L.LoadVectorBlock(*font, index, vecOffset, vecSize);
        if (!data || !DecodeStrokes(data, vecSize, *glyph)) return nullptr;
    }
    const Glyph* result = glyph.get();
    // Stored under the requested code even when the default character was used, so the next
    // request for it skips the tables.
    font->glyphs.emplace(c, std::move(glyph));
    return result;
}

// The font layer throws to no caller: memory that runs out while a font or
// a glyph is read fails that font or glyph, as a damaged file would.
Font* FontCache::OpenFont(const char* path, const char* fontName)
{
    try {
        return OpenFontOrThrow(path, fontName);
    } catch (const std::bad_alloc&) {
        impl_->SetError("Error: Insufficient memory while reading resource file <%s>", path);
        return nullptr;
    }
}

const Glyph* FontCache::GetGlyph(Font* font, int code)
{
    try {
        return GetGlyphOrThrow(font, code);
    } catch (const std::bad_alloc&) {
        // Unlike OpenFont, this leaves LastError as it was, so the caller learns only that there
        // is no glyph.
        return nullptr;
    }
}

const char* FontCache::LastError() const
{
    // The pointer belongs to the stored text and may go stale at the next OpenFont.
    return impl_->lastError.c_str();
}

FontResourceStats FontCache::Stats() const
{
    FontResourceStats stats;
    stats.filesOpened = impl_->files.OpenedEver();
    stats.filesOpenNow = impl_->files.OpenNow();
    stats.poolReloads = impl_->poolReloads;
    return stats;
}

} // namespace resources
