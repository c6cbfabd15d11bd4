// Reopening a database file for appending. What the file holds is read with
// the page reader: the catalogue and access rights are kept row by row and
// written back on close, the user tables whose layout this engine writes
// become tables to append to, and any other table (Access's own, or one
// with deleted columns or shared indexes) is left exactly as it is.
#include "Engine.h"

#include "Catalog.h"
#include "common/Cp1252.h"
#include "Errors.h"
#include "Format.h"
#include "Properties.h"
#include "jet/FileReader.h"

#include <algorithm>

namespace jet {

using namespace format;

namespace {

std::vector<std::vector<Cell>> toCells(const std::vector<std::vector<ReadValue>>& rows)
{
    std::vector<std::vector<Cell>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<Cell> cells(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            cells[i].null = row[i].null;
            cells[i].integer = row[i].integer;
            cells[i].real = row[i].real;
            cells[i].bytes = row[i].bytes;
        }
        out.push_back(std::move(cells));
    }
    return out;
}

// The schema of a stored table when this engine can append to it as it is
// laid out; false for anything else.
bool appendableSchema(const ReadTable& t, TableSchema& schema)
{
    if (t.maxColumns != int(t.columns.size())) return false; // deleted columns
    int lastVar = -1, fixedEnd = 0, varCount = 0;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const ReadColumn& rc = t.columns[i];
        if (rc.number != int(i) || int(rc.type) < 1 || int(rc.type) > 12) return false;
        Column c;
        c.name = common::Utf8ToCp1252(rc.name);
        c.type = rc.type;
        c.number = rc.number;
        c.fixed = rc.flags & kColumnFixed;
        if (c.fixed != isFixedType(c.type)) return false; // a number kept as a variable column
        c.fixedOffset = std::uint16_t(c.fixed ? rc.fixedOffset : 0);
        c.varIndex = std::uint16_t(rc.varIndex);
        c.length = std::uint16_t(rc.length);
        c.size = c.type == FieldType::Text || c.type == FieldType::Binary ? rc.length : fixedTypeSize(c.type);
        c.storedFlags = rc.flags;
        if (!c.fixed) {
            if (rc.varIndex != lastVar + 1) return false; // variable columns out of field order
            lastVar = rc.varIndex;
            ++varCount;
        } else {
            fixedEnd = std::max(fixedEnd, int(c.fixedOffset) + fixedTypeSize(c.type));
        }
        schema.columns.push_back(c);
    }
    schema.name = common::Utf8ToCp1252(t.name);
    schema.fixedSize = fixedEnd;
    schema.varCount = varCount;
    std::vector<std::uint32_t> roots;
    for (const ReadIndex& ri : t.indexes) {
        if (std::find(roots.begin(), roots.end(), ri.rootPage) != roots.end())
            return false; // one index under two names
        roots.push_back(ri.rootPage);
        IndexDef d;
        d.name = common::Utf8ToCp1252(ri.name);
        for (const auto& [column, descending] : ri.columns) {
            if (column < 0 || std::size_t(column) >= schema.columns.size()) return false;
            d.columns.push_back(IndexColumn{column, descending});
        }
        d.unique = ri.flags & kIndexUnique;
        d.ignoreNulls = ri.flags & kIndexIgnoreNulls;
        d.required = ri.flags & kIndexRequired;
        d.primary = ri.primary;
        schema.indexes.push_back(std::move(d));
    }
    return true;
}

} // namespace

