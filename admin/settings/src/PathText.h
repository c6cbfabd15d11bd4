// Small text and path helpers of the settings models. (The administrator's
// shared path helpers in common/ are written apart; these cover only what the
// settings need.)
#pragma once

#include <string>
#include <string_view>

namespace settings::detail {

// The text without leading and trailing blanks (spaces and tabs).
std::string trimmed(std::string_view text);

// A path typed by a person, with '\' taken as the folder separator.
std::string systemPath(std::string_view typed);

// The folder holding path: "/a/b" gives "/a", "/a" gives "/", "/" stays "/",
// "name" gives ".".
std::string parentFolder(const std::string& path);

// The path without a trailing '/' (but "/" itself stays).
std::string withoutTrailingSlash(std::string path);

// True when path names an existing folder (links followed).
bool directoryExists(const std::string& path);

// The number a text begins with, read the way the settings' rules read it:
// leading blanks skipped, an optional sign, digits with an optional decimal
// part. 0 when the text does not begin with a number.
double leadingNumber(std::string_view text);

// The system's text for an error number.
std::string systemError(int code);

} // namespace settings::detail
