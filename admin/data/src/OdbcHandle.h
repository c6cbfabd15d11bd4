// An ODBC handle owned by one small object that frees it (and, for a
// connection, disconnects it first). The environment is shared by the
// connections made in it, so it outlives every one of them.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

namespace data::detail {

class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    ~OdbcHandle() { reset(); }
    OdbcHandle(OdbcHandle&& other) noexcept
        : type_(other.type_), handle_(other.handle_), connected_(other.connected_)
    {
        other.handle_ = SQL_NULL_HANDLE;
        other.connected_ = false;
    }
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    // A new handle of `type` below `parent`; an empty one when that fails.
    static OdbcHandle Allocate(SQLSMALLINT type, SQLHANDLE parent);

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }
    // A connection handle that is connected is disconnected before it is freed.
    void setConnected(bool connected) { connected_ = connected; }
    void reset();

private:
    SQLSMALLINT type_ = SQL_HANDLE_ENV;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
    bool connected_ = false;
};

// The ODBC environment of one set of connections (ODBC 3 behaviour).
using SharedEnvironment = std::shared_ptr<OdbcHandle>;
SharedEnvironment MakeEnvironment();

// One diagnostic record of a handle.
struct Diagnostic {
    std::string state; // SQLSTATE, empty when the driver gives none
    long native = 0;
    std::string message; // code page 1252, trailing line ends removed
};

// The handle's diagnostic records, in order (at most a few).
std::vector<Diagnostic> Diagnostics(const OdbcHandle& handle);

} // namespace data::detail
