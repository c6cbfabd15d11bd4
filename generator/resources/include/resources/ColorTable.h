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
#include <string>
#include <vector>

namespace resources {

constexpr const char* kDefaultColorTableName = "!";
constexpr std::size_t kColorTableNameMax = 255;

struct ColorTable {
    char name[kColorTableNameMax + 1] = {};
    std::uint8_t entries[256][3] = {};
    ColorTable* next = nullptr;
};

// The search for the colour table of a design file: the first element of
// type 5 on level 1 (neither deleted nor with a first word of 0) that holds
// 38 + 768 bytes; the search ends at the end-of-design word. It is handed
// the file's bytes as whoever reads the file gets them: in pieces of any
// size, with their file offsets, in any order after a seek. Bytes it has
// passed are ignored. An element that cannot be the table is decided by its
// header, so its body may be left out; a piece that starts beyond the next
// byte it needs leaves it Lost (the search must then read the file itself).
class ColorTableSearch {
public:
    enum class State {
        Searching, // more bytes are needed
        Found,     // Entries() holds the table
        NotFound,  // the end-of-design word, or the end of the file, came first
        Lost,      // bytes it needed were never handed to it
    };

    void Feed(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    // The file has `fileSize` bytes: a search still going ends with them.
    void End(std::uint64_t fileSize);

    State Result() const { return state_; }
    bool Done() const { return state_ != State::Searching; }
    const std::uint8_t (*Entries() const)[3] { return entries_; }

private:
    // Steps through the whole elements of `bytes` (file offset next_);
    // returns how many bytes it passed, more than `size` when an element
    // stepped over ends beyond them.
    std::size_t Scan(const std::uint8_t* bytes, std::size_t size);
    // How many bytes pending_ must hold for its element to be decided.
    std::size_t Wanted() const;

    State state_ = State::Searching;
    std::uint64_t next_ = 0;            // file offset of the next byte the search needs
    std::vector<std::uint8_t> pending_; // the bytes from next_ on that it holds
    std::uint8_t entries_[256][3] = {};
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

    // The finished search (Found or NotFound) of the design file `name`,
    // made by a reader of that file, to be used the first time a colour is
    // resolved through `name` instead of reading the file again; the
    // outcome, the colours and the message are those of reading it then.
    // Ignored for a table that is loaded or a search that did not finish.
    void Prepare(const char* name, const ColorTableSearch& search);
    // Takes the prepared search of `name` into `entries` (the defaults when
    // it found no table): 0 found, 1 not found, -1 when none was prepared.
    int TakePrepared(const char* name, std::uint8_t entries[256][3]);

private:
    struct Prepared {
        std::string name;
        bool found = false;
        std::uint8_t entries[256][3] = {};
    };

    ColorTable* head_ = nullptr;
    ColorTable* tail_ = nullptr;
    std::vector<Prepared> prepared_;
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

// Whether ResolveColor can resolve colours of `tableName` without loading
// anything: the table is in the cache, or the name is refused before any
// is looked for.
bool ColorTableLoaded(const ColorTableCache& cache, const char* tableName);

} // namespace resources
