// ColorTable.cpp: colour resolution, the default table and colour-table files.
#include "resources/ColorTable.h"

#include "common/FileHandle.h"

#include <cstdio>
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

// The search for the colour table reads a design file through one large
// buffer and hops from element header to element header: a file without a
// colour table is read to its end, and two C stream calls per element made
// that search cost as much as the whole design-file pass of a small map.
class HeaderHops {
public:
    explicit HeaderHops(std::FILE* file) : file_(file), buffer_(kBufferSize)
    {
        // Stepping over an element seeks, as the search always did: on a
        // stream that cannot seek the search ends there.
        seekable_ = std::fseek(file, 0, SEEK_CUR) == 0;
    }

    // The next `count` bytes (at most a buffer), or null when the file ends
    // first; the position stays.
    const unsigned char* Next(std::size_t count)
    {
        if (size_ - position_ < count) {
            std::memmove(buffer_.data(), buffer_.data() + position_, size_ - position_);
            size_ -= position_;
            position_ = 0;
            while (size_ < count) {
                const std::size_t got = std::fread(buffer_.data() + size_, 1, buffer_.size() - size_, file_);
                if (got == 0) return nullptr;
                size_ += got;
            }
        }
        return buffer_.data() + position_;
    }
    void Consume(std::size_t count) { position_ += count; }
    // Moves `count` bytes on; false when the stream cannot seek. A position
    // past the end is taken, and the next Next finds nothing.
    bool Skip(std::size_t count)
    {
        if (!seekable_) return false;
        if (count <= size_ - position_) {
            position_ += count;
            return true;
        }
        count -= size_ - position_;
        position_ = size_ = 0;
        return std::fseek(file_, static_cast<long>(count), SEEK_CUR) == 0;
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    bool seekable_ = false;
};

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

void ColorTableCache::Append(ColorTable* table)
{
    table->next = nullptr;
    if (tail_)
        tail_->next = table;
    else
        head_ = table;
    tail_ = table;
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
    // A header and at most 758 words; longer elements cannot be the colour table
    // (it is 38 + 768 bytes) and are stepped over without being read.
    constexpr std::size_t kElementMax = 1520;
    HeaderHops hops(file);
    int found = 0;
    for (;;) {
        const unsigned char* header = hops.Next(4);
        if (!header) break;
        const unsigned word0 = header[0] | (header[1] << 8);
        if (word0 == 0xFFFF) break;
        const std::size_t bodyBytes = 2 * std::size_t(header[2] | (header[3] << 8));
        const int type = header[1] & 0x7F;
        const int level = header[0] & 0x3F;
        if (word0 == 0 || (word0 & 0x8000) || 4 + bodyBytes > kElementMax) {
            hops.Consume(4);
            if (!hops.Skip(bodyBytes)) break;
            continue;
        }
        const unsigned char* element = hops.Next(4 + bodyBytes);
        if (!element) break;
        if (type == 5 && level == 1 && 4 + bodyBytes >= 38 + 768) {
            std::memcpy(entries, element + 38, 768);
            found = 1;
            break;
        }
        hops.Consume(4 + bodyBytes);
    }
    input.reset();
    if (found) return 0;
    if (message && messageSize)
        std::snprintf(message, messageSize, "No Color Map in specified file: %s - default colors used\n",
                      path);
    LoadDefaultColorTable(entries);
    return 1;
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
        else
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
