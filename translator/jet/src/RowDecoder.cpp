// Jet 3 row reader, the inverse of encodeRow().
#include "RowDecoder.h"

#include "Format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace jet {

using namespace format;

bool decodeRow(const TableSchema& table, std::string_view row, std::vector<Cell>& cells)
{
    const auto* r = reinterpret_cast<const std::uint8_t*>(row.data());
    const std::size_t n = row.size();
    if (n < 1) return false;
    const int columnCount = r[0];
    const std::size_t maskSize = std::size_t(columnCount + 7) / 8;
    if (n < 1 + maskSize) return false;
    const std::uint8_t* mask = r + n - maskSize;
    std::size_t cellCount = table.columns.size();
    for (const Column& c : table.columns) cellCount = std::max(cellCount, std::size_t(c.number) + 1);
    // Cleared in place: the cells' texts keep their buffers from row to row.
    cells.resize(cellCount);
    for (Cell& c : cells) {
        c.null = true;
        c.integer = 0;
        c.real = 0;
        c.bytes.clear();
    }

    // At most 255 variable columns (the count is one byte): offsets 0..255.
    std::array<std::size_t, 257> offsets;
    std::size_t offsetCount = 0;
    if (table.varCount > 0) {
        if (n < maskSize + 2) return false;
        const std::size_t varLen = r[n - maskSize - 1];
        std::size_t jumps = (n - 1) / 256;
        const std::size_t colPtr = n - maskSize - jumps - 2; // offset entry 0
        if (colPtr < varLen) return false;
        if ((colPtr - varLen) / 256 < jumps) --jumps; // the last jump was only padding
        std::size_t used = 0;
        offsetCount = varLen + 1;
        const std::size_t colPtr2 = n - maskSize - ((n - 1) / 256) - 2;
        for (std::size_t i = 0; i <= varLen; ++i) {
            while (used < jumps && i == r[n - maskSize - 2 - used]) ++used;
            offsets[i] = r[colPtr2 - i] + 256 * used;
        }
    }

    for (const Column& c : table.columns) {
        Cell& cell = cells[std::size_t(c.number)];
        const bool bit = c.number < columnCount && (mask[c.number / 8] >> (c.number % 8)) & 1;
        if (c.type == FieldType::Boolean) {
            cell.null = false;
            cell.integer = bit ? 1 : 0;
            continue;
        }
        if (!bit) continue;
        cell.null = false;
        const std::uint8_t* p = nullptr;
        std::size_t available = 0;
        if (c.fixed) {
            available = 1 + std::size_t(c.fixedOffset) <= n ? n - 1 - c.fixedOffset : 0;
            p = available ? r + 1 + c.fixedOffset : r;
        } else {
            if (std::size_t(c.varIndex) + 1 >= offsetCount) {
                cell.null = true;
                continue;
            }
            const std::size_t start = offsets[c.varIndex], end = offsets[std::size_t(c.varIndex) + 1];
            if (start > end || end > n) return false;
            p = r + start;
            available = end - start;
            if (!isFixedType(c.type)) {
                cell.bytes.assign(row.substr(start, end - start));
                continue;
            }
        }
        // A number may also be kept as a variable column (older tables do);
        // a type without a fixed size in the fixed area is taken as bytes.
        const std::size_t size = std::size_t(fixedTypeSize(c.type));
        if (size == 0) {
            cell.bytes.assign(reinterpret_cast<const char*>(p), std::min<std::size_t>(available, c.length));
            continue;
        }
        if (available < size) return false;
        switch (c.type) {
        case FieldType::Byte:
            cell.integer = p[0];
            break;
        case FieldType::Integer:
            cell.integer = std::int16_t(get16(p));
            break;
        case FieldType::Long:
            cell.integer = std::int32_t(get32(p));
            break;
        case FieldType::Currency:
            cell.integer = std::int64_t(get64(p));
            break;
        case FieldType::Single: {
            float f;
            std::uint32_t b = get32(p);
            std::memcpy(&f, &b, 4);
            cell.real = f;
            break;
        }
        case FieldType::Double:
        case FieldType::DateTime: {
            std::uint64_t b = get64(p);
            std::memcpy(&cell.real, &b, 8);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

} // namespace jet
