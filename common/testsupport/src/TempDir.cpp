/*
 * Ties a folder's life to an object: mkdtemp makes it under a unique name, and the destructor
 * deletes the tree unless the environment asks to keep it.
 */
#include "testsupport/TempDir.h"

#include "testsupport/Files.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir(std::string_view label)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/plenvia-";
    pattern.append(label);
    pattern += "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempDir::~TempDir()
{
    if (const char* keep = std::getenv("PLENVIA_KEEP_TEMP"); keep && *keep) {
        std::fprintf(stderr, "kept %s\n", path_.c_str());
        return;
    }
    // The overload with an error code does not throw on a file system error, which would end the
    // program from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    // `name` should be relative: joining an absolute path would drop the folder.
    const std::string path = *this / name;
    writeFile(path, bytes);
    return path;
}

} // namespace testsupport
