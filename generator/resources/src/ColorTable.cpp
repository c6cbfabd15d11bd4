// ColorTable.cpp: colour resolution, the default table and colour-table files.
#include "resources/ColorTable.h"

#include "common/FileHandle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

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
    unsigned char element[1520];
    int found = 0;
    for (;;) {
        unsigned char header[4];
        if (std::fread(header, 1, 4, file) != 4) break;
        const unsigned word0 = header[0] | (header[1] << 8);
        if (word0 == 0xFFFF) break;
        const long bodyBytes = 2L * (header[2] | (header[3] << 8));
        if (word0 == 0 || (word0 & 0x8000)) {
            if (std::fseek(file, bodyBytes, SEEK_CUR) != 0) break;
            continue;
        }
        const int type = header[1] & 0x7F;
        const int level = header[0] & 0x3F;
        if (4 + bodyBytes > static_cast<long>(sizeof element)) {
            if (std::fseek(file, bodyBytes, SEEK_CUR) != 0) break;
            continue;
        }
        std::memcpy(element, header, 4);
        if (std::fread(element + 4, 1, bodyBytes, file) != static_cast<std::size_t>(bodyBytes)) break;
        if (type == 5 && level == 1 && 4 + bodyBytes >= 38 + 768) {
            std::memcpy(entries, element + 38, 768);
            found = 1;
            break;
        }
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
