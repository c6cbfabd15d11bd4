// Table definition (TDEF) pages.
#pragma once

#include "PageFile.h"
#include "TableStore.h"

#include <cstdint>
#include <vector>

namespace jet {

// Where the usage maps of a table and of its parts were stored (row pointers).
struct TableMaps {
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    std::vector<std::uint32_t> indexUsed;                           // per index
    std::vector<std::pair<std::uint32_t, std::uint32_t>> longValue; // per long-value column: used, free
};

// Writes the table's definition at its TDEF page, with continuation pages
// when it does not fit one page.
Status writeTdef(const TableStore& table, const TableMaps& maps, PageFile& file);

} // namespace jet
