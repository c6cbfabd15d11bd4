// Creating a database, running DDL, and writing everything out on close.
#include "Engine.h"

#include "Catalog.h"
#include "common/Cp1252.h"
#include "DataPage.h"
#include "Errors.h"
#include "HeaderPage.h"
#include "Properties.h"
#include "SqlDdl.h"
#include "TdefWriter.h"
#include "UsageMap.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace jet {

using namespace format;

namespace {

constexpr std::int32_t kQueryTypeDdl = 96;
constexpr std::int32_t kQueryTypeSelect = 0;

// Looks only at how the text begins after leading white space. writeCatalog uses the answer to
// choose the type number in a new query's catalogue row; an empty text counts as a select.
bool isDdl(std::string_view sql)
{
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    auto starts = [&](std::string_view w) {
        return sql.size() - i >= w.size() && sameName(sql.substr(i, w.size()), w);
    };
    return starts("create") || starts("alter") || starts("drop");
}

// Expects the name in code page 1252, where a byte is a character, so the limit is 64 characters.
// A space is refused only in front.
bool validName(std::string_view n)
{
    if (n.empty() || n.size() > 64 || n.front() == ' ') return false;
    // The unsigned type matters: with a signed char, accented letters would be negative and fail
    // the test for control characters.
    for (unsigned char c : n)
        if (c < 0x20 || c == '.' || c == '!' || c == '`' || c == '[' || c == ']') return false;
    return true;
}

} // namespace

// The offset from UTC is added before dividing, so the result is local time: at 06:00 UTC on
// 1970-01-01, two hours east of UTC, it is 25569 + 28800 / 86400, about 25569.33.
double currentDateValue()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Days from 1899-12-30 to 1970-01-01 are 25569.
    const double seconds = double(t) + double(local.tm_gmtoff);
    return 25569.0 + seconds / 86400.0;
}

Status Engine::create(const std::string& path, std::string_view locale)
{
    const std::string wanted = ";LANGID=0x0409;CP=1252;COUNTRY=0";
    if (!locale.empty() && !sameName(locale, wanted)) return makeError(kErrInvalidArgument);
    if (Status s = file_.create(path); !s) return s;
    path_ = path;
    // These six pages must be taken before any other, because the code below and close use them by
    // fixed number: 0 for the header, 1 for the global map and 2 to 5 for the system tables'
    // definitions.
    for (int page = 0; page <= 5; ++page) file_.allocate(); // header, global map, system TDEFs
    // The order of these four is relied on: writeCatalog reaches them as tables_[0] to tables_[3]
    // and treats what follows as user tables.
    tables_.push_back(std::make_unique<TableStore>(msysObjectsSchema(), 2));
    tables_.push_back(std::make_unique<TableStore>(msysAcesSchema(), 3));
    tables_.push_back(std::make_unique<TableStore>(msysQueriesSchema(), 4));
    tables_.push_back(std::make_unique<TableStore>(msysRelationshipsSchema(), 5));
    // Page 0 goes out at once so that the file is a Jet file from the start.
    if (Status s = file_.write(0, buildHeaderPage()); !s) return s;
    created_ = currentDateValue();
    // Set only once every step has succeeded, since execute, createQuery, deleteQuery and close go
    // by it.
    open_ = true;
    return success();
}

// The stores are held by unique_ptr, so the pointer stays good while more tables are added; close
// destroys them.
TableStore* Engine::findTable(std::string_view n)
{
    for (auto& t : tables_)
        if (sameName(t->schema().name, n)) return t.get();
    return nullptr;
}

// The pointer goes into the vector itself, so it must not be kept across createQuery, deleteQuery
// or close.
StoredQuery* Engine::findQuery(std::string_view n)
{
    for (auto& q : queries_)
        if (sameName(q.name, n)) return &q;
    return nullptr;
}

// Tables and queries share one set of names. createTable makes the same checks one by one, because
// it reports a clash with a table and one with a query as different errors.
bool Engine::nameTaken(std::string_view n)
{
    return findTable(n) || findQuery(n) || isForeignTable(n);
}

