/*
 * Key lookup, the file key check and password hiding all work from the same split of a connect
 * string into pairs, so they agree on where a value ends. Keys are compared in upper-case ASCII.
 */
#include "data/ConnectString.h"

#include "common/IniFile.h"

namespace data {

std::vector<ConnectPair> ConnectPairs(std::string_view connect)
{
    std::vector<ConnectPair> pairs;
    std::size_t start = 0;
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        const std::string_view piece = connect.substr(start, end - start);
        if (!common::TrimBlanks(piece).empty()) {
            // Only the first "=" divides: "ODBC=DSN=bench" gives the key "ODBC" and the value
            // "DSN=bench". Without one, npos makes substr take the whole piece as the key. Blanks
            // in the value are kept.
            const std::size_t equals = piece.find('=');
            ConnectPair pair;
            pair.key = std::string(common::TrimBlanks(piece.substr(0, equals)));
            if (equals != std::string_view::npos) pair.value = std::string(piece.substr(equals + 1));
            pairs.push_back(std::move(pair));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> ConnectValue(std::string_view connect, std::string_view key)
{
    const std::string wanted = common::UpperAscii(key);
    for (ConnectPair& pair : ConnectPairs(connect)) {
        if (common::UpperAscii(pair.key) == wanted) return std::move(pair.value);
    }
    return std::nullopt;
}

std::optional<std::string> FileKeyOf(std::string_view connect)
{
    for (const ConnectPair& pair : ConnectPairs(connect)) {
        const std::string key = common::UpperAscii(pair.key);
        if (key == "SAVEFILE" || key == "FILEDSN") return key;
    }
    return std::nullopt;
}

bool IsPlainConnectValue(std::string_view value)
{
    return value.find_first_of(";{}") == std::string_view::npos;
}

std::string HidePasswords(std::string text, std::string_view connect)
{
    for (const ConnectPair& pair : ConnectPairs(connect)) {
        if (common::UpperAscii(pair.key) != "PWD" || pair.value.empty()) continue;
        const std::string stars(pair.value.size(), '*');
        // The search resumes behind the asterisks, which are as long as the password; a password
        // that itself consists of asterisks would otherwise be found at the same place forever.
        for (std::size_t at = text.find(pair.value); at != std::string::npos;
             at = text.find(pair.value, at + stars.size()))
            text.replace(at, pair.value.size(), stars);
    }
    return text;
}

} // namespace data
