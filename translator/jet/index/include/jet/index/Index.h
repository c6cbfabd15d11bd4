// Index keys and index pages of a Jet 3.0 (Access 97) database.
//
// Three parts, used by the writer when it stores a table's indexes:
//   - encodeKey: the bytes Jet 3 sorts an index by, for one row's values of
//     the index columns (General 97 sort order for text);
//   - writeIndexPages: the leaf (0x04) and intermediate (0x03) pages of one
//     index, written as its entries stream in in index order (only one leaf
//     page and the levels above the leaves are held); buildIndexPages does
//     the same for entries held in memory;
//   - readIndexEntries / decodeIndexPage: the way back, to check what was
//     written (ours or Access's).
//
// Misuse by the caller (value of the wrong kind for a column, counts that
// differ, an entry too large for any page) throws std::invalid_argument or
// std::length_error; nothing else throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace jet::index {

inline constexpr std::size_t kPageSize = 2048; // Jet 3 page size
using Page = std::array<std::uint8_t, kPageSize>;

// Column types that can take part in an index key.
enum class KeyType {
    Boolean,  // bool
    Byte,     // int64 0..255
    Integer,  // int64, 16 bits
    Long,     // int64, 32 bits
    Currency, // int64, the stored value (units of 1/10000)
    Single,   // double, stored as a 32-bit float
    Double,   // double
    DateTime, // double, days since 1899-12-30
    Text,     // string in code page 1252, General 97 sort order
    Binary,   // string holding the raw bytes
};

// The key type of a column by its Jet 3 column type (the type byte of a
// table definition: 1 yes/no, 2 byte, 3 integer, 4 long, 5 currency,
// 6 single, 7 double, 8 date/time, 9 binary, 10 text, 15 GUID, keyed as its
// 16 bytes); none for the types no index takes (long binary, memo).
std::optional<KeyType> keyTypeOfColumn(std::uint8_t jetType);

struct KeyColumn {
    KeyType type = KeyType::Long;
    bool descending = false;
};

// One column value; std::nullopt is SQL NULL. Which alternative a column
// takes is given with KeyType above (Single, Double and DateTime also take
// an int64).
using KeyValue = std::variant<bool, std::int64_t, double, std::string>;

// The key bytes of one index entry: for each column its flag byte and its
// encoded value, in column order. A Boolean column never has a null entry
// (a null yes/no value is indexed as No, as Jet does).
std::string encodeKey(const std::vector<KeyColumn>& columns,
                      const std::vector<std::optional<KeyValue>>& values);

// The bytes of a General 97 text key for one value without its flag byte,
// ascending (exposed for tests and for seeks on a single text column).
std::string encodeGeneral97Text(const std::string& cp1252Text);

// One entry of an index: the key and the row it points to.
struct Entry {
    std::string key;
    std::uint32_t page = 0; // data page of the row (24 bits are stored)
    std::uint8_t row = 0;   // row number on that page

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Index order: key bytes as unsigned bytes (a shorter key that is a prefix
// of a longer one comes first), then data page, then row.
bool entryLess(const Entry& a, const Entry& b);
void sortEntries(std::vector<Entry>& entries);

struct BuiltIndex {
    std::uint32_t rootPage = 0;
    // Every page of the index with its number, leaves first, root last.
    std::vector<std::pair<std::uint32_t, Page>> pages;
    // Number of distinct keys (what the table definition records per index).
    std::uint32_t uniqueKeyCount = 0;
};

// Lays out one index: sorts the entries, fills leaf pages in order, and adds
// levels of intermediate pages until one page holds the top level, which is
// the root. An empty index is one empty leaf page. allocatePage is called
// once per page and returns its number; tdefPage is the table definition
// page every index page names as its owner.
BuiltIndex buildIndexPages(std::vector<Entry> entries, const std::function<std::uint32_t()>& allocatePage,
                           std::uint32_t tdefPage);

// The streaming form. nextEntry fills in the next entry in index order and
// returns false after the last; writePage takes each finished page with its
// number: the leaves in order, then each intermediate level, the root last
// (the order and the pages buildIndexPages gives). Page numbers are
// allocated in the same order as buildIndexPages allocates them.
using EntrySource = std::function<bool(Entry& out)>;
using PageSink = std::function<void(std::uint32_t pageNumber, const Page& page)>;

struct WrittenIndex {
    std::uint32_t rootPage = 0;
    std::uint32_t uniqueKeyCount = 0;
};

// The levels above the leaves pass one entry per page up through a
// sequence of byte strings, written once and read from the first, twice.
// They are about a twentieth of the leaves or less; the caller may keep
// them in a file (the default keeps them in memory).
class EntrySequence {
public:
    virtual ~EntrySequence() = default;
    virtual void append(std::string_view bytes) = 0;
    virtual void rewind() = 0;               // read from the first entry (after the last append)
    virtual bool next(std::string& out) = 0; // false after the last
};
using SequenceFactory = std::function<std::unique_ptr<EntrySequence>()>;

WrittenIndex writeIndexPages(const EntrySource& nextEntry, const std::function<std::uint32_t()>& allocatePage,
                             std::uint32_t tdefPage, const PageSink& writePage,
                             const SequenceFactory& makeSequence = {});

// What one index page holds, prefix compression undone.
struct DecodedIndexPage {
    std::uint8_t type = 0; // 0x04 leaf, 0x03 intermediate
    std::uint16_t freeSpace = 0;
    std::uint32_t tdefPage = 0;
    std::uint32_t prevPage = 0;
    std::uint32_t nextPage = 0;
    std::uint32_t tailPage = 0;
    std::uint16_t prefixLength = 0;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> childPages; // intermediate pages: one per entry
};

// Decodes one index page; returns std::nullopt when the page is not an index
// page or its entry map does not fit the page.
std::optional<DecodedIndexPage> decodeIndexPage(const Page& page);

// Reads a whole index from its root page: every leaf entry in index order.
// fetchPage returns false for a page that cannot be read. Returns
// std::nullopt when a page is missing or malformed.
using PageReader = std::function<bool(std::uint32_t pageNumber, Page& out)>;
std::optional<std::vector<Entry>> readIndexEntries(const PageReader& fetchPage, std::uint32_t rootPage);

} // namespace jet::index
