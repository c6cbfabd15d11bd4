/*
 * Allocates, moves and frees ODBC handles, and reads their diagnostic records as code page 1252
 * text. A failed allocation gives an empty handle, which reset() and Diagnostics() both accept, so
 * a caller tests the handle itself. Diagnostics() has to run before the next ODBC call on the same
 * handle, because that call discards the records.
 */
#include "OdbcHandle.h"

#include "common/Cp1252.h"

namespace data::detail {

namespace {

// Enough to show what went wrong; a driver that piles up records says no more.
constexpr SQLSMALLINT kMostDiagnostics = 8;

} // namespace

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept
{
    // Assigning a handle to itself must not reach reset(), which would free the very handle being
    // kept.
    if (this != &other) {
        reset();
        type_ = other.type_;
        handle_ = other.handle_;
        connected_ = other.connected_;
        other.handle_ = SQL_NULL_HANDLE;
        other.connected_ = false;
    }
    return *this;
}

OdbcHandle OdbcHandle::Allocate(SQLSMALLINT type, SQLHANDLE parent)
{
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle))) return {};
    return {type, handle};
}

void OdbcHandle::reset()
{
    if (handle_ == SQL_NULL_HANDLE) return;
    // A connection that is still open cannot be freed: SQLFreeHandle would fail and leave it
    // allocated.
    if (type_ == SQL_HANDLE_DBC && connected_) SQLDisconnect(handle_);
    SQLFreeHandle(type_, handle_);
    handle_ = SQL_NULL_HANDLE;
    connected_ = false;
}

SharedEnvironment MakeEnvironment()
{
    auto environment = std::make_shared<OdbcHandle>(OdbcHandle::Allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE));
    // The version has to be set before a connection is allocated in the environment; the driver
    // manager refuses the allocation otherwise.
    if (*environment)
        SQLSetEnvAttr(environment->get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0);
    return environment;
}

std::vector<Diagnostic> Diagnostics(const OdbcHandle& handle)
{
    std::vector<Diagnostic> records;
    if (!handle) return records;
    for (SQLSMALLINT record = 1; record <= kMostDiagnostics; ++record) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // With no buffer this call only asks for the message length; the second one fetches the
        // text.
        if (!SQL_SUCCEEDED(
                SQLGetDiagRec(handle.type(), handle.get(), record, state, &native, nullptr, 0, &length)))
            break;
        std::string message(static_cast<std::size_t>(length) + 1, '\0');
        SQLGetDiagRec(handle.type(), handle.get(), record, state, &native,
                      reinterpret_cast<SQLCHAR*>(message.data()), static_cast<SQLSMALLINT>(message.size()),
                      &length);
        // Drops the NUL, and stays within the buffer should the second call report a longer
        // message.
        message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
        while (!message.empty() &&
               (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        records.push_back(
            {reinterpret_cast<const char*>(state), static_cast<long>(native), common::Utf8ToCp1252(message)});
    }
    return records;
}

} // namespace data::detail
