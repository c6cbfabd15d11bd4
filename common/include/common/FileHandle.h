// FileHandle: a C stream owned by one object, closed when it goes out of
// scope (for files that are read, or written without the care of
// AtomicFile), and the one way input files are opened.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace common {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file that is read as input (mode "rb" or "r"). Only a regular
// file is taken: a FIFO, a device (/dev/zero, /dev/urandom, a terminal) or
// a folder would block the reader or never end, so it is refused as a file
// that cannot be opened. The open itself never waits. Null with errno set
// (EINVAL for a file that is not a regular file).
FileHandle OpenInputFile(const std::string& path, const char* mode = "rb");

} // namespace common
