// Public interface of our Jet 3.0 engine: what the translator needs of a
// database engine to create an Access 97 database and fill it.
//
// Error model: every operation returns a jet::Status; number 0 is success,
// any other number is the engine's error number with its description, both
// from the engine's one table of errors (src/Errors.cpp; e.g. 3163, 3421,
// 3022, 3314). Nothing throws across this interface.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

struct Status {
    long number = 0;         // 0 = success, else the engine's error number
    std::string description; // the engine's description for that number

    bool ok() const { return number == 0; }
    explicit operator bool() const { return ok(); }
};

// Field type codes as the engine numbers them (DAO's dbBoolean ... dbMemo).
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    DateTime = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0; // bytes; for Text the maximum length in characters
    bool required = false;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields; // in field order
};

// An append-only record set on one table.
class Recordset {
public:
    virtual ~Recordset() = default;
    virtual Status addNew() = 0;
    // Sets a field of the new record from text, converted to the field's type
    // as the engine converts (numbers, date/time texts, ...). A value that does
    // not fit fails with the engine's error and leaves the field unset.
    virtual Status setField(std::string_view fieldName, std::string_view value) = 0;
    virtual Status setNull(std::string_view fieldName) = 0;
    // Stores the new record (checks required fields and unique indexes).
    virtual Status update() = 0;
    virtual Status close() = 0;
};

class Database {
public:
    virtual ~Database() = default;

    // Runs one SQL DDL statement: CREATE TABLE or CREATE [UNIQUE] INDEX.
    virtual Status execute(std::string_view sql) = 0;

    virtual Status tableDef(std::string_view table, TableDef& out) const = 0;
    virtual Status setFieldRequired(std::string_view table, int fieldIndex, bool required) = 0;

    virtual Status openAppendRecordset(std::string_view table, std::unique_ptr<Recordset>& out) = 0;

    // Stored queries (MSysQueries).
    virtual Status createQuery(std::string_view name, std::string_view sql) = 0;
    virtual Status setQuerySql(std::string_view name, std::string_view sql) = 0;
    virtual Status querySql(std::string_view name, std::string& out) const = 0;
    virtual Status executeQuery(std::string_view name) = 0;
    virtual Status deleteQuery(std::string_view name) = 0;

    // Writes everything out and closes the file; the object is unusable after.
    virtual Status close() = 0;
};

// Creates a new Jet 3.0 database at path with the given locale string
// (";LANGID=0x0409;CP=1252;COUNTRY=0"). Fails when the file exists.
Status createDatabase(const std::string& path, std::string_view locale, std::unique_ptr<Database>& out);

// Opens a database this engine (or Access 97) wrote, for appending.
Status openDatabase(const std::string& path, std::unique_ptr<Database>& out);

} // namespace jet
