// The service's log: one line per request at logging level 1 and above
// (map, window, format, status, milliseconds, cache hit or miss), errors at
// 1, warnings at 2, trace at 3, generator runs at 4 and 5. Lines go to one
// file descriptor (standard error, or a file opened for appending), each with
// one write so lines of several threads and instances never mix.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace service {

class RequestLog {
public:
    // fd stays owned by the caller (standard error) unless owned is true.
    explicit RequestLog(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Opens a file for appending; null with error when it cannot.
    static std::unique_ptr<RequestLog> openFile(const std::string& path, std::string* error);

    void setLevel(int level) { level_.store(level); }
    int level() const { return level_.load(); }
    bool wants(int level) const { return level > 0 && level <= level_.load(); }

    // Writes "<time> <text>\n" when the level is wanted; control characters
    // in text become '?'.
    void write(int level, std::string_view text);

private:
    int fd_;
    bool owned_;
    std::atomic<int> level_{1};
};

} // namespace service
