// ColorTable.h: design-file colour numbers to red, green and blue.
//
// A colour table has 256 entries; entry 0 is the background colour and entry
// k (1..255) the colour of design-file colour number k - 1. Tables are named
// "!" for the built-in default table, or by the path of a design file whose
// first type-5 level-1 element holds the colours. Each name is loaded once
// and kept in a ColorTableCache for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

constexpr const char* kDefaultColorTableName = "!";
constexpr std::size_t kColorTableNameMax = 255;

struct ColorTable {
    char name[kColorTableNameMax + 1] = {};
    std::uint8_t entries[256][3] = {};
    ColorTable* next = nullptr;
};

// The loaded tables of one run, in load order. Owns its tables.
class ColorTableCache {
public:
    ColorTableCache() = default;
    ~ColorTableCache();
    ColorTableCache(const ColorTableCache&) = delete;
    ColorTableCache& operator=(const ColorTableCache&) = delete;

    ColorTable* Find(const char* name) const; // exact, case-sensitive
    void Append(ColorTable* table);           // takes ownership
    ColorTable* First() const { return head_; }

private:
    ColorTable* head_ = nullptr;
    ColorTable* tail_ = nullptr;
};

// Fills `entries` with the built-in default table.
void LoadDefaultColorTable(std::uint8_t entries[256][3]);

// Reads the colour table of the design file `path` into `entries`. Returns 0
// when found; otherwise fills the default table, puts the fallback text in
// `message` (size `messageSize`) and returns 1.
int LoadColorTableFile(const char* path, std::uint8_t entries[256][3], char* message,
                       std::size_t messageSize);

// Resolves the colour text `colour` (a design-file colour number 0..255)
// against the table named `tableName` (null or empty: "!"), loading the
// table on first use. Stores the colour in rgb and the table in *tableUsed
// (either may be null). Returns 0, or 1 with the failure text in `message`.
int ResolveColor(ColorTableCache& cache, char* message, std::size_t messageSize, std::uint8_t rgb[3],
                 ColorTable** tableUsed, const char* colour, const char* tableName);

} // namespace resources
