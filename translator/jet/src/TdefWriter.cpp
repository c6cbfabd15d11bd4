// TDEF layout: header block, per real index its row count, the column
// descriptors and names, the real and logical index descriptors, the index
// names, and the usage maps of the long-value columns.
#include "TdefWriter.h"

#include "Errors.h"
#include "Format.h"

#include <algorithm>
#include <numeric>

namespace jet {

using namespace format;

Status writeTdef(const TableStore& table, const TableMaps& maps, PageFile& file)
{
    const TableSchema& s = table.schema();
    const auto& stored = table.indexes();
    const std::uint32_t indexCount = std::uint32_t(s.indexes.size());
    std::string t;
    append8(t, kPageTdef);
    append8(t, 0x01);
    t += "VC";
    append32(t, 0); // next page, set below
    append32(t, 0); // length, set below
    append32(t, table.rowCount());
    append32(t, 0); // next autonumber
    append8(t, s.system ? kTableTypeSystem : kTableTypeUser);
    append16(t, std::uint16_t(s.columns.size()));
    append16(t, std::uint16_t(s.varCount));
    append16(t, std::uint16_t(s.columns.size()));
    append32(t, indexCount); // logical indexes
    append32(t, indexCount); // real indexes, one per logical index
    append32(t, maps.used);
    append32(t, maps.free);

    // Per real index the row count it was last counted with and its number
    // of distinct keys. Access 97 leaves the first 0 in its system tables
    // and gives its user tables, once written, their row count.
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        append32(t, s.system ? 0 : table.rowCount());
        append32(t, stored[i].uniqueKeys);
    }
    for (const Column& c : s.columns) {
        append8(t, std::uint8_t(c.type));
        append16(t, std::uint16_t(c.number));
        append16(t, c.varIndex);
        // Access 97 leaves this second column number 0 in its system tables.
        append16(t, s.system ? 0 : std::uint16_t(c.number));
        append16(t, 0x0001);
        append16(t, kSortGeneral);
        append16(t, kCodePage1252);
        std::uint8_t flags = kColumnNullable;
        if (c.fixed) flags |= kColumnFixed;
        if (c.storedFlags) flags = c.storedFlags;
        append8(t, flags);
        append16(t, c.fixedOffset);
        append16(t, c.length);
    }
    for (const Column& c : s.columns) {
        append8(t, std::uint8_t(c.name.size()));
        t += c.name;
    }
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        const IndexDef& d = s.indexes[i];
        for (std::size_t k = 0; k < kMaxIndexColumns; ++k) {
            if (k < d.columns.size()) {
                append16(t, std::uint16_t(d.columns[k].column));
                append8(t, d.columns[k].descending ? 0x00 : 0x01);
            } else {
                append16(t, 0xFFFF);
                append8(t, 0x00);
            }
        }
        append32(t, maps.indexUsed[i]);
        append32(t, stored[i].rootPage);
        std::uint8_t flags = 0;
        if (d.unique) flags |= kIndexUnique;
        if (d.ignoreNulls) flags |= kIndexIgnoreNulls;
        if (d.required) flags |= kIndexRequired;
        append8(t, flags);
    }
    // Logical indexes are listed by name; each names its real index.
    std::vector<std::uint32_t> order(indexCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::string& x = s.indexes[a].name;
        const std::string& y = s.indexes[b].name;
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return std::tolower(static_cast<unsigned char>(p)) < std::tolower(static_cast<unsigned char>(q));
        });
    });
    for (std::uint32_t i : order) {
        append32(t, i);
        append32(t, i);
        append8(t, 0);
        append32(t, 0xFFFFFFFF);
        append32(t, 0);
        append8(t, 0x04);
        append8(t, 0x04);
        append8(t, s.indexes[i].primary ? 0x01 : 0x00);
    }
    for (std::uint32_t i : order) {
        append8(t, std::uint8_t(s.indexes[i].name.size()));
        t += s.indexes[i].name;
    }
    const auto& lvs = table.longValueColumns();
    std::vector<std::size_t> lvOrder(lvs.size());
    std::iota(lvOrder.begin(), lvOrder.end(), std::size_t(0));
    const auto rank = [&](std::size_t k) {
        const auto& o = s.longValueOrder;
        return std::size_t(std::find(o.begin(), o.end(), lvs[k].column) - o.begin());
    };
    std::stable_sort(lvOrder.begin(), lvOrder.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    for (std::size_t k : lvOrder) {
        append16(t, std::uint16_t(lvs[k].column));
        append32(t, maps.longValue[k].first);
        append32(t, maps.longValue[k].second);
    }
    append16(t, 0xFFFF);

    put32(reinterpret_cast<std::uint8_t*>(t.data()) + 8, std::uint32_t(t.size()));

    // ---- split over pages: the first holds kPageSize bytes, each
    // continuation page an 8-byte header and kPageSize - 8 bytes more.
    std::vector<std::uint32_t> pages{table.tdefPage()};
    const std::size_t rest = t.size() > kPageSize ? t.size() - kPageSize : 0;
    const std::size_t continuations =
        (rest + (kPageSize - kTdefHeaderSize) - 1) / (kPageSize - kTdefHeaderSize);
    // A definition read from the file keeps its continuation pages first.
    for (std::size_t k = 0; k < continuations; ++k)
        pages.push_back(k + 1 < table.tdefPages().size() ? table.tdefPages()[k + 1] : file.allocate());
    std::size_t at = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        PageBuffer buf{};
        buf[0] = kPageTdef;
        buf[1] = 0x01;
        buf[2] = 'V';
        buf[3] = 'C';
        put32(buf.data() + 4, k + 1 < pages.size() ? pages[k + 1] : 0);
        const std::size_t skip = k == 0 ? kTdefHeaderSize : 0;
        const std::size_t n = std::min(t.size() - at - skip, kPageSize - kTdefHeaderSize);
        std::copy_n(t.begin() + long(at + skip), n, buf.begin() + long(kTdefHeaderSize));
        at += skip + n;
        if (Status st = file.write(pages[k], buf); !st) return st;
    }
    return success();
}

} // namespace jet
