// Row storage of one table: data pages, long values and index entries.
#include "TableStore.h"

#include "Errors.h"
#include "RowDecoder.h"
#include "RowEncoder.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace jet {

using namespace format;

namespace {

constexpr std::size_t kLongValueRowMax = kPageSize - kDataHeaderSize - 2; // one value row per page
constexpr std::size_t kChainChunk = kLongValueRowMax - 4;                 // less the next-part pointer
// What a finished index may keep in memory until the database is closed;
// more goes out to its runs, so that many indexes do not add up.
constexpr std::size_t kIdleIndexBytes = 256u << 10;

// The engine's field types are Jet's column type codes; a type no key
// takes (memo, long binary) is keyed as text.
index::KeyType keyTypeFor(FieldType t)
{
    return index::keyTypeOfColumn(std::uint8_t(t)).value_or(index::KeyType::Text);
}

} // namespace

TableStore::TableStore(TableSchema schema, std::uint32_t tdefPage, std::size_t indexBudget)
    : schema_(std::move(schema)), tdefPage_(tdefPage), indexBudget_(indexBudget)
{
    layOutColumns(schema_);
    for (const Column& c : schema_.columns)
        if (isLongValueType(c.type)) {
            LongValueColumn lv;
            lv.column = c.number;
            longValues_.push_back(std::move(lv));
        }
    for (std::size_t i = 0; i < schema_.indexes.size(); ++i)
        indexes_.push_back(StoredIndex{IndexEntries(indexBudget_)});
}

TableStore::TableStore(TableSchema schema, std::uint32_t tdefPage, std::vector<std::uint32_t> tdefPages,
                       std::vector<std::uint32_t> dataPages,
                       const std::vector<std::pair<int, std::vector<std::uint32_t>>>& longValuePages)
    : schema_(std::move(schema)), tdefPage_(tdefPage), tdefPages_(std::move(tdefPages)),
      dataPages_(std::move(dataPages))
{
    for (const Column& c : schema_.columns)
        if (isLongValueType(c.type)) {
            LongValueColumn lv;
            lv.column = c.number;
            for (const auto& [column, pages] : longValuePages)
                if (column == c.number) lv.pages = pages;
            longValues_.push_back(std::move(lv));
        }
    indexes_.resize(schema_.indexes.size());
}

Status TableStore::indexStoredRows(const std::vector<std::vector<Cell>>& rows,
                                   const std::vector<std::pair<std::uint32_t, std::uint8_t>>& positions,
                                   const PageFile& file)
{
    rowCount_ = std::uint32_t(rows.size());
    for (std::size_t i = 0; i < schema_.indexes.size(); ++i) {
        const IndexDef& def = schema_.indexes[i];
        StoredIndex& index = indexes_[i];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            bool anyNull, allNull;
            std::string key = keyFor(def, rows[r], anyNull, allNull);
            if (def.ignoreNulls && allNull) continue;
            if (Status s = index.entries.add(key, positions[r].first, positions[r].second, anyNull, file); !s)
                return s;
        }
        if (Status s = index.entries.release(kIdleIndexBytes, file); !s) return s;
    }
    return success();
}

// A primary key refuses nulls in a user's table; MSysQueries' index is
// marked primary as Access 97 marks it, yet holds rows with no Order.
bool TableStore::nullsRefused(const IndexDef& def) const
{
    return def.required || (def.primary && !schema_.system);
}

