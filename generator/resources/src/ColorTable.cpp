// ColorTable.cpp: colour resolution, the default table and colour-table files.
#include "resources/ColorTable.h"

#include "common/FileHandle.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace resources {

namespace {

constexpr std::uint8_t kFixedEntries[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {0, 255, 0},     {255, 0, 0},     {255, 255, 0},
    {255, 0, 255}, {255, 127, 0},   {0, 255, 255}, {64, 64, 64},    {192, 192, 192}, {254, 0, 96},
    {160, 224, 0}, {0, 254, 160},   {128, 0, 160}, {176, 176, 176},
};

void SetMessage(char* message, std::size_t size, const char* text)
{
    if (message && size) std::snprintf(message, size, "%s", text);
}

// Reads a decimal integer as the C run time's atoi-like scan would, but a text
// that does not start with a number gives -1.
int ReadColorNumber(const char* text)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text) return -1;
    return static_cast<int>(value);
}

// The colour table is 38 + 768 bytes; elements longer than a header and 758
// words cannot be it and are stepped over without being looked at.
constexpr std::size_t kTableElementMax = 1520;
constexpr std::size_t kTableElementMin = 38 + 768;

// Whether the element whose header is at `header` may be the colour table:
// everything else is decided by its header and stepped over unread, so a
// reader that seeks past such an element's body loses the search nothing.
bool MayBeTable(const std::uint8_t* header)
{
    const unsigned word0 = header[0] | (header[1] << 8);
    const std::size_t elementBytes = 4 + 2 * std::size_t(header[2] | (header[3] << 8));
    return word0 != 0 && !(word0 & 0x8000) && elementBytes >= kTableElementMin &&
           elementBytes <= kTableElementMax && (header[1] & 0x7F) == 5 && (header[0] & 0x3F) == 1;
}

void NoColorMapMessage(char* message, std::size_t messageSize, const char* path)
{
    if (message && messageSize)
        std::snprintf(message, messageSize, "No Color Map in specified file: %s - default colors used\n",
                      path);
}

} // namespace

ColorTableCache::~ColorTableCache()
{
    while (head_) {
        ColorTable* next = head_->next;
        delete head_;
        head_ = next;
    }
}

ColorTable* ColorTableCache::Find(const char* name) const
{
    for (ColorTable* t = head_; t; t = t->next)
        if (std::strcmp(t->name, name) == 0) return t;
    return nullptr;
}

void ColorTableCache::Prepare(const char* name, const ColorTableSearch& search)
{
    const bool found = search.Result() == ColorTableSearch::State::Found;
    if (!found && search.Result() != ColorTableSearch::State::NotFound) return;
    if (Find(name)) return;
    for (const Prepared& p : prepared_)
        if (p.name == name) return;
    Prepared& p = prepared_.emplace_back();
    p.name = name;
    p.found = found;
    if (found) std::memcpy(p.entries, search.Entries(), sizeof p.entries);
}

int ColorTableCache::TakePrepared(const char* name, std::uint8_t entries[256][3])
{
    for (auto p = prepared_.begin(); p != prepared_.end(); ++p) {
        if (p->name != name) continue;
        const bool found = p->found;
        if (found)
            std::memcpy(entries, p->entries, sizeof p->entries);
        else
            LoadDefaultColorTable(entries);
        prepared_.erase(p);
        return found ? 0 : 1;
    }
    return -1;
}

void ColorTableCache::Append(ColorTable* table)
{
    table->next = nullptr;
    if (tail_)
        tail_->next = table;
    else
        head_ = table;
    tail_ = table;
}

std::size_t ColorTableSearch::Scan(const std::uint8_t* bytes, std::size_t size)
{
    std::size_t at = 0;
    while (size - at >= 4) {
        const std::uint8_t* header = bytes + at;
        const unsigned word0 = header[0] | (header[1] << 8);
        if (word0 == 0xFFFF) {
            state_ = State::NotFound;
            return at;
        }
        const std::size_t elementBytes = 4 + 2 * std::size_t(header[2] | (header[3] << 8));
        if (!MayBeTable(header)) {
            // Stepped over unread; possibly beyond the bytes at hand.
            at += elementBytes;
            if (at > size) return at;
            continue;
        }
        if (size - at < elementBytes) return at;
        std::memcpy(entries_, header + 38, 768);
        state_ = State::Found;
        return at;
    }
    return at;
}

std::size_t ColorTableSearch::Wanted() const
{
    if (pending_.size() < 4) return 4;
    // The end word and elements stepped over are decided by their header.
    if (!MayBeTable(pending_.data())) return 4;
    return 4 + 2 * std::size_t(pending_[2] | (pending_[3] << 8));
}

