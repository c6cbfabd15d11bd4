// The conversion log file and its time formats.
#include "trx/ConversionLog.h"

#include <cmath>
#include <ctime>

namespace trx {

ConversionLog::~ConversionLog() { close(); }

bool ConversionLog::create(const std::string& path)
{
    close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void ConversionLog::line(std::string_view text)
{
    if (!file_)
        return;
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
}

void ConversionLog::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

std::string formatElapsed(std::int64_t seconds)
{
    double value = static_cast<double>(seconds);
    const char* unit = " seconds.";
    if (seconds >= 3600) {
        value /= 3600.0;
        unit = " hours";
    } else if (seconds >= 60) {
        value /= 60.0;
        unit = " minutes";
    }
    // "###0.00": at least one integer digit, two decimals, halves rounded up.
    double rounded = std::floor(value * 100.0 + 0.5) / 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    return std::string(text) + unit;
}

std::string formatGeneralDate(std::chrono::system_clock::time_point when)
{
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm {};
    localtime_r(&t, &tm);
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace trx
