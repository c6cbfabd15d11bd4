// Whether two paths name one file, for refusing an output that would
// overwrite an input (or another output) before anything is written.
#pragma once

#include <string>

namespace common {

// True when both name the same existing file (links and hard links
// followed), or, when one does not exist yet, the same place once made
// absolute and normal.
bool NameSameFile(const std::string& a, const std::string& b);

} // namespace common