Status Engine::execute(std::string_view sql)
{
    if (!open_) return makeError(kErrObjectInvalid);
    DdlStatement st;
    if (Status s = parseDdl(sql, st); !s) return s;
    if (auto* t = std::get_if<CreateTableStatement>(&st)) return createTable(*t);
    // std::get throws if the statement is of another kind, so a new alternative in DdlStatement
    // needs its own branch before this line.
    return createIndex(std::get<CreateIndexStatement>(st));
}

// Changes only memory and the page allocation; the rows, the catalogue entry and the definition
// are written by close. Names are in code page 1252 and are turned into UTF-8 for the messages.
Status Engine::createTable(const CreateTableStatement& st)
{
    if (!validName(st.table)) return makeError(kErrInvalidName, common::Cp1252ToUtf8(st.table));
    if (findTable(st.table) || isForeignTable(st.table))
        return makeError(kErrTableExists, common::Cp1252ToUtf8(st.table));
    if (findQuery(st.table)) return makeError(kErrObjectExists, common::Cp1252ToUtf8(st.table));
    for (const Column& c : st.columns)
        if (!validName(c.name)) return makeError(kErrInvalidName, common::Cp1252ToUtf8(c.name));
    TableSchema schema;
    schema.name = st.table;
    schema.columns = st.columns;
    // The definition page is reserved now, because its number is also the table's object id in the
    // catalogue. writeTdef fills it on close.
    tables_.push_back(std::make_unique<TableStore>(std::move(schema), file_.allocate()));
    return success();
}

// Every check here comes before addIndex, and the definition is built in a local, so a statement
// refused here leaves the table as it was.
Status Engine::createIndex(const CreateIndexStatement& st)
{
    TableStore* table = findTable(st.table);
    if (!table && isForeignTable(st.table)) return makeError(kErrReadOnly);
    // A system table is reported just like one that does not exist.
    if (!table || table->schema().system) return makeError(kErrTableOrConstraintNotFound);
    const TableSchema& schema = table->schema();
    if (!validName(st.index)) return makeError(kErrInvalidName, common::Cp1252ToUtf8(st.index));
    if (schema.findIndex(st.index) >= 0)
        return makeError(kErrIndexNameExists, common::Cp1252ToUtf8(schema.name),
                         common::Cp1252ToUtf8(st.index));
    if (st.primary)
        for (const IndexDef& d : schema.indexes)
            if (d.primary) return makeError(kErrPrimaryKeyExists);
    IndexDef def;
    def.name = st.index;
    def.unique = st.unique;
    def.primary = st.primary;
    // A primary key refuses nulls even when the statement does not say so.
    def.required = st.disallowNull || st.primary;
    def.ignoreNulls = st.ignoreNull;
    for (const auto& [name, descending] : st.columns) {
        // Index columns are stored as positions in the schema, not as names. Comparing positions
        // also catches a column named twice in different letter case, if findColumn matches both.
        const int c = schema.findColumn(name);
        if (c < 0) return makeError(kErrItemNotFound);
        for (const IndexColumn& ic : def.columns)
            if (ic.column == c) return makeError(kErrFieldTwice);
        def.columns.push_back(IndexColumn{c, descending});
    }
    return table->addIndex(std::move(def), file_);
}

// The name is stored and compared in code page 1252, while messages repeat it as given. The SQL is
// neither parsed nor converted here; writeCatalog converts it. Ids count up from nextObjectId_,
// whereas a table's id is its definition page.
Status Engine::createQuery(std::string_view name, std::string_view sql)
{
    if (!open_) return makeError(kErrObjectInvalid);
    const std::string n = common::Utf8ToCp1252(name);
    if (!validName(n)) return makeError(kErrInvalidName, name);
    if (nameTaken(n)) return makeError(kErrObjectExists, name);
    queries_.push_back(StoredQuery{n, std::string(sql), nextObjectId_++});
    return success();
}

