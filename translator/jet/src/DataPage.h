// A data page being filled: rows go in from the end of the page, their
// offsets after the 10-byte header. Table rows, long values and usage maps
// all live on such pages.
#pragma once

#include "Format.h"

#include <string_view>

namespace jet {

class DataPage {
public:
    // owner: the TDEF page of the table, format::kLvalTag, or 0 for map rows.
    void reset(std::uint32_t owner)
    {
        buf_.fill(0);
        buf_[0] = format::kPageData;
        buf_[1] = 0x01;
        format::put32(buf_.data() + format::kDataTdefOffset, owner);
        rows_ = 0;
        top_ = format::kPageSize;
        updateFreeSpace();
    }

    std::size_t rowCount() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    std::size_t freeSpace() const { return top_ - (format::kDataHeaderSize + 2 * rows_); }
    bool fits(std::size_t size) const { return rows_ < format::kMaxRowsPerPage && size + 2 <= freeSpace(); }

    // Adds a row that fits(); returns its row number on the page.
    std::uint8_t add(std::string_view row)
    {
        top_ -= row.size();
        std::copy(row.begin(), row.end(), buf_.begin() + long(top_));
        format::put16(buf_.data() + format::kDataHeaderSize + 2 * rows_, std::uint16_t(top_));
        ++rows_;
        format::put16(buf_.data() + format::kDataRowCountOffset, std::uint16_t(rows_));
        updateFreeSpace();
        return std::uint8_t(rows_ - 1);
    }

    const format::PageBuffer& buffer() const { return buf_; }

private:
    void updateFreeSpace()
    {
        format::put16(buf_.data() + format::kDataFreeSpaceOffset, std::uint16_t(freeSpace()));
    }

    format::PageBuffer buf_{};
    std::size_t rows_ = 0;
    std::size_t top_ = format::kPageSize;
};

} // namespace jet
