// The ready-made connect string of one ODBC data source, as the data source
// editor lists it: a template per known driver, filled with values of the
// data source's definition.
//
//   "Microsoft Access Driver (*.mdb)"  DSN=Roads;UID=;PWD=; /srv/roads.mdb
//   "SQL Server"                       DSN=Sales;UID=web;PWD=...;WSID=host;DATABASE=sales;
//   any driver without a template      DSN=Parcels;UID=;PWD=;
//
// An Access entry carries its database file after a blank; the text before
// the blank is its connect string.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace data {

inline constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
inline constexpr const char* kSqlServerDriver = "SQL Server";

// The login the administrator puts into the entries of "SQL Server" data
// sources.
struct SqlServerLogin {
    std::string userId;
    std::string password;
};

// A value of the data source's definition by key; empty when it has none.
using DefinitionValue = std::function<std::string(std::string_view key)>;

// The entry of data source `dsn` whose driver is `driver` (compared exactly,
// case included). `machineName` stands for a "SQL Server" source whose
// Server is "(local)".
std::string ConnectEntry(const std::string& dsn, const std::string& driver, const DefinitionValue& value,
                         const SqlServerLogin& login, const std::string& machineName);

} // namespace data
