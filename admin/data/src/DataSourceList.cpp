#include "DataSourceList.h"

#include "common/Cp1252.h"
#include "common/IniFile.h"

#include <odbcinst.h>

#include <algorithm>
#include <cstdlib>

namespace data::detail {

namespace {

// Names and driver names are read into buffers of this size: a longer one
// ends the listing, as a longer registry value name ended it before.
constexpr SQLSMALLINT kNameBuffer = 128;
// Values of a definition are read up to this length.
constexpr int kValueBuffer = 16384;

// The installer's configuration mode for the length of a scope: which
// odbc.ini the installer reads. It is process state, so it is put back.
class ConfigModeScope {
public:
    explicit ConfigModeScope(UWORD mode)
    {
        if (!SQLGetConfigMode(&previous_)) previous_ = ODBC_BOTH_DSN;
        SQLSetConfigMode(mode);
    }
    ~ConfigModeScope() { SQLSetConfigMode(previous_); }
    ConfigModeScope(const ConfigModeScope&) = delete;
    ConfigModeScope& operator=(const ConfigModeScope&) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

// The file a source is defined in, when the environment names it: the
// installer caches what it reads by file name, and a full name keeps the
// values of one configuration apart from another's. Empty: the installer's
// own name for the file of the configuration mode.
std::string DefinitionFile(bool user)
{
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    if (user) {
        if (const std::string file = variable("ODBCINI"); !file.empty()) return file;
        if (const std::string home = variable("HOME"); !home.empty()) return home + "/.odbc.ini";
        return {};
    }
    if (const std::string folder = variable("ODBCSYSINI"); !folder.empty()) return folder + "/odbc.ini";
    return {};
}

} // namespace

std::vector<ListedDataSource> ListDataSources(const OdbcHandle& environment)
{
    std::vector<ListedDataSource> sources;
    if (!environment) return sources;
    for (const bool user : {true, false}) {
        SQLUSMALLINT direction = user ? SQL_FETCH_FIRST_USER : SQL_FETCH_FIRST_SYSTEM;
        for (;;) {
            SQLCHAR name[kNameBuffer] = {0}, driver[kNameBuffer] = {0};
            SQLSMALLINT nameLength = 0, driverLength = 0;
            const SQLRETURN rc = SQLDataSources(environment.get(), direction, name, kNameBuffer, &nameLength,
                                                driver, kNameBuffer, &driverLength);
            direction = SQL_FETCH_NEXT;
            if (!SQL_SUCCEEDED(rc)) break;
            if (rc == SQL_SUCCESS_WITH_INFO || nameLength >= kNameBuffer || driverLength >= kNameBuffer)
                return sources; // cut short: the listing ends here
            ListedDataSource source{common::Utf8ToCp1252(reinterpret_cast<const char*>(name)),
                                    common::Utf8ToCp1252(reinterpret_cast<const char*>(driver)), user};
            const bool hidden = !user && std::any_of(sources.begin(), sources.end(), [&](const auto& s) {
                return s.user && common::UpperAscii(s.name) == common::UpperAscii(source.name);
            });
            if (!hidden) sources.push_back(std::move(source));
        }
    }
    return sources;
}

std::string DefinitionValueOf(const ListedDataSource& source, std::string_view key)
{
    ConfigModeScope mode(source.user ? ODBC_USER_DSN : ODBC_SYSTEM_DSN);
    std::string file = DefinitionFile(source.user);
    if (file.empty()) file = "odbc.ini";
    std::string value(kValueBuffer, '\0');
    const std::string section = common::Cp1252ToUtf8(source.name);
    const std::string entry = common::Cp1252ToUtf8(key);
    const int length = SQLGetPrivateProfileString(section.c_str(), entry.c_str(), "", value.data(),
                                                  static_cast<int>(value.size()), file.c_str());
    value.resize(length > 0 ? std::min(static_cast<std::size_t>(length), value.size() - 1) : 0);
    value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    return common::Utf8ToCp1252(value);
}

std::vector<std::string> InstalledDrivers()
{
    // The names, each ended by a NUL, the list by a second one.
    std::vector<char> buffer(65536, '\0');
    WORD written = 0;
    std::vector<std::string> drivers;
    if (!SQLGetInstalledDrivers(buffer.data(), static_cast<WORD>(buffer.size() - 1), &written))
        return drivers;
    for (std::size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
        const std::string name(&buffer[at]);
        drivers.push_back(common::Utf8ToCp1252(name));
        at += name.size() + 1;
    }
    return drivers;
}

} // namespace data::detail
