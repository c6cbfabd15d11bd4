/*
 * Builds one entry of the connect-string list by picking a template from the driver's name: full
 * names first, then the vendor prefix, then a bare entry. Definition values are fetched through
 * the callback, only for the keys the chosen template uses.
 */
#include "data/ConnectTemplates.h"

namespace data {

namespace {

// ";KEY=" value, only when the value is set.
std::string Optional(const char* key, const std::string& value)
{
    // The ";" leads because "DSN=name" ends without one: Parcels with Server ora1 starts
    // "DSN=Parcels;SERVER=ora1", and without a Server goes straight on to ";UID=".
    return value.empty() ? std::string() : std::string(";") + key + "=" + value;
}

} // namespace

std::string ConnectEntry(const std::string& dsn, const std::string& driver, const DefinitionValue& value,
                         const SqlServerLogin& login, const std::string& machineName)
{
    const std::string head = "DSN=" + dsn;
    if (driver == kAccessDriver)
        return head + ";UID=" + value("UID") + ";PWD=" + value("PWD") + "; " + value("DBQ");
    if (driver == kSqlServerDriver) {
        std::string server = value("Server");
        if (server == "(local)") server = machineName;
        return head + ";UID=" + login.userId + ";PWD=" + login.password + ";WSID=" + server +
               ";DATABASE=" + value("Database") + ";";
    }
    if (driver == "INTERSOLV 2.11 32-BIT Oracle7")
        return head + Optional("SRVR", value("ServerName")) + ";UID=" + value("LogonID") +
               ";PWD=" + value("PWD") + ";";
    if (driver == "Oracle73")
        return head + Optional("SERVER", value("Server")) + ";UID=" + value("UID") + ";PWD=" + value("PWD") +
               ";";
    if (driver == "Visigenic 32-bit Oracle Driver") {
        const std::string server = value("SERVER");
        return head + ";UID=" + value("UID") + ";PWD=" + value("PWD") + ";" +
               (server.empty() ? std::string() : "SERVER=" + server + ";");
    }
    // The three prefixes are nine characters long. This test must stay below the full names:
    // "Microsoft Access Driver (*.mdb)" also matches its prefix and would lose its file.
    const std::string family = driver.substr(0, 9);
    if (family == "Microsoft" || family == "INTERSOLV")
        return head + ";UID=" + value("UID") + ";PWD=" + value("PWD") + ";";
    if (family == "Visigenic") return head + ";UID=" + value("LogonID") + ";PWD=" + value("PWD") + ";";
    return head + ";UID=;PWD=;";
}

} // namespace data