Status Engine::open(const std::string& path)
{
    std::unique_ptr<FileReader> reader;
    if (Status s = FileReader::open(path, reader); !s) return s;
    if (reader->codePage() != kCodePage1252 || reader->sortOrder() != kSortGeneral ||
        reader->databaseKey() != 0)
        return makeError(kErrUnrecognizedFormat, path);
    path_ = path;
    reopened_ = true;

    // Pages that the rewritten tables and indexes will no longer use: only
    // pages whose header names the table as their owner (long-value pages
    // carry no owner and are left alone).
    std::vector<std::uint32_t> unused;
    auto release = [&](const std::vector<std::uint32_t>& pages, std::uint32_t owner) {
        for (std::uint32_t p : pages) {
            std::vector<std::uint8_t> buf;
            if (p <= 5 || !reader->readPage(p, buf)) continue;
            const bool data = buf[0] == kPageData && get32(buf.data() + kDataTdefOffset) == owner;
            const bool index =
                (buf[0] == kPageIndexLeaf || buf[0] == kPageIndexNode) && get32(buf.data() + 4) == owner;
            if (data || index) unused.push_back(p);
        }
    };
    auto releaseIndexes = [&](const ReadTable& t) {
        for (const ReadIndex& i : t.indexes) release(i.pages, t.tdefPage);
    };
    // Pages that may have fallen free: the usage maps of the definitions
    // written anew, the system tables' long values, and what the global
    // free-page map lists. Each is given out again only when no table left
    // as it is (nor a kept page of an appendable one) still uses it.
    std::vector<std::uint32_t> mayBeFree, inUse;
    auto keep = [&](const ReadTable& t) {
        inUse.insert(inUse.end(), t.tdefPages.begin(), t.tdefPages.end());
        inUse.insert(inUse.end(), t.dataPages.begin(), t.dataPages.end());
        inUse.insert(inUse.end(), t.mapPages.begin(), t.mapPages.end());
        for (const ReadIndex& i : t.indexes) inUse.insert(inUse.end(), i.pages.begin(), i.pages.end());
        for (const auto& lv : t.longValuePages) inUse.insert(inUse.end(), lv.second.begin(), lv.second.end());
    };
    auto rewritten = [&](const ReadTable& t, bool withLongValues) {
        for (std::uint32_t p : t.mapPages) {
            std::vector<std::uint8_t> buf;
            if (p <= 5 || !reader->readPage(p, buf)) continue;
            if ((buf[0] == kPageData && get32(buf.data() + kDataTdefOffset) == 0) || buf[0] == kPageUsageMap)
                mayBeFree.push_back(p);
        }
        if (!withLongValues) return;
        for (const auto& lv : t.longValuePages)
            for (std::uint32_t p : lv.second) {
                std::vector<std::uint8_t> buf;
                if (p > 5 && reader->readPage(p, buf) && buf[0] == kPageData &&
                    get32(buf.data() + kDataTdefOffset) == kLvalTag)
                    mayBeFree.push_back(p);
            }
    };
    if (std::vector<std::uint32_t> listed, bitmaps; reader->freePages(listed, &bitmaps)) {
        mayBeFree.insert(mayBeFree.end(), listed.begin(), listed.end());
        // Page 1 is written anew with a map of its own.
        for (std::uint32_t p : bitmaps) {
            std::vector<std::uint8_t> buf;
            if (p > 5 && reader->readPage(p, buf) && buf[0] == kPageUsageMap) mayBeFree.push_back(p);
        }
    }

    // ---- the system tables, kept row by row
    // Their rows are written back through this engine's definitions of
    // them: a definition in the file that differs is damage.
    auto readSystem = [&](std::uint32_t page, const char* name, const TableSchema& expected,
                          std::vector<std::vector<Cell>>& rows) -> Status {
        ReadTable t;
        if (Status s = reader->readTable(page, name, t); !s) return s;
        if (t.columns.size() != expected.columns.size()) return makeError(kErrUnrecognizedFormat, path);
        for (std::size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].number != int(i) || t.columns[i].type != expected.columns[i].type)
                return makeError(kErrUnrecognizedFormat, path);
        release(t.dataPages, page);
        releaseIndexes(t);
        rewritten(t, true);
        std::vector<std::vector<ReadValue>> values;
        if (Status s = reader->readRows(t, values, true); !s) return s;
        rows = toCells(values);
        return success();
    };
    if (Status s = readSystem(2, "MSysObjects", msysObjectsSchema(), keptObjects_); !s) return s;
    if (Status s = readSystem(3, "MSysACEs", msysAcesSchema(), keptAces_); !s) return s;
    if (Status s = readSystem(4, "MSysQueries", msysQueriesSchema(), keptQueries_); !s) return s;
    if (Status s = readSystem(5, "MSysRelationships", msysRelationshipsSchema(), keptRelationships_); !s)
        return s;

    tables_.push_back(std::make_unique<TableStore>(msysObjectsSchema(), 2));
    tables_.push_back(std::make_unique<TableStore>(msysAcesSchema(), 3));
    tables_.push_back(std::make_unique<TableStore>(msysQueriesSchema(), 4));
    tables_.push_back(std::make_unique<TableStore>(msysRelationshipsSchema(), 5));

    // ---- user tables and stored queries
    for (std::size_t r = 0; r < keptObjects_.size(); ++r) {
        const auto& row = keptObjects_[r];
        const auto id = std::int32_t(row[0].integer);
        const auto parent = std::int32_t(row[1].integer);
        const std::string& name = row[2].bytes;
        const int type = int(row[3].integer);
        const auto flags = std::uint32_t(row[7].integer);
        if (type == 5 && parent == kIdTablesContainer) {
            StoredQuery q{name, {}, id, true, false};
            for (const auto& qr : keptQueries_)
                if (qr[0].integer == id && qr[1].integer == 1 && !qr[5].null)
                    q.sql = common::Cp1252ToUtf8(qr[5].bytes);
            queries_.push_back(std::move(q));
            if (id >= nextObjectId_ && id < 0) nextObjectId_ = id + 1;
            continue;
        }
        if (id < 0 && id >= nextObjectId_) nextObjectId_ = id + 1;
        if (type != 1 || id <= 5) continue;
        ReadTable t;
        if (parent != kIdTablesContainer) {
            // Not one of the tables; its pages are still not to be given out.
            if (reader->readTable(std::uint32_t(id), common::Cp1252ToUtf8(name), t)) keep(t);
            continue;
        }
        if (Status s = reader->readTable(std::uint32_t(id), common::Cp1252ToUtf8(name), t); !s) return s;
        TableSchema schema;
        if ((flags & 0x80000002u) != 0 || t.system || !appendableSchema(t, schema)) {
            keep(t);
            foreignTables_.push_back(name);
            continue;
        }
        // Its rows and long values stay where they are; its maps are written anew.
        inUse.insert(inUse.end(), t.tdefPages.begin(), t.tdefPages.end());
        inUse.insert(inUse.end(), t.dataPages.begin(), t.dataPages.end());
        for (const auto& lv : t.longValuePages) inUse.insert(inUse.end(), lv.second.begin(), lv.second.end());
        rewritten(t, false);
        LoadedTable loaded;
        loaded.objectRow = r;
        const std::vector<std::string> required =
            row[14].null ? std::vector<std::string>{} : requiredFields(row[14].bytes);
        for (Column& c : schema.columns) {
            c.required = std::any_of(required.begin(), required.end(),
                                     [&](const std::string& f) { return sameName(f, c.name); });
            loaded.required.push_back(c.required);
        }
        std::vector<std::vector<ReadValue>> values;
        std::vector<RowPosition> positions;
        if (Status s = reader->readRows(t, values, true, &positions); !s) return s;
        auto store = std::make_unique<TableStore>(std::move(schema), std::uint32_t(id), t.tdefPages,
                                                  t.dataPages, t.longValuePages);
        std::vector<std::pair<std::uint32_t, std::uint8_t>> where;
        for (const RowPosition& p : positions) where.emplace_back(p.page, p.row);
        if (Status s = store->indexStoredRows(toCells(values), where, file_); !s) return s;
        releaseIndexes(t);
        loaded.store = store.get();
        loaded_.push_back(std::move(loaded));
        tables_.push_back(std::move(store));
    }
    std::sort(inUse.begin(), inUse.end());
    for (std::uint32_t p : mayBeFree)
        if (p > 5 && !std::binary_search(inUse.begin(), inUse.end(), p)) unused.push_back(p);
    reader.reset();
    if (Status s = file_.openExisting(path); !s) return s;
    file_.addFreePages(std::move(unused));
    created_ = currentDateValue();
    open_ = true;
    return success();
}

} // namespace jet
