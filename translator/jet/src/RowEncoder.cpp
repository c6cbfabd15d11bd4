// Jet 3 row layout.
#include "RowEncoder.h"

#include "Format.h"

#include <cstring>

namespace jet {

using namespace format;

bool encodeRow(const TableSchema& table, const std::vector<Cell>& cells,
               const std::vector<std::string_view>& varData, std::string& out)
{
    const int columnCount = int(table.columns.size());
    const int maskSize = (columnCount + 7) / 8;
    out.assign(1 + std::size_t(table.fixedSize), '\0');
    out[0] = char(columnCount);
    std::string mask(std::size_t(maskSize), '\0');

    // ---- fixed area and null mask
    for (const Column& c : table.columns) {
        const Cell& cell = cells[std::size_t(c.number)];
        const bool present = c.type == FieldType::Boolean ? (!cell.null && cell.integer != 0) : !cell.null;
        if (present) mask[std::size_t(c.number / 8)] |= char(1 << (c.number % 8));
        if (!c.fixed || cell.null) continue;
        auto* p = reinterpret_cast<std::uint8_t*>(out.data()) + 1 + c.fixedOffset;
        switch (c.type) {
        case FieldType::Byte:
            put8(p, std::uint8_t(cell.integer));
            break;
        case FieldType::Integer:
            put16(p, std::uint16_t(cell.integer));
            break;
        case FieldType::Long:
            put32(p, std::uint32_t(cell.integer));
            break;
        case FieldType::Currency:
            put64(p, std::uint64_t(cell.integer));
            break;
        case FieldType::Single: {
            const float f = float(cell.real);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(p, bits);
            break;
        }
        case FieldType::Double:
        case FieldType::DateTime: {
            std::uint64_t bits;
            std::memcpy(&bits, &cell.real, 8);
            put64(p, bits);
            break;
        }
        default:
            break;
        }
    }

    if (table.varCount == 0) {
        out += mask;
        return out.size() <= kMaxRowSize;
    }

    // ---- variable data, remembering where each column starts
    std::vector<std::size_t> offsets(std::size_t(table.varCount) + 1);
    for (const Column& c : table.columns) {
        if (c.fixed) continue;
        offsets[c.varIndex] = out.size();
        if (!cells[std::size_t(c.number)].null) out.append(varData[c.varIndex]);
    }
    const std::size_t dataEnd = out.size();
    offsets[std::size_t(table.varCount)] = dataEnd; // the end-of-data entry

    // ---- trailer: offsets hold one byte each; a jump table counts the 256s
    const std::size_t fixedTrailer = std::size_t(table.varCount) + 1 + 1 + std::size_t(maskSize);
    std::size_t jumps = 0;
    for (;;) {
        const std::size_t rowSize = dataEnd + fixedTrailer + jumps;
        const std::size_t needed = (rowSize - 1) / 256;
        if (needed == jumps) break;
        jumps = needed;
    }
    const std::size_t rowSize = dataEnd + fixedTrailer + jumps;
    if (rowSize > kMaxRowSize) return false;

    // Offsets are written from the end-of-data entry down to column 0.
    for (std::size_t i = offsets.size(); i-- > 0;) out.push_back(char(offsets[i] & 0xFF));
    // Jump entry j names the first offset entry at or beyond (j + 1) * 256; a
    // jump that the data does not reach (the row is longer only because of
    // its trailer) holds 0xFF.
    std::string jumpTable(jumps, char(0xFF));
    for (std::size_t j = 0; j < jumps; ++j) {
        const std::size_t limit = (j + 1) * 256;
        for (std::size_t i = 0; i < offsets.size(); ++i)
            if (offsets[i] >= limit) {
                jumpTable[j] = char(i);
                break;
            }
    }
    for (std::size_t j = jumps; j-- > 0;) out.push_back(jumpTable[j]);
    out.push_back(char(table.varCount));
    out += mask;
    return true;
}

} // namespace jet
