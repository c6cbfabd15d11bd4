// Test support: just enough of a Jet 3.0 file reader to find the tables,
// their indexes and their rows in a database written by Access 97, and the
// rows as mdb-export prints them.
#pragma once

#include "jet/index/Index.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jet::index::test {

struct ColumnInfo {
    std::string name;
    std::uint8_t type = 0;    // Jet column type code (4 Long, 10 Text, ...)
    std::uint16_t number = 0; // column number used by indexes and null masks
    std::uint16_t fixedOffset = 0;
    std::uint16_t length = 0;
};

struct IndexInfo {
    std::vector<std::pair<std::uint16_t, bool>> columns; // column number, ascending
    std::uint32_t rootPage = 0;
    std::uint32_t uniqueKeyCount = 0; // as the table definition records it
};

struct TableInfo {
    std::string name;
    std::uint32_t tdefPage = 0;
    std::uint32_t rowCount = 0;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes; // the physical indexes
};

using RowId = std::pair<std::uint32_t, std::uint8_t>; // data page, row

class ReferenceDatabase {
public:
    // Reads the file; throws std::runtime_error when it cannot be read.
    explicit ReferenceDatabase(const std::string& path);

    const std::string& path() const { return path_; }
    std::size_t pageCount() const { return pages_.size(); }
    bool readPage(std::uint32_t number, Page& out) const;

    // The tables, system tables included (names from mdb-export of
    // MSysObjects).
    std::vector<TableInfo> tables() const;

    // Rows holding data of a table, in storage order (the order mdb-export
    // prints them).
    std::vector<RowId> rowIds(const TableInfo& table) const;

    // Where the data of a row is: the row itself, or the row its data was
    // moved to when it outgrew its page.
    RowId dataOf(RowId row) const;

    // The stored bytes of a fixed-length column, or nullopt when null.
    std::optional<std::string> fixedColumn(const ColumnInfo& column, RowId row) const;

private:
    TableInfo readTable(const std::string& name, std::uint32_t tdefPage) const;

    std::string path_;
    std::vector<Page> pages_;
};

// One CSV field of mdb-export: nullopt for an empty unquoted field (NULL).
using CsvRow = std::vector<std::optional<std::string>>;

// Runs mdb-export on a table with text passed through byte for byte, and
// returns the header row followed by the data rows.
std::vector<CsvRow> exportTable(const std::string& path, const std::string& table);

} // namespace jet::index::test
