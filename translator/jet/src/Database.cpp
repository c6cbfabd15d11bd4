// The public interface over the engine: database handles (a second handle
// on a path this process has open shares its engine, as a second
// connection through the engine would) and append-only record sets.
#include "jet/Database.h"

#include "common/Cp1252.h"
#include "Engine.h"
#include "Errors.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace jet {
namespace {

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<Engine>>& registry()
{
    static std::map<std::string, std::weak_ptr<Engine>> r;
    return r;
}

std::string canonical(const std::string& path)
{
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

int fieldSize(const Column& c)
{
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Binary:
        return c.size;
    case FieldType::Memo:
    case FieldType::LongBinary:
        return 0;
    case FieldType::Boolean:
        return 1;
    default:
        return fixedTypeSize(c.type);
    }
}

class RecordsetImpl final : public Recordset {
public:
    RecordsetImpl(std::shared_ptr<Engine> engine, TableStore* table)
        : engine_(std::move(engine)), table_(table)
    {
        cells_.resize(table_->schema().columns.size());
    }

    Status addNew() override
    {
        if (Status s = check(); !s) return s;
        for (Cell& c : cells_) {
            c.null = true;
            c.bytes.clear();
        }
        editing_ = true;
        return success();
    }

    Status setField(std::string_view fieldName, std::string_view value) override
    {
        const Column* c = nullptr;
        if (Status s = field(fieldName, c); !s) return s;
        return convertText(*c, value, cells_[std::size_t(c->number)]);
    }

    Status setNull(std::string_view fieldName) override
    {
        const Column* c = nullptr;
        if (Status s = field(fieldName, c); !s) return s;
        cells_[std::size_t(c->number)].null = true;
        return success();
    }

    Status update() override
    {
        if (Status s = check(); !s) return s;
        if (!editing_) return makeError(kErrUpdateWithoutAddNew);
        editing_ = false; // a refused record is dropped, as the caller moves on
        return table_->appendRow(cells_, engine_->file());
    }

    Status close() override
    {
        engine_.reset();
        return success();
    }

private:
    Status check() const
    {
        if (!engine_ || !engine_->isOpen()) return makeError(kErrObjectInvalid);
        return success();
    }

    Status field(std::string_view name, const Column*& out)
    {
        if (Status s = check(); !s) return s;
        if (!editing_) return makeError(kErrUpdateWithoutAddNew);
        const auto& columns = table_->schema().columns;
        // Callers set fields in order: try the one after the last first.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::size_t i = (last_ + 1 + k) % columns.size();
            if (sameName(columns[i].name, name) ||
                (!isAscii(name) && sameName(columns[i].name, common::Utf8ToCp1252(name)))) {
                last_ = i;
                out = &columns[i];
                return success();
            }
        }
        return makeError(kErrItemNotFound);
    }

    static bool isAscii(std::string_view s)
    {
        for (unsigned char c : s)
            if (c >= 0x80) return false;
        return true;
    }

    std::shared_ptr<Engine> engine_;
    TableStore* table_;
    std::vector<Cell> cells_;
    bool editing_ = false;
    std::size_t last_ = std::size_t(-1);
};

class DatabaseImpl final : public Database {
public:
    DatabaseImpl(std::shared_ptr<Engine> engine, bool primary) : engine_(std::move(engine)), primary_(primary)
    {}

    ~DatabaseImpl() override
    {
        if (primary_ && engine_ && engine_->isOpen()) engine_->close();
    }

    Status execute(std::string_view sql) override
    {
        if (Status s = check(); !s) return s;
        return engine_->execute(sql);
    }

    Status tableDef(std::string_view table, TableDef& out) const override
    {
        if (Status s = check(); !s) return s;
        const TableStore* t = engine_->findTable(common::Utf8ToCp1252(table));
        if (!t) return makeError(kErrItemNotFound);
        out.name = common::Cp1252ToUtf8(t->schema().name);
        out.fields.clear();
        for (const Column& c : t->schema().columns)
            out.fields.push_back(FieldDef{common::Cp1252ToUtf8(c.name), c.type, fieldSize(c), c.required});
        return success();
    }

