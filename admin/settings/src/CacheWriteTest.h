// The write test of a cache directory: can this user create, write and read
// back a file there?
#pragma once

#include <string>

namespace settings::detail {

// Creates a file of a unique name beginning "PLXAdmin" in the folder,
// exclusively (never an existing file, never through a link), writes the
// test line with the date and time, reads it back and removes the file.
// True when the create, the write and the read-back all succeeded. Nothing
// is left in the folder either way.
bool cacheWriteTest(const std::string& folder);

} // namespace settings::detail
