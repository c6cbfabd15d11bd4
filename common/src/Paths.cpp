// Path handling shared by the administrator's editors and its reader.

#include "common/Paths.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace common {

// Answers questions about paths that may be written with backslashes. The two existence checks
// turn away empty paths and those starting with two backslashes before touching the disk, then
// convert the separators and ask the system. NameSameFile compares by file identity first and by
// resolved location second.
bool IsNetworkPath(std::string_view path)
{
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::string NativePath(std::string_view path)
{
    std::string native(path);
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

bool FileExists(std::string_view path)
{
    if (path.empty() || IsNetworkPath(path)) return false;
    const std::string native = NativePath(path);
    // O_NONBLOCK so that a FIFO named by mistake cannot block the caller.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Asking the open descriptor ties the type check to the very file that was opened.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool PathExists(std::string_view path)
{
    if (path.empty() || IsNetworkPath(path)) return false;
    const std::string native = NativePath(path);
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

std::string DirectoryOf(std::string_view path)
{
    const std::size_t last = path.find_last_of("\\/");
    // A lone separator at position 0 counts as no directory: /a.txt gives an empty string,
    // C:\d\a.txt gives C:\d.
    if (last == std::string_view::npos || last == 0) return {};
    return std::string(path.substr(0, last));
}

namespace {

std::filesystem::path Place(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::filesystem::path(path).lexically_normal();
    // Resolves links in the part of the path that exists and only normalises the rest, so names of
    // files not yet created can be compared.
    std::filesystem::path place = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : place;
}

} // namespace

bool NameSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    return Place(a) == Place(b);
}

} // namespace common
