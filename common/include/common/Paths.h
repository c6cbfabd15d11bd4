// Paths as the administrator and its files write them: '\' is accepted
// wherever a path comes from a file or a person ("c:\maps\roads.mdf",
// "samples\project\seed.dgn") and becomes '/' when the path is opened. A
// text that begins with two backslashes names a network share
// ("\\server\share\file"), which a Linux host cannot open by that name.
#pragma once

#include <string>
#include <string_view>

namespace common {

// True when the text begins with two backslashes (a network share).
bool IsNetworkPath(std::string_view path);

// The path in the form the system opens: every '\' becomes '/'.
std::string NativePath(std::string_view path);

// True when the path names an existing regular file that can be opened for
// reading. Folders, devices and network shares do not count.
bool FileExists(std::string_view path);

// True when the path is not empty and names an existing file or folder;
// false on any error and for network shares.
bool PathExists(std::string_view path);

// The text before the last separator ('\' or '/'); empty when there is none
// or it is the first character.
std::string DirectoryOf(std::string_view path);

// Whether two paths name one file, for refusing an output that would
// overwrite an input (or another output) before anything is written: true
// when both name the same existing file (links and hard links followed),
// or, when one does not exist yet, the same place once made absolute and
// normal.
bool NameSameFile(const std::string& a, const std::string& b);

} // namespace common
