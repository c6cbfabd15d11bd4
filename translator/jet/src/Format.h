// Layout constants of the Jet 3.0 file format and little-endian helpers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace jet::format {

inline constexpr std::size_t kPageSize = 2048;
using PageBuffer = std::array<std::uint8_t, kPageSize>;

// Page types (first byte of a page).
inline constexpr std::uint8_t kPageHeader = 0x00;
inline constexpr std::uint8_t kPageData = 0x01;
inline constexpr std::uint8_t kPageTdef = 0x02;
inline constexpr std::uint8_t kPageIndexNode = 0x03;
inline constexpr std::uint8_t kPageIndexLeaf = 0x04;
inline constexpr std::uint8_t kPageUsageMap = 0x05;

// Data pages: type, 0x01, free space (2), owner TDEF page (4), row count (2),
// then one 2-byte offset per row; rows fill the page from its end.
inline constexpr std::size_t kDataHeaderSize = 10;
inline constexpr std::size_t kDataFreeSpaceOffset = 2;
inline constexpr std::size_t kDataTdefOffset = 4;
inline constexpr std::size_t kDataRowCountOffset = 8;
inline constexpr std::size_t kMaxRowsPerPage = 255; // index entries keep a 1-byte row number
inline constexpr std::size_t kMaxRowSize = kPageSize - kDataHeaderSize - 2;

// Long-value pages are data pages that carry "LVAL" instead of a TDEF page.
inline constexpr std::uint32_t kLvalTag = 0x4c41564c; // "LVAL" read little-endian
inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::uint8_t kLongValueInline = 0x80;
inline constexpr std::uint8_t kLongValueSinglePage = 0x40;
inline constexpr std::uint8_t kLongValueChained = 0x00;
inline constexpr std::size_t kMaxInlineLongValue = 64;

// Table definitions.
inline constexpr std::size_t kTdefHeaderSize = 8; // type, 0x01, "VC", next page
inline constexpr std::size_t kTdefBlockSize = 43; // up to and with the free-page map pointer
inline constexpr std::size_t kColumnDescSize = 18;
inline constexpr std::size_t kRealIndexCountSize = 8;
inline constexpr std::size_t kRealIndexDescSize = 39;
inline constexpr std::size_t kLogicalIndexDescSize = 20;
inline constexpr std::size_t kMaxIndexColumns = 10;
inline constexpr std::uint8_t kTableTypeUser = 0x4e;
inline constexpr std::uint8_t kTableTypeSystem = 0x53;

// Column flags.
inline constexpr std::uint8_t kColumnFixed = 0x01;
inline constexpr std::uint8_t kColumnNullable = 0x02;

// Index flags.
inline constexpr std::uint8_t kIndexUnique = 0x01;
inline constexpr std::uint8_t kIndexIgnoreNulls = 0x02;
inline constexpr std::uint8_t kIndexRequired = 0x08;

// Usage maps are rows of 133 bytes: a type byte and 132 bytes of map.
inline constexpr std::size_t kUsageMapRowSize = 133;
inline constexpr std::size_t kInlineMapPages = (kUsageMapRowSize - 5) * 8;       // 1024
inline constexpr std::size_t kReferenceMapPointers = (kUsageMapRowSize - 1) / 4; // 33
inline constexpr std::size_t kPagesPerMapPage = (kPageSize - 4) * 8;             // 16352

inline constexpr std::uint16_t kSortGeneral = 0x0409;
inline constexpr std::uint16_t kCodePage1252 = 1252;

// Catalog object ids.
inline constexpr std::int32_t kIdRoot = 0x0F000000;
inline constexpr std::int32_t kIdTablesContainer = 0x0F000001;
inline constexpr std::int32_t kIdDatabasesContainer = 0x0F000002;
inline constexpr std::int32_t kIdRelationshipsContainer = 0x0F000003;
inline constexpr std::int32_t kIdMSysDb = 0x10000000;

// Page numbers fixed by the format.
inline constexpr std::uint32_t kGlobalMapPage = 1;
inline constexpr std::uint32_t kMSysObjectsPage = 2;

inline void put8(std::uint8_t* p, std::uint8_t v)
{
    p[0] = v;
}
inline void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline void put64(std::uint8_t* p, std::uint64_t v)
{
    put32(p, std::uint32_t(v));
    put32(p + 4, std::uint32_t(v >> 32));
}
inline std::uint16_t get16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t get24(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16);
}
inline std::uint32_t get32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t get64(const std::uint8_t* p)
{
    return get32(p) | (std::uint64_t(get32(p + 4)) << 32);
}

// Appends little-endian integers to a byte string (for TDEFs and blobs).
inline void append8(std::string& s, std::uint8_t v)
{
    s.push_back(char(v));
}
inline void append16(std::string& s, std::uint16_t v)
{
    s.push_back(char(v));
    s.push_back(char(v >> 8));
}
inline void append32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}

// A row pointer as the format stores it: page number above, row in the low byte.
inline std::uint32_t rowPointer(std::uint32_t page, std::uint8_t row)
{
    return (page << 8) | row;
}

} // namespace jet::format