Status Engine::deleteQuery(std::string_view name)
{
    if (!open_) return makeError(kErrObjectInvalid);
    const std::string n = common::Utf8ToCp1252(name);
    for (auto it = queries_.begin(); it != queries_.end(); ++it)
        if (sameName(it->name, n)) {
            // The rows of a kept query are held apart from queries_, so its id is noted for
            // writeCatalog to leave them out. A query made since has no rows yet, and erasing it
            // is enough. The id must be read before the erase.
            if (it->kept) droppedIds_.push_back(it->id);
            queries_.erase(it);
            return success();
        }
    return makeError(kErrItemNotFound);
}

// Compares addresses, not names: a loaded table already has its catalogue row among the kept ones,
// and writeCatalog must not give it a second.
bool Engine::isLoaded(const TableStore& t) const
{
    for (const LoadedTable& l : loaded_)
        if (l.store == &t) return true;
    return false;
}

bool Engine::isForeignTable(std::string_view n) const
{
    for (const std::string& f : foreignTables_)
        if (sameName(f, n)) return true;
    return false;
}

// Adds rows to the four system tables, which makes it the first step of close: their pages,
// indexes and maps are worked out afterwards. Kept rows and rows for new objects are gathered in
// turn, and an error ends the work at once.
Status Engine::writeCatalog(double now)
{
    TableStore& objects = *tables_[0];
    TableStore& aces = *tables_[1];
    TableStore& queries = *tables_[2];
    TableStore& relationships = *tables_[3];
    // Fits only rows whose first cell is the object id, as in the kept object, rights and query
    // rows.
    auto dropped = [&](const std::vector<Cell>& row) {
        const std::int64_t id = row[0].integer;
        return std::find(droppedIds_.begin(), droppedIds_.end(), id) != droppedIds_.end();
    };
    // A row read from the file that its own table refuses (a duplicate key,
    // a null where none may be) means the file was damaged.
    auto keep = [&](TableStore& table, const std::vector<Cell>& row) {
        const Status s = table.appendRow(row, file_);
        // Disk errors pass through unchanged, since they say nothing about what the file held.
        return s || s.number == kErrDiskFull || s.number == kErrDiskIo
                   ? s
                   : makeError(kErrUnrecognizedFormat, path_);
    };
    // The fields' properties: Required where set, and AllowZeroLength on
    // texts and memos, which take the empty text.
    auto requiredBlob = [](const TableStore& t) {
        std::vector<PropertyBlock> blocks;
        for (const Column& c : t.schema().columns) {
            PropertyBlock b{c.name, {}};
            if (c.required) b.properties.push_back(yesNoProperty("Required", true));
            if (c.type == FieldType::Text || c.type == FieldType::Memo)
                b.properties.push_back(yesNoProperty("AllowZeroLength", true));
            if (!b.properties.empty()) blocks.push_back(std::move(b));
        }
        // An empty result means no column has a property to store. Otherwise a block without name
        // or properties goes in front of the columns' blocks.
        if (blocks.empty()) return std::string();
        blocks.insert(blocks.begin(), PropertyBlock{});
        return encodeProperties(blocks);
    };

    // ---- what the file held (a reopened file) or a new database's base
    std::vector<std::vector<Cell>> objectRows;
    std::vector<AceEntry> rights;
    std::size_t keptObjectCount = 0;
    if (reopened_) {
        for (const auto& row : keptObjects_)
            if (!dropped(row)) objectRows.push_back(row);
        // Taken after the dropped rows are left out and before new ones are added, so that an
        // index below this count marks a kept row in the last loop over objectRows.
        keptObjectCount = objectRows.size();
        // A table whose Required flags changed gets its properties anew.
        for (const LoadedTable& l : loaded_) {
            // Hides the parameter now inside this loop; here it holds the Required flags as they
            // stand, in column order, for comparison with those read from the file.
            std::vector<bool> now;
            for (const Column& c : l.store->schema().columns) now.push_back(c.required);
            if (now == l.required) continue;
            for (auto& row : objectRows)
                if (row[0].integer == std::int64_t(l.store->tdefPage()) && row[3].integer == 1) {
                    const std::string blob = requiredBlob(*l.store);
                    // Cleared first, so that the old properties also go when no column has any
                    // left.
                    row[14] = Cell{};
                    if (!blob.empty()) {
                        row[14].null = false;
                        row[14].bytes = blob;
                    }
                }
        }
        for (const auto& row : keptAces_)
            if (!dropped(row))
                if (Status s = keep(aces, row); !s) return s;
        for (const auto& row : keptRelationships_)
            if (Status s = keep(relationships, row); !s) return s;
    } else {
        for (const CatalogObject& o : baseObjects()) objectRows.push_back(objectRow(o, now));
        rights = baseAces();
    }
    // A copy of the rights that were there at the start, from which tableAces works out those of
    // each new object. It stays fixed while rights grows in the loops below.
    std::vector<AceEntry> existing = rights;
    for (const auto& row : keptAces_)
        if (!row[0].null && !row[2].null)
            existing.push_back({std::int32_t(row[0].integer), row[1].bytes, std::int32_t(row[2].integer),
                                !row[3].null && row[3].integer != 0});

    // ---- tables and queries made since
    for (std::size_t i = 4; i < tables_.size(); ++i) {
        const TableStore& t = *tables_[i];
        if (isLoaded(t)) continue;
        CatalogObject o{std::int32_t(t.tdefPage()),
                        kIdTablesContainer,
                        t.schema().name,
                        1,
                        0,
                        adminSid(),
                        requiredBlob(t)};
        objectRows.push_back(objectRow(o, now));
        for (AceEntry& a : tableAces(std::int32_t(t.tdefPage()), existing)) rights.push_back(std::move(a));
    }
    for (const StoredQuery& q : queries_) {
        // A query new in this session needs a catalogue row and rights. A kept one has both
        // already, even when its SQL has changed.
        if (!q.kept) {
            const CatalogObject o{q.id,
                                  kIdTablesContainer,
                                  q.name,
                                  5,
                                  isDdl(q.sql) ? kQueryTypeDdl : kQueryTypeSelect,
                                  adminSid(),
                                  {}};
            objectRows.push_back(objectRow(o, now));
            for (AceEntry& a : tableAces(q.id, existing)) rights.push_back(std::move(a));
        }
        // An unchanged query gets its old rows back from keptQueries_ further down; writing them
        // here as well would double them.
        if (q.kept && !q.sqlChanged) continue;
        // A query's rows open with attribute 0 and close with 255, with the SQL between them as
        // attribute 1. A query with SQL thus takes three rows, one with empty SQL two.
        if (Status s = queries.appendRow(queryRow(q.id, 0, {}, 0, true), file_); !s) return s;
        if (!q.sql.empty())
            if (Status s = queries.appendRow(queryRow(q.id, 1, common::Utf8ToCp1252(q.sql), 7, true), file_);
                !s)
                return s;
        if (Status s = queries.appendRow(queryRow(q.id, 255, {}, 0, false), file_); !s) return s;
    }
    for (const auto& row : keptQueries_) {
        if (dropped(row)) continue;
        // The old rows of a query with new SQL are left out, as its new rows were added above.
        bool changed = false;
        for (const StoredQuery& q : queries_)
            if (q.kept && q.sqlChanged && row[0].integer == q.id) changed = true;
        if (!changed)
            if (Status s = keep(queries, row); !s) return s;
    }
    // The rows kept from the file come first.
    for (std::size_t r = 0; r < objectRows.size(); ++r) {
        // A kept row that is refused points to a damaged file, so it goes through keep; a refused
        // new row reports its own error.
        const Status s =
            r < keptObjectCount ? keep(objects, objectRows[r]) : objects.appendRow(objectRows[r], file_);
        if (!s) return s;
    }
    for (const AceEntry& a : rights)
        if (Status s = aces.appendRow(aceRow(a.objectId, a.sid, a.acm, a.inheritable), file_); !s) return s;
    return success();
}