    Status setFieldRequired(std::string_view table, int fieldIndex, bool required) override
    {
        if (Status s = check(); !s) return s;
        TableStore* t = engine_->findTable(common::Utf8ToCp1252(table));
        if (!t || t->schema().system) return makeError(kErrItemNotFound);
        if (fieldIndex < 0 || std::size_t(fieldIndex) >= t->schema().columns.size())
            return makeError(kErrItemNotFound);
        t->schema().columns[std::size_t(fieldIndex)].required = required;
        return success();
    }

    Status openAppendRecordset(std::string_view table, std::unique_ptr<Recordset>& out) override
    {
        if (Status s = check(); !s) return s;
        TableStore* t = engine_->findTable(common::Utf8ToCp1252(table));
        if (!t && engine_->isForeignTable(common::Utf8ToCp1252(table))) return makeError(kErrReadOnly);
        if (!t || t->schema().system) return makeError(kErrInputTableNotFound, table);
        out = std::make_unique<RecordsetImpl>(engine_, t);
        return success();
    }

    Status createQuery(std::string_view name, std::string_view sql) override
    {
        if (Status s = check(); !s) return s;
        return engine_->createQuery(name, sql);
    }

    Status setQuerySql(std::string_view name, std::string_view sql) override
    {
        StoredQuery* q = nullptr;
        if (Status s = query(name, q); !s) return s;
        q->sql = std::string(sql);
        q->sqlChanged = true;
        return success();
    }

    Status querySql(std::string_view name, std::string& out) const override
    {
        StoredQuery* q = nullptr;
        if (Status s = const_cast<DatabaseImpl*>(this)->query(name, q); !s) return s;
        out = q->sql;
        return success();
    }

    Status executeQuery(std::string_view name) override
    {
        StoredQuery* q = nullptr;
        if (Status s = query(name, q); !s) return s;
        const std::string sql = q->sql;
        return engine_->execute(sql);
    }

    Status deleteQuery(std::string_view name) override
    {
        if (Status s = check(); !s) return s;
        return engine_->deleteQuery(name);
    }

    Status close() override
    {
        if (Status s = check(); !s) return s;
        std::shared_ptr<Engine> engine = std::move(engine_);
        if (!primary_) return success();
        return engine->close();
    }

private:
    Status check() const
    {
        if (!engine_ || !engine_->isOpen()) return makeError(kErrObjectInvalid);
        return success();
    }

    Status query(std::string_view name, StoredQuery*& out)
    {
        if (Status s = check(); !s) return s;
        out = engine_->findQuery(common::Utf8ToCp1252(name));
        return out ? success() : makeError(kErrItemNotFound);
    }

    std::shared_ptr<Engine> engine_;
    bool primary_;
};

} // namespace

Status createDatabase(const std::string& path, std::string_view locale, std::unique_ptr<Database>& out)
{
    auto engine = std::make_shared<Engine>();
    if (Status s = engine->create(path, locale); !s) return s;
    {
        std::lock_guard lock(registryMutex);
        registry()[canonical(path)] = engine;
    }
    out = std::make_unique<DatabaseImpl>(std::move(engine), true);
    return success();
}

Status openDatabase(const std::string& path, std::unique_ptr<Database>& out)
{
    std::shared_ptr<Engine> engine;
    {
        std::lock_guard lock(registryMutex);
        auto it = registry().find(canonical(path));
        if (it != registry().end()) engine = it->second.lock();
    }
    if (engine && engine->isOpen()) {
        out = std::make_unique<DatabaseImpl>(std::move(engine), false);
        return success();
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return makeError(kErrFileNotFound, path);
    engine = std::make_shared<Engine>();
    if (Status s = engine->open(path); !s) return s;
    {
        std::lock_guard lock(registryMutex);
        registry()[canonical(path)] = engine;
    }
    out = std::make_unique<DatabaseImpl>(std::move(engine), true);
    return success();
}

} // namespace jet
