// The administrator's way to its attribute databases: the list of ready-made
// ODBC connect strings of the machine and a database connection opened by
// file, by connect string, or with the user prompted for a data source. The
// data source, feature set and extended properties editors use only these
// interfaces; admin/data implements them over unixODBC, tests implement
// them in memory, and NoDataConnections stands in where no database is
// reachable (the console tools).
//
// Texts are code page 1252, as every text of the administrator.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editors {

// A failure as the Jet engine reports it: its error number and description
// (message boxes show them as title "Error 3151" and text).
struct DatabaseError {
    long number = 0;
    std::string description;
};

// Jet's error for a move to the first row of an empty result.
inline constexpr long kNoCurrentRecordNumber = 3021;
inline constexpr const char* kNoCurrentRecordText = "No current record.";

// The rows of a read-only query, all fetched. Values are texts (numbers in
// their decimal form); a null is no value.
struct QueryRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;

    // The index of a column by name, compared without regard to ASCII case;
    // -1 when the result has no such column.
    int columnIndex(std::string_view name) const;
    // The value of a row's column by name; none for a null or a missing column.
    std::optional<std::string> value(std::size_t row, std::string_view column) const;
};

// One open database. Closed by close() or when destroyed.
class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;

    // The connect string the open connection reports: for ODBC the completed
    // string of the driver manager (which may begin with "ODBC;" and carry
    // an ";APP=" segment; the caller tidies it), empty for a database opened
    // by file or when the driver reports none.
    virtual std::string connectString() const = 0;

    // Runs a read-only query passed unchanged to the server (a snapshot).
    // The rows, or none with error set.
    virtual std::optional<QueryRows> query(std::string_view sql, DatabaseError& error) = 0;

    virtual void close() = 0;
};

class DataConnections {
public:
    virtual ~DataConnections() = default;

    // One connect string per ODBC data source registered on the machine, built
    // by the driver templates of the data source editor's list ("DSN=Roads;
    // UID=;PWD=;", the Access form "DSN=...;PWD=; c:\db\roads.mdb" with the
    // database file after a blank). Full texts, passwords included; the
    // editor sorts them and masks passwords where it shows them. Empty when
    // there are none or the list cannot be read.
    virtual std::vector<std::string> connectStrings() = 0;

    // Opens a database by its file (not exclusive, not read-only).
    virtual std::unique_ptr<DatabaseConnection> openFile(const std::string& path, DatabaseError& error) = 0;

    // Opens a database through ODBC with a connect string, without prompting.
    virtual std::unique_ptr<DatabaseConnection> openConnectString(const std::string& connect,
                                                                  DatabaseError& error) = 0;

    // Opens a database after asking the user for a data source and its login
    // (an empty name and connect string). None with error set when the user
    // cancels or the connection fails.
    virtual std::unique_ptr<DatabaseConnection> openPrompted(DatabaseError& error) = 0;
};

// No data sources and no databases: every open fails with Jet's "ODBC--call
// failed." (3146).
class NoDataConnections : public DataConnections {
public:
    std::vector<std::string> connectStrings() override { return {}; }
    std::unique_ptr<DatabaseConnection> openFile(const std::string& path, DatabaseError& error) override;
    std::unique_ptr<DatabaseConnection> openConnectString(const std::string& connect,
                                                          DatabaseError& error) override;
    std::unique_ptr<DatabaseConnection> openPrompted(DatabaseError& error) override;
};

// A connect string as it is shown: the value of its PWD key replaced by as
// many asterisks ("DSN=a;UID=u;PWD=****;"). The full text is what is tested,
// stored and matched.
std::string MaskedConnectString(std::string_view connect);

// A connect string as a map definition file stores it: the value of its PWD
// key left empty ("DSN=a;UID=u;PWD=;"), so no password is written in the
// clear; drivers take it from the data source's definition instead.
std::string StoredConnectString(std::string_view connect);

} // namespace editors
