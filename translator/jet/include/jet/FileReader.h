// A reader of Jet 3 files, page by page: the header, the catalogue, table
// definitions and rows (long values resolved). It reads what this engine
// writes and what Access 97 writes; tests and the jetdump tool use it to
// check files without trusting the writer.
#pragma once

#include "jet/Database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jet {

struct ReadColumn {
    std::string name; // UTF-8
    FieldType type = FieldType::Text;
    int number = 0;
    int length = 0; // the definition's column length
    std::uint8_t flags = 0;
    int fixedOffset = 0;
    int varIndex = 0;
};

struct ReadIndex {
    std::string name;                          // UTF-8 (logical index name)
    std::vector<std::pair<int, bool>> columns; // column number, descending
    std::uint8_t flags = 0;
    bool primary = false;
    std::uint32_t rootPage = 0;
    std::vector<std::uint32_t> pages; // its pages, from its usage map
};

struct ReadTable {
    std::string name;
    std::uint32_t tdefPage = 0;
    std::vector<std::uint32_t> tdefPages; // the first and its continuations
    std::uint32_t rowCount = 0;           // as the definition records it
    bool system = false;
    std::vector<ReadColumn> columns;
    std::vector<ReadIndex> indexes;
    std::vector<std::uint32_t> dataPages; // from its usage map
    int maxColumns = 0;                   // columns a row may have, deleted ones included
    std::vector<std::uint32_t> mapPages;  // pages holding its usage maps (rows and bitmap pages)
    // Pages of each long-value column, from the column's own usage map.
    std::vector<std::pair<int, std::vector<std::uint32_t>>> longValuePages;
};

// Where a row was read from.
struct RowPosition {
    std::uint32_t page = 0;
    std::uint8_t row = 0;
};

// One value as read: null, a number, a date value, or bytes (text in code
// page 1252 converted to UTF-8, binary as it is).
struct ReadValue {
    bool null = true;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

struct CatalogEntry {
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    std::string name;
    int type = 0;
    std::int32_t flags = 0;
};

class FileReader {
public:
    // Opens a file; fails with 3343 when it is no Jet 3 database. Every
    // operation fails with 3343 (the file's path in its description) when
    // what it reads is damaged, and with 3040 when the system cannot read.
    static Status open(const std::string& path, std::unique_ptr<FileReader>& out);
    ~FileReader();

    int jetVersion() const { return version_; } // 0 for Jet 3
    std::uint16_t sortOrder() const { return sortOrder_; }
    std::uint16_t codePage() const { return codePage_; }
    std::uint32_t databaseKey() const { return key_; }
    std::uint32_t pageCount() const { return pageCount_; }

    Status readPage(std::uint32_t page, std::vector<std::uint8_t>& out) const;
    const std::vector<CatalogEntry>& catalog() const { return catalog_; }

    // Reads a table's definition (by TDEF page) and its rows.
    Status readTable(std::uint32_t tdefPage, const std::string& name, ReadTable& out) const;
    // Texts come as UTF-8, or with rawText as the file holds them (code
    // page 1252); positions, when given, receive where each row was found.
    Status readRows(const ReadTable& table, std::vector<std::vector<ReadValue>>& rows, bool rawText = false,
                    std::vector<RowPosition>* positions = nullptr) const;

    // The pages inside the file that the global free-page map (page 1)
    // lists, and when asked the bitmap pages that map uses.
    Status freePages(std::vector<std::uint32_t>& pages,
                     std::vector<std::uint32_t>* bitmapPages = nullptr) const;

    // A user or system table by name from the catalogue.
    Status table(const std::string& name, ReadTable& out) const;

private:
    FileReader() = default;
    Status pagesOfMap(std::uint32_t mapPointer, std::vector<std::uint32_t>& pages) const;
    // Adds the pages a map row lives on: its data page, and a reference
    // map's bitmap pages; nothing for a pointer it cannot follow.
    void mapHolders(std::uint32_t mapPointer, std::vector<std::uint32_t>& pages) const;
    Status rowAt(std::uint32_t pointer, std::string& row, int depth = 0) const;
    Status longValue(const std::string& header, std::string& value) const;
    Status damaged() const;

    std::string path_;
    int fd_ = -1;
    int version_ = -1;
    std::uint16_t sortOrder_ = 0, codePage_ = 0;
    std::uint32_t key_ = 0, pageCount_ = 0;
    std::vector<CatalogEntry> catalog_;
};

} // namespace jet
