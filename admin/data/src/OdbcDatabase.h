// One open ODBC connection as the editors use it: the completed connect
// string the driver reported, read-only queries that return all their
// rows, and close.
#pragma once

#include "OdbcHandle.h"
#include "editors/DataConnections.h"

#include <string>

namespace data::detail {

class OdbcDatabase final : public editors::DatabaseConnection {
public:
    // Takes a connected connection handle of `environment`. `connect` is the
    // string it was opened with, whose password the error texts hide.
    OdbcDatabase(SharedEnvironment environment, OdbcHandle connection, std::string completed,
                 std::string connect);
    ~OdbcDatabase() override;

    std::string connectString() const override { return completed_; }
    std::optional<editors::QueryRows> query(std::string_view sql, editors::DatabaseError& error) override;
    void close() override;

private:
    SharedEnvironment environment_; // declared first: freed after the connection
    OdbcHandle connection_;
    std::string completed_;
    std::string connect_;
};

} // namespace data::detail
