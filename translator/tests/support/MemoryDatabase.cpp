// In-memory stand-in for the Jet engine, for tests.
#include "MemoryDatabase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace trxtest {

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::vector<std::string> splitTopLevel(std::string_view body)
{
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '(')
            ++depth;
        else if (body[i] == ')')
            --depth;
        else if (body[i] == ',' && depth == 0) {
            parts.push_back(trimmed(body.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trimmed(body.substr(start)));
    return parts;
}

const jet::Status kOk{};
jet::Status syntax()
{
    return {3290, "Syntax error in CREATE TABLE statement."};
}

bool parseType(const std::string& typeText, jet::FieldDef& field)
{
    std::string t = upper(typeText);
    std::size_t paren = t.find('(');
    std::string base = trimmed(t.substr(0, paren));
    int size = paren == std::string::npos ? 0 : std::atoi(t.c_str() + paren + 1);
    struct Entry {
        const char* name;
        jet::FieldType type;
        int size;
    };
    static const Entry entries[] = {
        {"BIT", jet::FieldType::Boolean, 1},      {"BYTE", jet::FieldType::Byte, 1},
        {"SMALLINT", jet::FieldType::Integer, 2}, {"SHORT", jet::FieldType::Integer, 2},
        {"INTEGER", jet::FieldType::Long, 4},     {"INT", jet::FieldType::Long, 4},
        {"LONG", jet::FieldType::Long, 4},        {"CURRENCY", jet::FieldType::Currency, 8},
        {"MONEY", jet::FieldType::Currency, 8},   {"REAL", jet::FieldType::Single, 4},
        {"SINGLE", jet::FieldType::Single, 4},    {"DOUBLE", jet::FieldType::Double, 8},
        {"FLOAT", jet::FieldType::Double, 8},     {"DATETIME", jet::FieldType::DateTime, 8},
        {"DATE", jet::FieldType::DateTime, 8},    {"TEXT", jet::FieldType::Text, 255},
        {"CHAR", jet::FieldType::Text, 255},      {"VARCHAR", jet::FieldType::Text, 255},
        {"MEMO", jet::FieldType::Memo, 0},        {"LONGTEXT", jet::FieldType::Memo, 0},
        {"BINARY", jet::FieldType::Binary, 255},
    };
    for (const Entry& e : entries) {
        if (base == e.name) {
            field.type = e.type;
            field.size = e.type == jet::FieldType::Text && size > 0 ? size : e.size;
            return true;
        }
    }
    return false;
}

// Fixed US dates as the engine reads them: "MM/DD/YYYY[ hh:mm[:ss]]" or
// "YYYY-MM-DD[ hh:mm[:ss]]".
bool validDate(const std::string& v)
{
    int a = 0, b = 0, c = 0, h = 0, m = 0, s = 0;
    char sep = 0;
    int n = std::sscanf(v.c_str(), "%d%c%d%*c%d %d:%d:%d", &a, &sep, &b, &c, &h, &m, &s);
    if (n < 4 || (sep != '/' && sep != '-')) return false;
    int month = sep == '/' ? a : b, day = sep == '/' ? b : c;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && h >= 0 && h < 24 && m >= 0 && m < 60 &&
           s >= 0 && s < 60;
}

class MemoryRecordset : public jet::Recordset {
public:
    MemoryRecordset(std::shared_ptr<MemoryStore> store, MemoryTable& table)
        : store_(std::move(store)), table_(table)
    {}

    jet::Status addNew() override
    {
        row_.assign(table_.def.fields.size(), std::nullopt);
        pending_ = true;
        return kOk;
    }
    jet::Status setField(std::string_view name, std::string_view value) override
    {
        int i = find(name);
        if (i < 0) return {3265, "Item not found in this collection."};
        const jet::FieldDef& f = table_.def.fields[i];
        std::string v(value);
        switch (f.type) {
        case jet::FieldType::Integer:
        case jet::FieldType::Long:
        case jet::FieldType::Byte: {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end) return {3421, "Data type conversion error."};
            double lo = f.type == jet::FieldType::Byte      ? 0
                        : f.type == jet::FieldType::Integer ? -32768
                                                            : -2147483648.0;
            double hi = f.type == jet::FieldType::Byte      ? 255
                        : f.type == jet::FieldType::Integer ? 32767
                                                            : 2147483647.0;
            if (std::nearbyint(d) < lo || std::nearbyint(d) > hi) return {6, "Overflow"};
            v = std::to_string(static_cast<long long>(std::nearbyint(d)));
            break;
        }
        case jet::FieldType::Currency:
        case jet::FieldType::Single:
        case jet::FieldType::Double: {
            char* end = nullptr;
            std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end) return {3421, "Data type conversion error."};
            break;
        }
        case jet::FieldType::DateTime:
            if (!validDate(v)) return {3421, "Data type conversion error."};
            break;
        case jet::FieldType::Text:
            if (static_cast<int>(v.size()) > f.size)
                return {
                    3163,
                    "The field is too small to accept the amount of data you attempted to add.  Try inserting or pasting less data."};
            break;
        default:
            break;
        }
        row_[i] = v;
        return kOk;
    }
    jet::Status setNull(std::string_view name) override
    {
        int i = find(name);
        if (i < 0) return {3265, "Item not found in this collection."};
        row_[i] = std::nullopt;
        return kOk;
    }
    jet::Status update() override
    {
        if (!pending_) return {3020, "Update or CancelUpdate without AddNew or Edit."};
        pending_ = false;
        for (std::size_t i = 0; i < row_.size(); ++i)
            if (table_.def.fields[i].required && !row_[i])
                return {
                    3314,
                    "The field '" + table_.def.name + "." + table_.def.fields[i].name +
                        "' can't contain a Null value because the Required property for this field is set to True.  Enter a value in this field."};
        for (const MemoryIndex& index : store_->indexes) {
            if (!index.unique || upper(index.table) != upper(table_.def.name)) continue;
            for (const MemoryRow& other : table_.rows) {
                bool same = true;
                for (const std::string& col : index.columns) {
                    int c = find(col);
                    same = same && c >= 0 && other[c] == row_[c];
                }
                if (same)
                    return {
                        3022,
                        "The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship."};
            }
        }
        table_.rows.push_back(row_);
        return kOk;
    }
    jet::Status close() override { return kOk; }

