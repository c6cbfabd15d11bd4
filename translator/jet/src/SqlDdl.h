// The SQL DDL the engine runs: CREATE TABLE and CREATE [UNIQUE] INDEX in
// the engine's dialect (Jet 3 type names, [bracketed] names).
#pragma once

#include "Schema.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jet {

struct CreateTableStatement {
    std::string table;
    std::vector<Column> columns; // name, type, size, required
};

struct CreateIndexStatement {
    std::string index;
    std::string table;
    std::vector<std::pair<std::string, bool>> columns; // name, descending
    bool unique = false;
    bool primary = false;
    bool disallowNull = false;
    bool ignoreNull = false;
};

using DdlStatement = std::variant<CreateTableStatement, CreateIndexStatement>;

// Parses one statement (a trailing ';' is allowed). Names are returned in
// code page 1252. Fails with 3129 for a statement that is neither form,
// 3290/3291 for a malformed one, 3292 for a malformed field definition or a
// type name the engine does not know, 3142 for text after the statement.
Status parseDdl(std::string_view sql, DdlStatement& out);

// The field type that an SQL type name stands for; false when unknown.
bool sqlTypeFor(std::string_view typeName, FieldType& type, int& defaultSize);

} // namespace jet
