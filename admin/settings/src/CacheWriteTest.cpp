/*
 * Tests a folder by sending a real file through it, so the answer rests on the calls' outcome and
 * not on permission bits. cacheWriteTest creates the file, WriteAll writes one stamped line, and
 * ReadAll opens the path afresh once the descriptor is closed, for an exact comparison. After a
 * successful create, a failed write or read still reaches the unlink.
 */
#include "CacheWriteTest.h"

#include "settings/Texts.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace settings::detail {

namespace {

std::string TestLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%x %X", &local);
    return std::string(kWriteTestLine) + stamp + "\n";
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string ReadAll(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

} // namespace

bool cacheWriteTest(const std::string& folder)
{
    std::string path = folder + (folder.ends_with('/') ? "" : "/") + "PLXAdmin-XXXXXX.Txt";
    // The 4 is the length of ".Txt"; the six X's before it are replaced in place, so path then
    // names the real file.
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0) return false;
    const std::string line = TestLine();
    bool written = WriteAll(fd, line);
    written = ::close(fd) == 0 && written;
    const bool readBack = written && ReadAll(path) == line;
    ::unlink(path.c_str());
    return readBack;
}

} // namespace settings::detail
