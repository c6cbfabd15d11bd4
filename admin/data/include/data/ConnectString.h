// ODBC connect strings as the unixODBC driver manager reads them: pairs of a
// key, "=" and a value, separated by ";". The driver manager reads no
// braces, so a value cannot hold a ";" (and "{" and "}" are taken
// literally by some drivers, not by others).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct ConnectPair {
    std::string key; // as written, blanks around it removed
    std::string value;
};

// The pairs in order; a piece without "=" is a key with an empty value;
// empty pieces are left out.
std::vector<ConnectPair> ConnectPairs(std::string_view connect);

// The value of the first pair whose key equals `key` without regard to
// ASCII case; none when there is no such pair.
std::optional<std::string> ConnectValue(std::string_view connect, std::string_view key);

// The keys that make the driver manager write or read a file of its own:
// "SAVEFILE" stores the connection as a file data source, "FILEDSN" reads
// one. A connect string that names either is not used.
std::optional<std::string> FileKeyOf(std::string_view connect);

// True when the text can stand as a value of a connect string: no ";",
// "{" or "}".
bool IsPlainConnectValue(std::string_view value);

// The text with every non-empty password of `connect` (its PWD values)
// replaced by asterisks wherever it occurs: diagnostics of a driver may
// quote the string they were given.
std::string HidePasswords(std::string text, std::string_view connect);

} // namespace data
