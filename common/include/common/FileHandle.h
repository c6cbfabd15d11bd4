// FileHandle: a C stream owned by one object, closed when it goes out of
// scope (for files that are read, or written without the care of
// AtomicFile).
#pragma once

#include <cstdio>
#include <memory>

namespace common {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace common
