// Lays out one row in the Jet 3 row format: column count, fixed area,
// variable data, then (read from the end) null mask, variable column count,
// jump table, variable offsets and the end-of-data offset.
#pragma once

#include "Schema.h"
#include "ValueConvert.h"

#include <string>
#include <string_view>
#include <vector>

namespace jet {

// varData[i] is what variable column i stores (text bytes, or a long value's
// 12-byte reference); it is ignored for a null cell. Returns false when the
// row does not fit a data page.
bool encodeRow(const TableSchema& table, const std::vector<Cell>& cells,
               const std::vector<std::string_view>& varData, std::string& out);

} // namespace jet
