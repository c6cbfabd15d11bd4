// The ODBC data sources registered for this user: the user's own (in
// ~/.odbc.ini or $ODBCINI) and then the system's ($ODBCSYSINI/odbc.ini), as
// the driver manager lists them, and the values of their definitions
// through the installer API.
#pragma once

#include "OdbcHandle.h"

#include <string>
#include <string_view>
#include <vector>

namespace data::detail {

struct ListedDataSource {
    std::string name;
    std::string driver;
    bool user = false; // a user data source, else a system one
};

// User data sources first, then the system's, each in the driver manager's
// order. A system source that a user source of the same name hides (the
// driver manager connects to the user's) is left out. A name or driver
// name longer than 127 characters ends the listing there.
std::vector<ListedDataSource> ListDataSources(const OdbcHandle& environment);

// A value of the source's definition, read from the file it is defined in;
// empty when the key is missing.
std::string DefinitionValueOf(const ListedDataSource& source, std::string_view key);

// The names of the installed drivers (odbcinst.ini).
std::vector<std::string> InstalledDrivers();

} // namespace data::detail
