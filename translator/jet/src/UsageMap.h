// Usage maps: which pages belong to a table, an index or a long-value column.
// A map is a 133-byte row; an inline map (type 0) holds a start page and a
// bitmap of 1024 pages, a reference map (type 1) points to bitmap pages
// (type 0x05) of 16352 pages each.
#pragma once

#include "PageFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

// Builds the map row for the given pages (any order); writes the bitmap
// pages a reference map needs.
Status buildUsageMap(std::vector<std::uint32_t> pages, PageFile& file, std::string& row);

// Builds the global free-page map row of page 1 for the file as it stands;
// writes the bitmap pages a file of more than 1024 pages needs.
Status buildFreePageMap(PageFile& file, std::string& row);

} // namespace jet
