// The report log and the loader's levelled lines.

#include "report/ReportLog.h"

#include <cerrno>
#include <cstring>

namespace report {

// Builds report lines and appends them whole to one file or to a collecting string. Line,
// ElementLine and the LoaderLog methods compose the full text and pass it to Write, which opens
// the file on demand and flushes after each line. Failures to open, write or close go through
// Fail, which keeps the first reason. SetPath closes the old stream before it changes the path, so
// a failing close is reported under the old file's name.
void ReportLog::SetPath(std::string path)
{
    Close();
    path_ = std::move(path);
}

void ReportLog::Fail(int code)
{
    // An errno of 0 would give a success text, so it is reported as EIO.
    if (failure_.empty()) failure_ = path_ + ": " + std::strerror(code ? code : EIO);
}

bool ReportLog::EnsureOpen()
{
    if (path_.empty()) return false;
    // A failed open leaves stream_ null, so the next line tries again.
    if (stream_ == nullptr) stream_ = std::fopen(path_.c_str(), "a");
    if (stream_ == nullptr) Fail(errno);
    return stream_ != nullptr;
}

void ReportLog::Write(std::string_view line)
{
    if (collected_) {
        // A collecting log never opens its file; the path only decides whether lines are kept.
        if (Enabled()) collected_->append(line);
        return;
    }
    if (!EnsureOpen()) return;
    // Cleared so that Fail cannot report a leftover code from an unrelated call.
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), stream_) == line.size();
    // A reader following the log sees every line as soon as it is written.
    if (std::fflush(stream_) != 0 || !written) Fail(errno);
}

void ReportLog::Line(std::string_view message, std::string_view text)
{
    if (!Enabled()) return;
    std::string line;
    line.reserve(message.size() + text.size() + 2);
    line.append(message).append(" ").append(text).append("\n");
    Write(line);
}

void ReportLog::ElementLine(std::string_view message, std::string_view path, long byteOffset)
{
    if (!Enabled()) return;
    std::string line(message);
    line.append(", Source file:").append(path).append(", Byte Offset:");
    line.append(std::to_string(byteOffset)).append("\n");
    Write(line);
}

void ReportLog::Close()
{
    if (stream_ != nullptr) {
        errno = 0;
        if (std::fclose(stream_) != 0) Fail(errno);
        // fclose ends the stream even when it fails; keeping the pointer would let the destructor
        // close it twice.
        stream_ = nullptr;
    }
}

const char* LogLevelLabel(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
        return "ERROR";
    case LogLevel::Warning:
        return "WARNING";
    case LogLevel::Trace:
        return "TRACE";
    case LogLevel::Note:
        return "NOTE";
    case LogLevel::Info:
        return "INFO";
    }
    return "";
}

std::int8_t ClampDetailLevel(int level)
{
    // Clamped before narrowing, so a large int cannot wrap: 9 gives 5, -3 gives 0.
    if (level > 5) return 5;
    if (level < 0) return 0;
    return static_cast<std::int8_t>(level);
}

LoaderLog::LoaderLog(ReportLog& report, int detailLevel)
    : report_(&report), threshold_(ClampDetailLevel(detailLevel))
{}

bool LoaderLog::Enabled(LogLevel level) const
{
    // Threshold 2 passes Error and Warning; 0 passes nothing, since levels start at 1.
    return report_->Enabled() && static_cast<int>(level) <= threshold_;
}

void LoaderLog::LogSectionKey(LogLevel level, std::string_view message, std::string_view section,
                              std::string_view key)
{
    if (!Enabled(level)) return;
    std::string line = LogLevelLabel(level);
    line.append(" ").append(message).append(" ").append(section).append(" ").append(key).append("\n");
    report_->Write(line);
}

void LoaderLog::LogText(LogLevel level, std::string_view message, std::string_view text)
{
    if (!Enabled(level)) return;
    std::string line = LogLevelLabel(level);
    line.append(": ").append(message).append(" ").append(text).append("\n");
    report_->Write(line);
}

void LoaderLog::LogMessage(LogLevel level, std::string_view message)
{
    if (!Enabled(level)) return;
    std::string line = LogLevelLabel(level);
    line.append(": ").append(message).append("\n");
    report_->Write(line);
}

} // namespace report
