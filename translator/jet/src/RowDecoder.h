// Reads a Jet 3 row back into cells (fixed and variable columns; a long
// value's cell holds its 12-byte reference, not the value).
#pragma once

#include "Schema.h"
#include "ValueConvert.h"

#include <string_view>
#include <vector>

namespace jet {

// False when the row is malformed for the table.
bool decodeRow(const TableSchema& table, std::string_view row, std::vector<Cell>& cells);

} // namespace jet
