// The conversion's progress log: a text file written line by line, with the
// formats its header and footer use.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace trx {

class ConversionLog {
public:
    ConversionLog() = default;
    ~ConversionLog();
    ConversionLog(const ConversionLog&) = delete;
    ConversionLog& operator=(const ConversionLog&) = delete;

    // Creates (or overwrites) the log file; false when it cannot be created.
    bool create(const std::string& path);
    void line(std::string_view text = {});
    void close();
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// "59.00 seconds.", "1.50 minutes", "2.00 hours": seconds under 60 as
// seconds, up to 3599 as minutes, from 3600 as hours, with two decimals.
std::string formatElapsed(std::int64_t seconds);

// The date and time in the general date format of the database's locale
// (US English): "12/31/2026 5:24:05 AM", in local time; "12/31/2026" alone
// at exactly midnight.
std::string formatGeneralDate(std::chrono::system_clock::time_point when);

} // namespace trx