void ColorTableSearch::Feed(std::uint64_t offset, const std::uint8_t* data, std::size_t size)
{
    if (Done()) return;
    const std::uint64_t held = next_ + pending_.size(); // the first byte not yet held
    if (offset + size <= held) return;
    if (offset > held) {
        state_ = State::Lost;
        pending_.clear();
        return;
    }
    data += held - offset;
    size -= static_cast<std::size_t>(held - offset);
    while (size > 0) {
        if (pending_.empty()) {
            // The usual case: whole elements straight from the caller's bytes.
            const std::size_t passed = Scan(data, size);
            next_ += passed;
            if (Done() || passed >= size) return;
            pending_.assign(data + passed, data + size); // an element cut at the end
            return;
        }
        // The element cut between two pieces: completed in pending_ with
        // what it still lacks, then on with the caller's bytes.
        const std::size_t take = std::min(size, Wanted() - pending_.size());
        pending_.insert(pending_.end(), data, data + take);
        data += take;
        size -= take;
        if (pending_.size() < Wanted()) continue;
        const std::size_t complete = pending_.size();
        const std::size_t passed = Scan(pending_.data(), complete);
        next_ += passed;
        pending_.clear();
        if (Done()) return;
        // An element stepped over may end beyond its header.
        const std::size_t beyond = passed - complete;
        if (beyond >= size) return;
        data += beyond;
        size -= beyond;
    }
}

void ColorTableSearch::End(std::uint64_t fileSize)
{
    if (Done()) return;
    // Every byte up to the end was handed over: the file ends inside the
    // search. Otherwise the search never saw the end.
    state_ = next_ + pending_.size() >= fileSize ? State::NotFound : State::Lost;
    pending_.clear();
}

void LoadDefaultColorTable(std::uint8_t entries[256][3])
{
    std::memcpy(entries, kFixedEntries, sizeof kFixedEntries);
    for (int i = 16; i < 256; ++i) {
        const int k = (i - 16) / 16;
        const std::uint8_t L = static_cast<std::uint8_t>(240 - 15 * k);
        const std::uint8_t O = static_cast<std::uint8_t>(122 - 5 * k);
        const std::uint8_t ramp[8][3] = {{0, L, L}, {L, L, L}, {0, 0, L}, {0, L, 0},
                                         {L, 0, 0}, {L, L, 0}, {L, 0, L}, {L, O, 0}};
        std::memcpy(entries[i], ramp[(i - 16) % 8], 3);
    }
}

int LoadColorTableFile(const char* path, std::uint8_t entries[256][3], char* message, std::size_t messageSize)
{
    // Only a regular file: a FIFO or a device would block or never end.
    common::FileHandle input = common::OpenInputFile(path);
    std::FILE* file = input.get();
    if (!file) {
        if (message && messageSize)
            std::snprintf(message, messageSize,
                          "Unable to open specified colour table file: %s - default colors used\n", path);
        LoadDefaultColorTable(entries);
        return 1;
    }
    // Read through one large buffer: a file without a colour table is read
    // to its end.
    constexpr std::size_t kReadSize = 1 << 20;
    std::vector<std::uint8_t> buffer(kReadSize);
    ColorTableSearch search;
    std::uint64_t offset = 0;
    while (!search.Done()) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got == 0) break;
        search.Feed(offset, buffer.data(), got);
        offset += got;
    }
    search.End(offset);
    input.reset();
    if (search.Result() == ColorTableSearch::State::Found) {
        std::memcpy(entries, search.Entries(), 768);
        return 0;
    }
    NoColorMapMessage(message, messageSize, path);
    LoadDefaultColorTable(entries);
    return 1;
}

bool ColorTableLoaded(const ColorTableCache& cache, const char* tableName)
{
    if (!tableName || !*tableName) tableName = kDefaultColorTableName;
    return std::strlen(tableName) > kColorTableNameMax || cache.Find(tableName) != nullptr;
}

int ResolveColor(ColorTableCache& cache, char* message, std::size_t messageSize, std::uint8_t rgb[3],
                 ColorTable** tableUsed, const char* colour, const char* tableName)
{
    if (!tableName || !*tableName) tableName = kDefaultColorTableName;
    if (std::strlen(tableName) > kColorTableNameMax) {
        SetMessage(message, messageSize, "Bad colormap specified");
        return 1;
    }
    if (!colour || !*colour || std::strlen(colour) > 3) {
        SetMessage(message, messageSize, "Bad color specified");
        return 1;
    }
    const int n = ReadColorNumber(colour);
    if (n < 0 || n > 255) {
        if (message && messageSize)
            std::snprintf(message, messageSize,
                          "Bad color specified, expected number between 0 and 255, got %s", colour);
        return 1;
    }
    ColorTable* table = cache.Find(tableName);
    if (!table) {
        // Owned here until the cache takes it: reading the file may run out
        // of memory too, and the run then ends without it.
        std::unique_ptr<ColorTable> made(new (std::nothrow) ColorTable);
        if (!made) {
            SetMessage(message, messageSize, "Unable to Allocate Memory for colormap");
            return 1;
        }
        std::snprintf(made->name, sizeof made->name, "%s", tableName);
        if (std::strcmp(tableName, kDefaultColorTableName) == 0)
            LoadDefaultColorTable(made->entries);
        else if (const int prepared = cache.TakePrepared(tableName, made->entries); prepared == 1)
            NoColorMapMessage(message, messageSize, tableName);
        else if (prepared == -1)
            LoadColorTableFile(tableName, made->entries, message, messageSize);
        table = made.release();
        cache.Append(table);
    }
    const std::uint8_t* entry = table->entries[(n + 1) % 256];
    if (rgb) std::memcpy(rgb, entry, 3);
    if (tableUsed) *tableUsed = table;
    return 0;
}

} // namespace resources