std::string TableStore::keyFor(const IndexDef& def, const std::vector<Cell>& cells, bool& anyNull,
                               bool& allNull) const
{
    anyNull = false;
    allNull = true;
    for (const IndexColumn& ic : def.columns) {
        const Cell& c = cells[std::size_t(ic.column)];
        const bool isNull = c.null && schema_.columns[std::size_t(ic.column)].type != FieldType::Boolean;
        anyNull |= isNull;
        allNull &= isNull;
    }
    // GCC 12 warns about the optional<variant> alternatives set below as if
    // they were read uninitialised; they are not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    // Kept from key to key, so that a key costs no allocation for these
    // two: with the indexes made before the rows (jet_append_bench, 300,000
    // rows) the appends take about 8 % longer with fresh vectors per key.
    thread_local std::vector<index::KeyColumn> columns;
    thread_local std::vector<std::optional<index::KeyValue>> values;
    columns.clear();
    values.resize(def.columns.size());
    for (std::size_t k = 0; k < def.columns.size(); ++k) {
        const IndexColumn& ic = def.columns[k];
        const Column& col = schema_.columns[std::size_t(ic.column)];
        const Cell& c = cells[std::size_t(ic.column)];
        columns.push_back(index::KeyColumn{keyTypeFor(col.type), ic.descending});
        std::optional<index::KeyValue>& v = values[k];
        if (col.type == FieldType::Boolean) {
            v.emplace(std::in_place_index<0>, !c.null && c.integer != 0);
            continue;
        }
        if (c.null) {
            v.reset();
            continue;
        }
        switch (col.type) {
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Currency:
            v.emplace(std::in_place_index<1>, std::int64_t(c.integer));
            break;
        case FieldType::Single:
        case FieldType::Double:
        case FieldType::DateTime:
            v.emplace(std::in_place_index<2>, c.real);
            break;
        default:
            v.emplace(std::in_place_index<3>, c.bytes);
            break;
        }
    }
    return index::encodeKey(columns, values);
#pragma GCC diagnostic pop
}

Status TableStore::storeLongValue(LongValueColumn& lv, const std::string& value, bool allowInline,
                                  PageFile& file, std::string& header)
{
    header.assign(kLongValueHeaderSize, '\0');
    auto* h = reinterpret_cast<std::uint8_t*>(header.data());
    const std::size_t n = value.size();
    if (allowInline && n <= kMaxInlineLongValue) {
        put32(h, std::uint32_t(n) | (std::uint32_t(kLongValueInline) << 24));
        header += value;
        return success();
    }
    if (n <= kLongValueRowMax) {
        if (!lv.open || !lv.page.fits(n)) {
            if (lv.open) {
                if (Status s = file.write(lv.pageNumber, lv.page.buffer()); !s) return s;
            }
            lv.pageNumber = file.allocate();
            lv.page.reset(kLvalTag);
            lv.pages.push_back(lv.pageNumber);
            lv.open = true;
        }
        const std::uint8_t row = lv.page.add(value);
        put32(h, std::uint32_t(n) | (std::uint32_t(kLongValueSinglePage) << 24));
        put32(h + 4, rowPointer(lv.pageNumber, row));
        return success();
    }
    // Chained: one page per part, each part led by the pointer to the next.
    const std::size_t parts = (n + kChainChunk - 1) / kChainChunk;
    std::vector<std::uint32_t> pages(parts);
    for (auto& p : pages) p = file.allocate();
    DataPage page;
    std::string part;
    for (std::size_t k = 0; k < parts; ++k) {
        page.reset(kLvalTag);
        part.assign(4, '\0');
        if (k + 1 < parts) put32(reinterpret_cast<std::uint8_t*>(part.data()), rowPointer(pages[k + 1], 0));
        part.append(value, k * kChainChunk, kChainChunk);
        page.add(part);
        if (Status s = file.write(pages[k], page.buffer()); !s) return s;
        lv.pages.push_back(pages[k]);
    }
    put32(h, std::uint32_t(n) | (std::uint32_t(kLongValueChained) << 24));
    put32(h + 4, rowPointer(pages[0], 0));
    return success();
}