// Map rows go onto data pages of their own (owner 0), 15 rows a page.
Status Engine::writeMaps(std::vector<TableMaps>& maps)
{
    DataPage page;
    std::uint32_t pageNumber = 0;
    bool pageOpen = false;
    // Puts one map row on the current page and sets pointer to it. When the row does not fit, the
    // page is written out and a new one started, so one table's maps may lie on two pages.
    auto place = [&](const std::vector<std::uint32_t>& pages, std::uint32_t& pointer) -> Status {
        std::string row;
        if (Status s = buildUsageMap(pages, file_, row); !s) return s;
        if (!pageOpen || !page.fits(row.size())) {
            if (pageOpen)
                if (Status s = file_.write(pageNumber, page.buffer()); !s) return s;
            pageNumber = file_.allocate();
            page.reset(0);
            pageOpen = true;
        }
        pointer = rowPointer(pageNumber, page.add(row));
        return success();
    };
    maps.resize(tables_.size());
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const TableStore& t = *tables_[i];
        TableMaps& m = maps[i];
        // A long-value column keeps its pages read from the file in its map.
        std::vector<std::uint32_t> freePages;
        // Only the last data page is listed as having room; 0 means the table has no data page,
        // and the free map is then built from an empty list.
        if (t.lastDataPage()) freePages.push_back(t.lastDataPage());
        if (Status s = place(t.dataPages(), m.used); !s) return s;
        if (Status s = place(freePages, m.free); !s) return s;
        for (const StoredIndex& idx : t.indexes()) {
            m.indexUsed.emplace_back();
            if (Status s = place(idx.pages, m.indexUsed.back()); !s) return s;
        }
        for (const LongValueColumn& lv : t.longValueColumns()) {
            m.longValue.emplace_back();
            std::vector<std::uint32_t> lvFree;
            // As with the table's own data, only the last page is offered as free. In the pair,
            // first points to the used map and second to the free one.
            if (!lv.pages.empty()) lvFree.push_back(lv.pages.back());
            if (Status s = place(lv.pages, m.longValue.back().first); !s) return s;
            if (Status s = place(lvFree, m.longValue.back().second); !s) return s;
        }
    }
    // Inside place a page is written only when the next row needs another, so the last one is
    // still in memory here.
    if (pageOpen)
        if (Status s = file_.write(pageNumber, page.buffer()); !s) return s;
    return success();
}

