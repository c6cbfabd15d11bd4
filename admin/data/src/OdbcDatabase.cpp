#include "OdbcDatabase.h"

#include "JetErrors.h"
#include "common/Cp1252.h"

#include <cstring>
#include <utility>

namespace data::detail {

namespace {

// Values are read in pieces of this size; a longer value takes several.
constexpr SQLLEN kPiece = 4096;

// The column's value as text, none for a null. False when the driver
// failed to give it.
bool ReadValue(const OdbcHandle& statement, SQLUSMALLINT column, std::optional<std::string>& value)
{
    std::string text;
    char piece[kPiece];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement.get(), column, SQL_C_CHAR, piece, kPiece, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (indicator == SQL_NULL_DATA) {
            value.reset();
            return true;
        }
        // A piece that did not hold the rest of the value is full but for its NUL.
        const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= kPiece);
        text.append(piece, more ? static_cast<std::size_t>(kPiece - 1) : std::strlen(piece));
        if (!more) break;
    }
    value = common::Utf8ToCp1252(text);
    return true;
}

} // namespace

OdbcDatabase::OdbcDatabase(SharedEnvironment environment, OdbcHandle connection, std::string completed,
                           std::string connect)
    : environment_(std::move(environment)), connection_(std::move(connection)),
      completed_(std::move(completed)), connect_(std::move(connect))
{}

OdbcDatabase::~OdbcDatabase()
{
    close();
}

void OdbcDatabase::close()
{
    connection_.reset();
}

std::optional<editors::QueryRows> OdbcDatabase::query(std::string_view sql, editors::DatabaseError& error)
{
    if (!connection_) {
        error = {kJetObjectInvalid, "Object invalid or no longer set."};
        return std::nullopt;
    }
    OdbcHandle statement = OdbcHandle::Allocate(SQL_HANDLE_STMT, connection_.get());
    if (!statement) {
        error = CallFailed(Diagnostics(connection_), connect_);
        return std::nullopt;
    }
    // A snapshot that is only read, and the text goes to the server as it
    // stands (no escape clauses rewritten). Drivers that know neither
    // attribute do the same by themselves.
    SQLSetStmtAttr(statement.get(), SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY),
                   0);
    SQLSetStmtAttr(statement.get(), SQL_ATTR_NOSCAN, reinterpret_cast<SQLPOINTER>(SQL_NOSCAN_ON), 0);

    std::string text = common::Cp1252ToUtf8(sql);
    if (!SQL_SUCCEEDED(SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                     static_cast<SQLINTEGER>(text.size())))) {
        error = CallFailed(Diagnostics(statement), connect_);
        return std::nullopt;
    }

    editors::QueryRows rows;
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns))) {
        error = CallFailed(Diagnostics(statement), connect_);
        return std::nullopt;
    }
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT length = 0;
        SQLDescribeCol(statement.get(), c, name, sizeof name, &length, nullptr, nullptr, nullptr, nullptr);
        rows.columns.push_back(common::Utf8ToCp1252(reinterpret_cast<const char*>(name)));
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) {
            error = CallFailed(Diagnostics(statement), connect_);
            return std::nullopt;
        }
        std::vector<std::optional<std::string>>& row = rows.rows.emplace_back(rows.columns.size());
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c) {
            if (!ReadValue(statement, c, row[c - 1u])) {
                error = CallFailed(Diagnostics(statement), connect_);
                return std::nullopt;
            }
        }
    }
    return rows;
}

} // namespace data::detail
