// Reading a database through a real ODBC driver, for the tests that check
// what another program's driver makes of the files we write.
#pragma once

#include <optional>
#include <sql.h>
#include <string>
#include <vector>

namespace testsupport {

// One environment, one connection and one statement of the unixODBC driver
// manager, released by the destructor.
class OdbcConnection {
public:
    // Rows of a result, each value as text, "NULL" for a null.
    using Rows = std::vector<std::vector<std::string>>;

    OdbcConnection() = default;
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Connects with a connection string ("DRIVER=...;DBQ=...;"); false, with
    // the driver manager's or the driver's message in error, when it fails.
    bool connect(const std::string& connectionString, std::string& error);

    // Runs a statement and fetches every row of its result (values of up to
    // 1023 bytes); none, with the driver's message in error, when it fails.
    std::optional<Rows> query(const std::string& sql, std::string& error);

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    SQLHSTMT statement_ = SQL_NULL_HSTMT;
    bool connected_ = false;
    bool queried_ = false;
};

} // namespace testsupport
