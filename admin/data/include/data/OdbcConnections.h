// The administrator's data connections over unixODBC: the connect-string
// list of the data sources registered for this user, and databases opened
// by file (through the MDB driver of the settings), by connect string, or
// with the user asked for a data source and login through the login box of
// the user interface (the driver manager has no prompt of its own on a
// desktop without its GUI plug-in).
//
// Connect strings never make the driver manager create or read files of its
// own (SAVEFILE=, FILEDSN=), nor load a driver that odbcinst.ini does not
// register (DRIVER= naming a library): such strings are refused. Passwords
// are hidden in every error text.
#pragma once

#include "common/UserInterface.h"
#include "data/ConnectTemplates.h"
#include "data/OdbcSettings.h"
#include "editors/DataConnections.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {

namespace detail {
class OdbcHandle;
}

class OdbcConnections final : public editors::DataConnections {
public:
    OdbcConnections(common::UserInterface& ui, OdbcSettings settings = {});
    ~OdbcConnections() override;
    OdbcConnections(const OdbcConnections&) = delete;
    OdbcConnections& operator=(const OdbcConnections&) = delete;

    const OdbcSettings& settings() const { return settings_; }

    // One entry per data source (user sources first, then system ones),
    // built by the driver templates. The first "SQL Server" source asks
    // for the SQL Server login's password, once per session.
    std::vector<std::string> connectStrings() override;

    std::unique_ptr<editors::DatabaseConnection> openFile(const std::string& path,
                                                          editors::DatabaseError& error) override;
    std::unique_ptr<editors::DatabaseConnection> openConnectString(const std::string& connect,
                                                                   editors::DatabaseError& error) override;
    // The login box: the data sources' names, a user id and a password; the
    // connection is opened with "DSN=...;UID=...;PWD=...;".
    std::unique_ptr<editors::DatabaseConnection> openPrompted(editors::DatabaseError& error) override;

    // The name the "SQL Server" template puts for a server "(local)".
    static std::string MachineName();

private:
    SqlServerLogin sqlServerLogin();
    std::unique_ptr<editors::DatabaseConnection>
    connect(const std::string& connect, editors::DatabaseError& error, bool byFile, const std::string& file);

    common::UserInterface& ui_;
    OdbcSettings settings_;
    std::shared_ptr<detail::OdbcHandle> environment_;
    // The SQL Server login of this session; asked at most once.
    std::optional<SqlServerLogin> sqlServerLogin_;
};

} // namespace data
