/*
 * Lists the registered data sources as connect strings and opens databases in three ways, by file,
 * by connect string or through the login box. Each way checks its input first and then ends in
 * connect(), the one place that calls SQLDriverConnect. Failures return a null pointer and fill in
 * the caller's error; on success the error is left as it was. Connections are allocated on one
 * ODBC environment, made in the constructor and shared with the databases handed out.
 */
#include "data/OdbcConnections.h"

#include "DataSourceList.h"
#include "JetErrors.h"
#include "OdbcDatabase.h"
#include "OdbcHandle.h"
#include "common/Cp1252.h"
#include "common/IniFile.h"
#include "data/ConnectString.h"
#include "editors/NameIndex.h"
#include "editors/Texts.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace data {

using detail::OdbcHandle;

namespace {

constexpr const char* kLoginTitle = "Select Data Source";
constexpr const char* kSqlServerLoginTitle = "SQL Server Login";
constexpr const char* kFileKeyRefused =
    "The connect string names a file for the driver manager to write or read (%s=); it is not used.";
constexpr const char* kDriverRefused = "The driver '%s' is not registered in odbcinst.ini; it is not loaded.";
constexpr const char* kNotPlain = "A data source name, user id or password cannot hold ';', '{' or '}'.";

// Room for the completed connect string a driver reports.
constexpr SQLSMALLINT kCompletedBuffer = 32000;

std::string Filled(const char* pattern, const std::string& value)
{
    std::string text = pattern;
    // The pattern must contain "%s": without it the position is npos and replace throws. Only the
    // first one is filled.
    const std::size_t at = text.find("%s");
    return text.replace(at, 2, value);
}

// A driver the driver manager loads by its registered name. Any other
// value of DRIVER= is loaded as a library file by that name.
bool IsRegisteredDriver(const std::string& name)
{
    const std::vector<std::string> installed = detail::InstalledDrivers();
    return std::any_of(installed.begin(), installed.end(), [&](const std::string& d) {
        return common::UpperAscii(d) == common::UpperAscii(name);
    });
}

// Why a connect string is not handed to the driver manager; empty when it may be.
std::string RefusalOf(const std::string& connect)
{
    if (const std::optional<std::string> key = FileKeyOf(connect)) return Filled(kFileKeyRefused, *key);
    if (std::optional<std::string> driver = ConnectValue(connect, "DRIVER")) {
        // The registered name is compared without its braces, so "{SQLite3}" is looked up as
        // "SQLite3". The size test keeps a lone "{" from counting as both ends. An empty DRIVER=
        // matches no installed driver and is refused.
        std::string name(common::TrimBlanks(*driver));
        if (name.size() >= 2 && name.front() == '{' && name.back() == '}')
            name = name.substr(1, name.size() - 2);
        if (!IsRegisteredDriver(name)) return Filled(kDriverRefused, name);
    }
    return {};
}

bool IsRegularReadableFile(const std::string& path)
{
    // The error_code overload reports a failed lookup as false instead of throwing. Folders fail
    // the test even when they are readable.
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure) && access(path.c_str(), R_OK) == 0;
}

} // namespace

OdbcConnections::OdbcConnections(common::UserInterface& ui, OdbcSettings settings)
    : ui_(ui), settings_(std::move(settings)), environment_(detail::MakeEnvironment())
{}

OdbcConnections::~OdbcConnections() = default;