private:
    int find(std::string_view name) const
    {
        for (std::size_t i = 0; i < table_.def.fields.size(); ++i)
            if (upper(table_.def.fields[i].name) == upper(name)) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<MemoryStore> store_;
    MemoryTable& table_;
    MemoryRow row_;
    bool pending_ = false;
};

class MemoryDb : public jet::Database {
public:
    explicit MemoryDb(std::shared_ptr<MemoryStore> store) : store_(std::move(store)) {}

    jet::Status execute(std::string_view sqlView) override
    {
        std::string sql = trimmed(sqlView);
        store_->executed.push_back(sql);
        std::string u = upper(sql);
        if (u.rfind("CREATE TABLE ", 0) == 0) return createTable(sql);
        if (u.rfind("CREATE UNIQUE INDEX ", 0) == 0 || u.rfind("CREATE INDEX ", 0) == 0)
            return createIndex(sql, u.rfind("CREATE UNIQUE", 0) == 0);
        return {3129,
                "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."};
    }
    jet::Status tableDef(std::string_view table, jet::TableDef& out) const override
    {
        const MemoryTable* t = store_->table(std::string(table));
        if (!t) return {3265, "Item not found in this collection."};
        out = t->def;
        return kOk;
    }
    jet::Status setFieldRequired(std::string_view table, int fieldIndex, bool required) override
    {
        auto it = store_->tables.find(upper(table));
        if (it == store_->tables.end() || fieldIndex < 0 ||
            fieldIndex >= static_cast<int>(it->second.def.fields.size()))
            return {3265, "Item not found in this collection."};
        it->second.def.fields[fieldIndex].required = required;
        return kOk;
    }
    jet::Status openAppendRecordset(std::string_view table, std::unique_ptr<jet::Recordset>& out) override
    {
        auto it = store_->tables.find(upper(table));
        if (it == store_->tables.end())
            return {3078, "The Microsoft Jet database engine cannot find the input table or query '" +
                              std::string(table) +
                              "'.  Make sure it exists and that its name is spelled correctly."};
        out = std::make_unique<MemoryRecordset>(store_, it->second);
        return kOk;
    }
    jet::Status createQuery(std::string_view name, std::string_view sql) override
    {
        if (store_->queries.count(std::string(name)))
            return {3012, "Object '" + std::string(name) + "' already exists."};
        store_->queries[std::string(name)] = std::string(sql);
        return kOk;
    }
    jet::Status setQuerySql(std::string_view name, std::string_view sql) override
    {
        auto it = store_->queries.find(std::string(name));
        if (it == store_->queries.end()) return {3265, "Item not found in this collection."};
        it->second = std::string(sql);
        return kOk;
    }
    jet::Status querySql(std::string_view name, std::string& out) const override
    {
        auto it = store_->queries.find(std::string(name));
        if (it == store_->queries.end()) return {3265, "Item not found in this collection."};
        // Held as given, as our engine holds it.
        out = it->second;
        return kOk;
    }
    jet::Status executeQuery(std::string_view name) override
    {
        auto it = store_->queries.find(std::string(name));
        if (it == store_->queries.end()) return {3265, "Item not found in this collection."};
        return execute(it->second);
    }
    jet::Status deleteQuery(std::string_view name) override
    {
        if (!store_->queries.erase(std::string(name))) return {3265, "Item not found in this collection."};
        return kOk;
    }
    jet::Status close() override
    {
        if (store_->failClose) return {3035, "System resource exceeded."};
        store_->closed = true;
        std::ofstream(store_->path) << "memory database\n"; // the file exists afterwards
        return kOk;
    }

private:
    jet::Status createTable(const std::string& sql)
    {
        std::size_t open = sql.find('('), close = sql.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) return syntax();
        MemoryTable table;
        table.def.name = trimmed(std::string_view(sql).substr(13, open - 13));
        if (store_->tables.count(upper(table.def.name)))
            return {3010, "Table '" + table.def.name + "' already exists."};
        for (const std::string& column :
             splitTopLevel(std::string_view(sql).substr(open + 1, close - open - 1))) {
            std::size_t blank = column.find(' ');
            if (blank == std::string::npos) return {3292, "Syntax error in field definition."};
            jet::FieldDef field;
            field.name = column.substr(0, blank);
            if (!parseType(trimmed(column.substr(blank + 1)), field))
                return {3292, "Syntax error in field definition."};
            table.def.fields.push_back(field);
        }
        store_->tables[upper(table.def.name)] = std::move(table);
        return kOk;
    }
    jet::Status createIndex(const std::string& sql, bool unique)
    {
        std::istringstream in(sql);
        std::string w, name, on, table;
        in >> w >> w;
        if (unique) in >> w;
        in >> name >> on;
        std::getline(in, table);
        std::size_t open = table.find('('), close = table.rfind(')');
        if (upper(on) != "ON" || open == std::string::npos || close == std::string::npos)
            return {3289, "Syntax error in CONSTRAINT clause."};
        MemoryIndex index{name, trimmed(table.substr(0, open)), {}, unique};
        if (!store_->table(index.table)) return {3371, "Cannot find table or constraint."};
        for (const std::string& c : splitTopLevel(table.substr(open + 1, close - open - 1)))
            index.columns.push_back(c);
        store_->indexes.push_back(index);
        return kOk;
    }

    std::shared_ptr<MemoryStore> store_;
};

} // namespace

const MemoryTable* MemoryStore::table(const std::string& name) const
{
    auto it = tables.find(upper(name));
    return it == tables.end() ? nullptr : &it->second;
}

jet::Status MemoryEngine::create(const std::string& path, std::string_view locale,
                                 std::unique_ptr<jet::Database>& out)
{
    std::ifstream existing(path);
    if (existing) return {3204, "Database already exists."};
    auto store = std::make_shared<MemoryStore>();
    store->path = path;
    store->locale = std::string(locale);
    store->failClose = failClose;
    stores.push_back(store);
    out = std::make_unique<MemoryDb>(store);
    return kOk;
}

} // namespace trxtest
