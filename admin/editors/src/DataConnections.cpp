// The parts of the data-connection interfaces that every implementation
// shares: column lookup, the stand-in without databases, password masking.

#include "editors/DataConnections.h"

#include "common/IniFile.h"

namespace editors {

// Looks up query results by column name without regard to ASCII case, answers each open request
// with a failure where there are no databases, and hides passwords in connect strings. value()
// finds its column through columnIndex(). Both password functions share one scan of the string and
// differ only in what they put in place of the password.
int QueryRows::columnIndex(std::string_view name) const
{
    const std::string wanted = common::UpperAscii(name);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (common::UpperAscii(columns[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> QueryRows::value(std::size_t row, std::string_view column) const
{
    const int index = columnIndex(column);
    // An unknown column, a row past the end and a row with fewer cells than there are columns all
    // give nullopt, so callers need no bounds check of their own.
    if (index < 0 || row >= rows.size() || static_cast<std::size_t>(index) >= rows[row].size())
        return std::nullopt;
    return rows[row][static_cast<std::size_t>(index)];
}

namespace {

DatabaseError CallFailed()
{
    return {3146, "ODBC--call failed."};
}

} // namespace

std::unique_ptr<DatabaseConnection> NoDataConnections::openFile(const std::string&, DatabaseError& error)
{
    error = CallFailed();
    return nullptr;
}

std::unique_ptr<DatabaseConnection> NoDataConnections::openConnectString(const std::string&,
                                                                         DatabaseError& error)
{
    error = CallFailed();
    return nullptr;
}

std::unique_ptr<DatabaseConnection> NoDataConnections::openPrompted(DatabaseError& error)
{
    error = CallFailed();
    return nullptr;
}

namespace {

// The connect string with each value of its PWD key replaced by what
// `replace` makes of it.
template <typename Replace>
std::string WithPasswords(std::string_view connect, Replace replace)
{
    std::string shown(connect);
    std::size_t at = 0;
    while (at < shown.size()) {
        // A key begins the text or follows a ';'.
        const bool keyStart = at == 0 || shown[at - 1] == ';';
        // The key matches in upper or lower case, but only at a key start, so "XPWD=a" is left
        // alone. Masking turns "DSN=a;pwd=xy;UID=b" into "DSN=a;pwd=**;UID=b".
        if (keyStart && shown.size() - at >= 4 && common::UpperAscii(shown.substr(at, 4)) == "PWD=") {
            std::size_t end = shown.find(';', at + 4);
            if (end == std::string::npos) end = shown.size();
            const std::string password = replace(shown.substr(at + 4, end - at - 4));
            shown.replace(at + 4, end - at - 4, password);
            // Moves by the length of the replacement, not of the old password, so the scan goes on
            // at the ';' behind it or ends.
            at += 4 + password.size();
        } else {
            ++at;
        }
    }
    return shown;
}

} // namespace

std::string MaskedConnectString(std::string_view connect)
{
    return WithPasswords(connect,
                         [](const std::string& password) { return std::string(password.size(), '*'); });
}

std::string StoredConnectString(std::string_view connect)
{
    // The key stays with nothing behind it: "DSN=a;PWD=xy" becomes "DSN=a;PWD=".
    return WithPasswords(connect, [](const std::string&) { return std::string(); });
}

} // namespace editors
