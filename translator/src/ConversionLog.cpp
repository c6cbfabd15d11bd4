// The conversion log file and its time formats.
#include "trx/ConversionLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace trx {

bool ConversionLog::create(const std::string& path)
{
    close();
    path_ = path;
    failure_.clear();
    file_.reset(std::fopen(path.c_str(), "wb"));
    return file_ != nullptr;
}

void ConversionLog::fail(int code)
{
    if (failure_.empty())
        failure_ = "Cannot write log file " + path_ + ": " + std::strerror(code ? code : EIO) + ".";
}

void ConversionLog::line(std::string_view text)
{
    if (!file_) return;
    errno = 0;
    std::FILE* file = file_.get();
    bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = written && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (!written) fail(errno);
}

bool ConversionLog::close()
{
    if (!file_) return healthy();
    errno = 0;
    if (std::fclose(file_.release()) != 0) fail(errno);
    return healthy();
}

std::string formatElapsed(std::int64_t seconds)
{
    std::int64_t divisor = 1;
    const char* unit = " seconds.";
    if (seconds >= 3600) {
        divisor = 3600;
        unit = " hours";
    } else if (seconds >= 60) {
        divisor = 60;
        unit = " minutes";
    }
    // "###0.00": at least one integer digit, two decimals, halves rounded
    // away from zero. Counted in whole hundredths so that a half such as
    // 3618 s = 1.005 hours is not lost to binary floating point.
    std::int64_t magnitude = seconds < 0 ? -seconds : seconds;
    std::int64_t hundredths = (magnitude * 200 + divisor) / (2 * divisor);
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", seconds < 0 && hundredths ? "-" : "",
                  static_cast<long long>(hundredths / 100), static_cast<long long>(hundredths % 100));
    return std::string(text) + unit;
}

std::string formatGeneralDate(std::chrono::system_clock::time_point when)
{
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    // The general date format leaves out a time of exactly midnight.
    if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0) {
        std::snprintf(text, sizeof text, "%d/%d/%d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
        return text;
    }
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  hour12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace trx