Status TableStore::appendRow(const std::vector<Cell>& cells, PageFile& file)
{
    // ---- the engine's checks: required fields, then unique indexes
    for (const Column& c : schema_.columns)
        if (c.required && cells[std::size_t(c.number)].null && c.type != FieldType::Boolean)
            return makeError(kErrRequiredNull, c.name);
    keys_.resize(schema_.indexes.size());
    anyNull_.assign(schema_.indexes.size(), 0);
    std::vector<char> skip(schema_.indexes.size(), 0);
    for (std::size_t i = 0; i < schema_.indexes.size(); ++i) {
        const IndexDef& def = schema_.indexes[i];
        bool anyNull, allNull;
        keys_[i] = keyFor(def, cells, anyNull, allNull);
        anyNull_[i] = anyNull;
        if (anyNull && nullsRefused(def)) return makeError(kErrIndexNull);
        if (def.ignoreNulls && allNull) {
            skip[i] = 1;
            continue;
        }
        if (def.unique && !anyNull) {
            bool duplicate = false;
            if (Status s = indexes_[i].entries.contains(keys_[i], duplicate); !s) return s;
            if (duplicate) return makeError(kErrDuplicateKey);
        }
    }

    // ---- long values first (their references go into the row)
    lvHeaders_.resize(longValues_.size());
    varData_.assign(std::size_t(schema_.varCount), std::string_view{});
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::size_t lvNumber = 0;
        for (const Column& c : schema_.columns) {
            if (c.fixed) continue;
            const Cell& cell = cells[std::size_t(c.number)];
            if (isLongValueType(c.type)) {
                LongValueColumn& lv = longValues_[lvNumber];
                std::string& header = lvHeaders_[lvNumber++];
                if (cell.null) continue;
                // A value stored out of line on the first attempt stays there.
                if (attempt == 0 || header.size() > kLongValueHeaderSize)
                    if (Status s = storeLongValue(lv, cell.bytes, attempt == 0, file, header); !s) return s;
                varData_[c.varIndex] = header;
            } else if (!cell.null) {
                varData_[c.varIndex] = cell.bytes;
            }
        }
        if (encodeRow(schema_, cells, varData_, row_)) break;
        if (attempt == 1) return makeError(kErrRecordTooLarge);
    }

    // ---- the row onto the current data page
    if (!currentOpen_ || !current_.fits(row_.size())) {
        if (currentOpen_) {
            if (Status s = file.write(currentPage_, current_.buffer()); !s) return s;
        }
        currentPage_ = file.allocate();
        current_.reset(tdefPage_);
        dataPages_.push_back(currentPage_);
        currentOpen_ = true;
    }
    const std::uint8_t rowNumber = current_.add(row_);
    ++rowCount_;

    for (std::size_t i = 0; i < schema_.indexes.size(); ++i) {
        if (skip[i]) continue;
        if (Status s = indexes_[i].entries.add(keys_[i], currentPage_, rowNumber, anyNull_[i], file); !s)
            return s;
    }
    return success();
}

namespace {

// Where the rows of a data page start, in ascending order: a row ends where
// the nearest row above it begins (a file written elsewhere need not keep
// its rows in order).
void rowStarts(const PageBuffer& buf, std::vector<std::uint16_t>& starts)
{
    const std::uint16_t rows = get16(buf.data() + kDataRowCountOffset);
    starts.clear();
    for (std::uint16_t k = 0; k < rows && kDataHeaderSize + 2 * std::size_t(k) + 2 <= kPageSize; ++k)
        starts.push_back(get16(buf.data() + kDataHeaderSize + 2 * k) & 0x1FFF);
    std::sort(starts.begin(), starts.end());
}

} // namespace

Status TableStore::rowFromPage(const PageBuffer& buf, std::uint8_t row, std::vector<Cell>& cells,
                               const std::string& path, const std::vector<std::uint16_t>* sortedStarts) const
{
    const std::uint16_t rows = get16(buf.data() + kDataRowCountOffset);
    if (row >= rows || kDataHeaderSize + 2 * std::size_t(rows) > kPageSize)
        return makeError(kErrUnrecognizedFormat, path);
    const std::size_t start = get16(buf.data() + kDataHeaderSize + 2 * row) & 0x1FFF;
    std::vector<std::uint16_t> own;
    if (!sortedStarts) {
        rowStarts(buf, own);
        sortedStarts = &own;
    }
    const auto above = std::upper_bound(sortedStarts->begin(), sortedStarts->end(), start);
    const std::size_t end = above != sortedStarts->end() && *above < kPageSize ? *above : kPageSize;
    if (start < kDataHeaderSize || start >= end) return makeError(kErrUnrecognizedFormat, path);
    if (!decodeRow(schema_, std::string_view(reinterpret_cast<const char*>(buf.data()) + start, end - start),
                   cells))
        return makeError(kErrUnrecognizedFormat, path);
    return success();
}

