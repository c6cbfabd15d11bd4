/*
 * Writes log lines of a wanted level, each stamped with the UTC time to the millisecond, to a
 * descriptor. The descriptor is closed at the end only if the log owns it, as it does after
 * openFile. Each line is assembled in memory first and then written.
 */
#include "service/RequestLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace service {

RequestLog::~RequestLog()
{
    if (owned_ && fd_ >= 0) ::close(fd_);
}

std::unique_ptr<RequestLog> RequestLog::openFile(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0) {
        if (error) *error = "cannot open the log " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<RequestLog>(fd, true);
}

void RequestLog::write(int level, std::string_view text)
{
    if (!wants(level)) return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    std::string line = stamp;
    line.reserve(line.size() + text.size() + 1);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes become '?', so a newline inside the text cannot start a second log line.
        // Bytes from 0x80 up pass, which keeps UTF-8 intact.
        line.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
    }
    line.push_back('\n');
    std::size_t done = 0;
    // A short write goes on from where it stopped; on an error the rest of the line is dropped and
    // the caller is not told.
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace service