std::string OdbcConnections::MachineName()
{
    // One byte more than the length passed to gethostname: the last byte stays zero, so the name
    // is terminated even if the system cuts it short.
    char name[HOST_NAME_MAX + 1] = {0};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

SqlServerLogin OdbcConnections::sqlServerLogin()
{
    // Whatever the outcome, it is stored at the end, so a cancelled box is not shown again either.
    // After a cancel or a refused answer the login is the configured user with an empty password;
    // with no configured user there is no box and both parts are empty.
    if (sqlServerLogin_) return *sqlServerLogin_;
    SqlServerLogin login{settings_.sqlServerUser, {}};
    if (!login.userId.empty()) {
        if (std::optional<common::LoginAnswer> answer =
                ui_.loginBox({kSqlServerLoginTitle, {}, {}, login.userId})) {
            if (IsPlainConnectValue(answer->userId) && IsPlainConnectValue(answer->password)) {
                login = {answer->userId, answer->password};
            } else {
                ui_.showMessage(kNotPlain, editors::kTitleError, common::MessageIcon::Warning);
            }
        }
    }
    sqlServerLogin_ = login;
    return login;
}

std::vector<std::string> OdbcConnections::connectStrings()
{
    std::vector<std::string> entries;
    const std::string machine = MachineName();
    for (const detail::ListedDataSource& source : detail::ListDataSources(*environment_)) {
        // The login is fetched only when a "SQL Server" source turns up, so a list without one
        // never opens the login box.
        const SqlServerLogin login = source.driver == kSqlServerDriver ? sqlServerLogin() : SqlServerLogin{};
        entries.push_back(ConnectEntry(
            source.name, source.driver,
            [&](std::string_view key) { return detail::DefinitionValueOf(source, key); }, login, machine));
    }
    return entries;
}

std::unique_ptr<editors::DatabaseConnection> OdbcConnections::connect(const std::string& connect,
                                                                      editors::DatabaseError& error,
                                                                      bool byFile, const std::string& file)
{
    // When the connection handle cannot be allocated there is nothing to ask for diagnostics but
    // the environment, so they are read from there. Later failures are read from the connection
    // itself.
    OdbcHandle connection = OdbcHandle::Allocate(SQL_HANDLE_DBC, environment_->get());
    if (!connection) {
        error = detail::ConnectionFailed(connect, detail::Diagnostics(*environment_));
        return nullptr;
    }
    std::string text = common::Cp1252ToUtf8(connect);
    // Zero-filled, so the first NUL ends the text whatever the driver wrote; a driver that writes
    // nothing leaves an empty string.
    std::string completed(static_cast<std::size_t>(kCompletedBuffer), '\0');
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc =
        SQLDriverConnect(connection.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                         static_cast<SQLSMALLINT>(text.size()), reinterpret_cast<SQLCHAR*>(completed.data()),
                         kCompletedBuffer, &completedLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const std::vector<detail::Diagnostic> diagnostics = detail::Diagnostics(connection);
        // By file, the user sees the path rather than the connect string built from it. That
        // string holds only DRIVER and DBQ, so no password needs hiding.
        if (!byFile)
            error = detail::ConnectionFailed(connect, diagnostics);
        else
            error = detail::JetError(detail::kJetUnrecognizedFormat,
                                     "Unrecognized database format '" + file + "'.", diagnostics);
        return nullptr;
    }
    connection.setConnected(true);
    // Some drivers (mdbtools) leave the buffer and its length as they were.
    completed.resize(completed.find('\0') == std::string::npos ? completed.size() : completed.find('\0'));
    // ODBC requires an environment to outlive its connections; the shared pointer lets the
    // database hold it beyond this object.
    return std::make_unique<detail::OdbcDatabase>(environment_, std::move(connection),
                                                  byFile ? std::string() : common::Utf8ToCp1252(completed),
                                                  connect);
}

std::unique_ptr<editors::DatabaseConnection> OdbcConnections::openFile(const std::string& path,
                                                                       editors::DatabaseError& error)
{
    // The path becomes a value of the connect string: a ";" would end it.
    if (path.empty() || !IsPlainConnectValue(path)) {
        error = {detail::kJetInvalidPath, "'" + path + "' isn't a valid path."};
        return nullptr;
    }
    if (!IsRegularReadableFile(path)) {
        error = {detail::kJetFileNotFound, "Could not find file '" + path + "'."};
        return nullptr;
    }
    // This way does not pass through RefusalOf, so the driver setting is checked here, before it
    // is put between braces. With "MDBTools" and /srv/roads.mdb the result is
    // "DRIVER={MDBTools};DBQ=/srv/roads.mdb;".
    if (!IsPlainConnectValue(settings_.mdbDriver) || !IsRegisteredDriver(settings_.mdbDriver)) {
        error = {detail::kJetNoInstallableIsam,
                 "Couldn't find installable ISAM.\n" + Filled(kDriverRefused, settings_.mdbDriver)};
        return nullptr;
    }
    return connect("DRIVER={" + settings_.mdbDriver + "};DBQ=" + path + ";", error, true, path);
}

std::unique_ptr<editors::DatabaseConnection> OdbcConnections::openConnectString(const std::string& connect,
                                                                                editors::DatabaseError& error)
{
    const std::string refusal = RefusalOf(connect);
    if (!refusal.empty()) {
        error = detail::ConnectionFailed(connect, {}, refusal);
        return nullptr;
    }
    // The parameter hides the method of the same name, hence "this->".
    return this->connect(connect, error, false, {});
}

std::unique_ptr<editors::DatabaseConnection> OdbcConnections::openPrompted(editors::DatabaseError& error)
{
    std::vector<std::string> names;
    for (const detail::ListedDataSource& source : detail::ListDataSources(*environment_))
        names.push_back(source.name);
    // Stable, so names that compare equal keep the order of the listing, user sources before
    // system ones.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return editors::ListOrderLess(a, b); });
    const std::string first = names.empty() ? std::string() : names.front();
    const std::optional<common::LoginAnswer> answer = ui_.loginBox({kLoginTitle, names, first, {}});
    if (!answer) {
        error = {detail::kJetCanceled, "Operation canceled by user."};
        return nullptr;
    }
    // These checks stand in for RefusalOf: without a ";" no answer can add a key such as SAVEFILE
    // or DRIVER to the string built below. An empty data source name is refused, while an empty
    // user id or password is accepted.
    if (answer->dataSource.empty() || !IsPlainConnectValue(answer->dataSource) ||
        !IsPlainConnectValue(answer->userId) || !IsPlainConnectValue(answer->password)) {
        // Only the data source name goes into this error; the user id and password are left out.
        error = detail::ConnectionFailed("DSN=" + answer->dataSource + ";", {}, kNotPlain);
        return nullptr;
    }
    return connect("DSN=" + answer->dataSource + ";UID=" + answer->userId + ";PWD=" + answer->password + ";",
                   error, false, {});
}

} // namespace data
