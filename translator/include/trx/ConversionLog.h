// The conversion's progress log: a text file written line by line, with the
// formats its header and footer use.
#pragma once

#include <common/FileHandle.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace trx {

// Each line reaches the file as it is written, so that the log of a
// conversion that is killed shows how far it came; a line that cannot be
// written is remembered, never passed over.
class ConversionLog {
public:
    // Creates (or overwrites) the log file; false when it cannot be created.
    bool create(const std::string& path);
    void line(std::string_view text = {});
    // False when a line or the close could not be written.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

    // Whether every line so far reached the file; when not, failure() says
    // why: "Cannot write log file <path>: <the system's reason>."
    bool healthy() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    void fail(int code);

    common::FileHandle file_;
    std::string path_;
    std::string failure_;
};

// "59.00 seconds.", "1.50 minutes", "2.00 hours": seconds under 60 as
// seconds, up to 3599 as minutes, from 3600 as hours, with two decimals.
std::string formatElapsed(std::int64_t seconds);

// The date and time in the general date format of the database's locale
// (US English): "12/31/2026 5:24:05 AM", in local time; "12/31/2026" alone
// at exactly midnight.
std::string formatGeneralDate(std::chrono::system_clock::time_point when);

} // namespace trx
