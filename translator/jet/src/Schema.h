// The engine's own model of a table: its columns as the file lays them out,
// and its indexes.
#pragma once

#include "jet/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct Column {
    std::string name; // code page 1252
    FieldType type = FieldType::Text;
    int size = 0; // Text: characters; Binary: bytes; else the value's bytes
    bool required = false;

    // Layout in the row, filled in by layOutColumns().
    int number = 0;
    bool fixed = false; // stored in the fixed area (or the null mask)
    std::uint16_t fixedOffset = 0;
    std::uint16_t varIndex = 0;   // fixed columns: count of variable columns before them
    std::uint16_t length = 0;     // the TDEF's column length
    std::uint8_t storedFlags = 0; // flags read from a file (0: the engine's own)
};

struct IndexColumn {
    int column = 0;
    bool descending = false;
};

struct IndexDef {
    std::string name;
    std::vector<IndexColumn> columns;
    bool unique = false;
    bool primary = false;
    bool required = false;    // DISALLOW NULL
    bool ignoreNulls = false; // IGNORE NULL: rows with a null key are left out
};

struct TableSchema {
    std::string name;
    std::vector<Column> columns;
    std::vector<IndexDef> indexes;
    bool system = false;
    // The order in which the definition lists the long-value columns'
    // maps, when not field order (column numbers).
    std::vector<int> longValueOrder;

    int fixedSize = 0; // bytes of the fixed area
    int varCount = 0;

    int findColumn(std::string_view cp1252Name) const; // -1 when missing
    int findIndex(std::string_view cp1252Name) const;
};

bool isFixedType(FieldType t);
bool isLongValueType(FieldType t); // memo, long binary
int fixedTypeSize(FieldType t);    // bytes in the fixed area (0 for yes/no)

// Assigns column numbers, fixed offsets and variable indexes in field order.
void layOutColumns(TableSchema& table);

// Names compare without regard to case, as the engine compares them.
bool sameName(std::string_view a, std::string_view b);

} // namespace jet
