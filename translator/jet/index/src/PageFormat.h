// Layout of a Jet 3.0 index page (leaf 0x04, intermediate 0x03).
//
//   0      page type
//   1      always 0x01
//   2-3    free space: bytes after the last entry
//   4-7    table definition page that owns the index
//   8-11   previous page on the same level (0: none)
//   12-15  next page on the same level (0: none)
//   16-19  tail page: on an intermediate page, its last child (0: none)
//   20     length of the prefix shared by all entries of the page
//   21     0x01 on intermediate pages, 0x00 on leaves (as Access writes it)
//   22-247 entry map: bit n (low bit first) set where an entry ends n bytes
//          after the start of the entry area
//   248-   entries: the first one whole, the others without the prefix
//
// Header numbers are little-endian; the row and child pointers inside the
// entries are big-endian so that they sort with the key bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jet::index::detail {

inline constexpr std::uint8_t kLeafPage = 0x04;
inline constexpr std::uint8_t kIntermediatePage = 0x03;

inline constexpr std::size_t kOffsetFreeSpace = 2;
inline constexpr std::size_t kOffsetTdefPage = 4;
inline constexpr std::size_t kOffsetPrevPage = 8;
inline constexpr std::size_t kOffsetNextPage = 12;
inline constexpr std::size_t kOffsetTailPage = 16;
inline constexpr std::size_t kOffsetPrefixLength = 20;
inline constexpr std::size_t kOffsetLevelMark = 21;
inline constexpr std::size_t kOffsetEntryMap = 22;
inline constexpr std::size_t kOffsetEntries = 248;

inline constexpr std::size_t kEntryMapSize = kOffsetEntries - kOffsetEntryMap;
inline constexpr std::size_t kEntryAreaSize = 2048 - kOffsetEntries; // 1800 bytes

inline constexpr std::size_t kMaxPrefixLength = 255; // one byte in the header

// Bytes after the key in an entry: 3-byte data page and row number, and on
// intermediate pages the 4-byte child page.
inline constexpr std::size_t kRowPointerSize = 4;
inline constexpr std::size_t kChildPointerSize = 4;

} // namespace jet::index::detail