// The steps build on one another: catalogue rows, data pages, indexes, maps, definitions, then the
// free page map. After an error the remaining writing steps are skipped, but the file is still
// closed.
Status Engine::close()
{
    if (!open_) return makeError(kErrObjectInvalid);
    // Cleared before the work starts, so a close that fails cannot be repeated: a second call
    // returns kErrObjectInvalid.
    open_ = false;
    Status result = writeCatalog(currentDateValue());
    for (auto& t : tables_) {
        // Each table's rows are flushed before its indexes are built, and both must be done for
        // every table before writeMaps lists their pages.
        if (result) result = t->flush(file_);
        if (result) result = t->buildIndexes(file_);
    }
    std::vector<TableMaps> maps;
    if (result) result = writeMaps(maps);
    // maps is filled only if writeMaps succeeded, so result is tested before maps[i] is read.
    for (std::size_t i = 0; result && i < tables_.size(); ++i)
        result = writeTdef(*tables_[i], maps[i], file_);

    // ---- the global map on page 1 lists the free pages
    if (result) {
        // Comes after writeMaps, which still allocates pages; a free page map built earlier would
        // list those as free.
        DataPage global;
        global.reset(1);
        std::string freeMap;
        result = buildFreePageMap(file_, freeMap);
        global.add(freeMap);
        global.add(std::string(kUsageMapRowSize, '\0'));
        if (result) result = file_.write(kGlobalMapPage, global.buffer());
    }
    // A reopened file keeps its own header page.
    if (result && !reopened_) result = file_.write(0, buildHeaderPage());
    // Runs whatever happened before, so the file does not stay open after an error.
    const Status closed = file_.close();
    // Ends the life of every pointer handed out by findTable and findQuery.
    tables_.clear();
    queries_.clear();
    // The first error wins; the result of closing the file counts only if all the writing
    // succeeded.
    return result ? closed : result;
}

} // namespace jet
