/*
 * Runs SQL text through the driver manager and turns the results into strings. connect builds the
 * handles in the order environment, connection, statement, and stops at the first failure with
 * whatever it has got so far; the destructor takes down just those parts, in reverse. query needs
 * the statement handle that connect allocates last, and uses it again for each call.
 */
#include "testsupport/Odbc.h"

#include <sqlext.h>

namespace testsupport {

namespace {

// The first diagnostic record of a handle: "SQLSTATE: message".
std::string diagnostic(SQLSMALLINT type, SQLHANDLE handle)
{
    // An SQLSTATE is five characters, plus the terminating zero.
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length)))
        return "no diagnostic";
    return std::string(reinterpret_cast<const char*>(state)) + ": " + reinterpret_cast<const char*>(message);
}

} // namespace

OdbcConnection::~OdbcConnection()
{
    // Children go before their parents: the driver manager refuses to free a connection handle
    // that is still connected, or an environment that still has connections.
    if (statement_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    // A connection handle can exist without a connection, when SQLDriverConnect failed, so
    // connected_ is kept apart from dbc_.
    if (connected_) SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool OdbcConnection::connect(const std::string& connectionString, std::string& error)
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
        error = "no ODBC environment";
        return false;
    }
    // The version must be declared before a connection handle is allocated; the driver manager
    // rejects the allocation otherwise.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
        error = diagnostic(SQL_HANDLE_ENV, env_);
        return false;
    }
    // The ODBC call takes a non-const pointer, hence the copy; SQL_DRIVER_NOPROMPT makes an
    // incomplete string an error instead of a dialog.
    std::string text = connectionString;
    SQLCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                        completed, sizeof completed, &completedLength,
                                        SQL_DRIVER_NOPROMPT))) {
        error = connectionString + ": " + diagnostic(SQL_HANDLE_DBC, dbc_);
        return false;
    }
    connected_ = true;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement_))) {
        error = diagnostic(SQL_HANDLE_DBC, dbc_);
        return false;
    }
    return true;
}

std::optional<OdbcConnection::Rows> OdbcConnection::query(const std::string& sql, std::string& error)
{
    if (statement_ == SQL_NULL_HSTMT) {
        error = "not connected";
        return std::nullopt;
    }
    if (queried_) SQLFreeStmt(statement_, SQL_CLOSE); // the previous result
    // Set before the statement runs, so a failed one is closed too before the next; SQL_CLOSE does
    // nothing when no cursor is open.
    queried_ = true;
    std::string text = sql;
    if (!SQL_SUCCEEDED(SQLExecDirect(statement_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        error = sql + ": " + diagnostic(SQL_HANDLE_STMT, statement_);
        return std::nullopt;
    }
    // Stays 0 for a statement without a result set, such as an INSERT; the fetch then yields
    // nothing and the caller gets an empty Rows, not nullopt.
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement_, &columns);
    Rows rows;
    while (SQL_SUCCEEDED(SQLFetch(statement_))) {
        std::vector<std::string> row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            char value[1024];
            SQLLEN indicator = 0;
            SQLGetData(statement_, c, SQL_C_CHAR, value, sizeof value, &indicator);
            // The buffer is not filled for a null, so the indicator has to be tested before value
            // is read. A text value "NULL" looks the same to the caller.
            row.push_back(indicator == SQL_NULL_DATA ? std::string("NULL") : std::string(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace testsupport