Status TableStore::addIndex(IndexDef def, PageFile& file)
{
    for (const IndexColumn& ic : def.columns)
        if (isLongValueType(schema_.columns[std::size_t(ic.column)].type))
            return makeError(kErrInvalidFieldType);
    StoredIndex index{IndexEntries(indexBudget_)};
    std::vector<Cell> cells;
    // Index the rows stored so far, reading them back from their pages. A
    // key that refuses its null stops the scan; a unique index then fails
    // for a duplicate among the rows before it, else for the null.
    bool refusedNull = false;
    std::vector<std::uint16_t> starts;
    for (std::uint32_t page : dataPages_) {
        if (refusedNull) break;
        PageBuffer buf;
        if (currentOpen_ && page == currentPage_)
            buf = current_.buffer();
        else if (Status s = file.read(page, buf); !s)
            return s;
        rowStarts(buf, starts);
        const std::uint16_t rows = get16(buf.data() + kDataRowCountOffset);
        if (kDataHeaderSize + 2 * std::size_t(rows) > kPageSize)
            return makeError(kErrUnrecognizedFormat, file.path());
        for (std::uint16_t r = 0; r < rows; ++r) {
            const std::uint16_t raw = get16(buf.data() + kDataHeaderSize + 2 * r);
            if (raw & 0x8000) continue; // deleted, or the target of a moved row
            const std::uint8_t rowNumber = std::uint8_t(r);
            if (raw & 0x4000) { // moved: the row is where the pointer says
                const std::size_t at = raw & 0x1FFF;
                if (at + 4 > kPageSize) return makeError(kErrUnrecognizedFormat, file.path());
                const std::uint32_t pointer = get32(buf.data() + at);
                PageBuffer target;
                if (Status s = file.read(pointer >> 8, target); !s) return s;
                if (Status s = rowFromPage(target, std::uint8_t(pointer & 0xFF), cells, file.path()); !s)
                    return s;
            } else if (Status s = rowFromPage(buf, rowNumber, cells, file.path(), &starts); !s) {
                return s;
            }
            bool anyNull, allNull;
            std::string key = keyFor(def, cells, anyNull, allNull);
            if (anyNull && nullsRefused(def)) {
                refusedNull = true;
                break;
            }
            if (def.ignoreNulls && allNull) continue;
            // A moved row keeps its number: the index points where the pointer is.
            if (Status s = index.entries.add(key, page, rowNumber, anyNull, file); !s) return s;
        }
    }
    if (def.unique) {
        bool duplicate = false;
        if (Status s = index.entries.hasDuplicate(duplicate); !s) return s;
        if (duplicate) return makeError(kErrDuplicateKey);
    }
    if (refusedNull) return makeError(kErrIndexNull);
    if (Status s = index.entries.release(kIdleIndexBytes, file); !s) return s;
    schema_.indexes.push_back(std::move(def));
    indexes_.push_back(std::move(index));
    return success();
}

Status TableStore::flush(PageFile& file)
{
    if (currentOpen_) {
        if (Status s = file.write(currentPage_, current_.buffer()); !s) return s;
        currentOpen_ = false;
    }
    for (LongValueColumn& lv : longValues_)
        if (lv.open) {
            if (Status s = file.write(lv.pageNumber, lv.page.buffer()); !s) return s;
            lv.open = false;
        }
    return success();
}

Status TableStore::buildIndexes(PageFile& file)
{
    for (StoredIndex& index : indexes_) {
        // The entries stream from their runs into the pages, and the pages
        // into the file, as they are finished.
        IndexEntries::Reader reader = index.entries.read();
        Status written = success();
        index::WrittenIndex built;
        try {
            built = index::writeIndexPages([&reader](index::Entry& e) { return reader.next(e); },
                                           [&file] { return file.allocate(); }, tdefPage_,
                                           [&](std::uint32_t number, const index::Page& page) {
                                               index.pages.push_back(number);
                                               if (!written) return;
                                               PageBuffer buf;
                                               std::copy(page.begin(), page.end(), buf.begin());
                                               written = file.write(number, buf);
                                           });
        } catch (const std::exception&) {
            return makeError(kErrRecordTooLarge);
        }
        if (!reader.status()) return reader.status();
        if (Status s = index.entries.spillStatus(); !s) return s;
        if (!written) return written;
        index.rootPage = built.rootPage;
        index.uniqueKeys = built.uniqueKeyCount;
        index.entries = IndexEntries();
    }
    return success();
}

} // namespace jet
