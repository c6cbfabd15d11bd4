// The administrator's settings for its ODBC connections. The application
// keeps them in the user's settings store; tests and console tools pass
// their own.
#pragma once

#include <string>

namespace data {

struct OdbcSettings {
    // The registered ODBC driver that opens database files (Access MDB):
    // "DRIVER={name};DBQ=file".
    std::string mdbDriver = "MDBTools";
    // The login put into the connect strings of "SQL Server" data sources.
    // Its password is no setting: it is asked once per session and kept in
    // memory only.
    std::string sqlServerUser;
};

} // namespace data
