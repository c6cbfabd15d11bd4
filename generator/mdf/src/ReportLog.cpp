// Report log writers and the shared stream slot.

#include "mdf/ReportLog.h"

namespace mdf {

namespace {

// Opens the report on first use; false when it cannot be opened now.
bool EnsureOpen(const std::string& reportFile, ReportStreamSlot* slot)
{
    if (reportFile.empty() || slot == nullptr) return false;
    if (*slot == nullptr) *slot = std::fopen(reportFile.c_str(), "a");
    return *slot != nullptr;
}

void WriteText(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

void CloseReport(ReportStreamSlot* slot)
{
    if (slot != nullptr && *slot != nullptr) {
        std::fclose(*slot);
        *slot = nullptr;
    }
}

void ReportLine(const std::string& reportFile, ReportStreamSlot* slot, std::string_view message,
                std::string_view text)
{
    if (!EnsureOpen(reportFile, slot)) return;
    std::string line;
    line.reserve(message.size() + text.size() + 2);
    line.append(message).append(" ").append(text).append("\n");
    WriteText(*slot, line);
}

void ReportElementLine(const std::string& reportFile, ReportStreamSlot* slot, std::string_view message,
                       std::string_view path, long byteOffset)
{
    if (!EnsureOpen(reportFile, slot)) return;
    std::string line(message);
    line.append(", Source file:").append(path).append(", Byte Offset:");
    line.append(std::to_string(byteOffset)).append("\n");
    WriteText(*slot, line);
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
    if (level > 5) return 5;
    if (level < 0) return 0;
    return static_cast<std::int8_t>(level);
}

LoaderLog::LoaderLog(std::string reportFile, ReportStreamSlot* slot, int detailLevel)
    : reportFile_(std::move(reportFile)), slot_(slot), threshold_(ClampDetailLevel(detailLevel))
{}

bool LoaderLog::Enabled(LogLevel level) const
{
    return !reportFile_.empty() && static_cast<int>(level) <= threshold_;
}

void LoaderLog::Write(LogLevel level, const std::string& line)
{
    if (!Enabled(level) || !EnsureOpen(reportFile_, slot_)) return;
    WriteText(*slot_, line);
}

void LoaderLog::LogSectionKey(LogLevel level, std::string_view message, std::string_view section,
                              std::string_view key)
{
    if (!Enabled(level)) return;
    label_ = LogLevelLabel(level);
    std::string line = label_;
    line.append(" ").append(message).append(" ").append(section).append(" ").append(key).append("\n");
    Write(level, line);
}

void LoaderLog::LogText(LogLevel level, std::string_view message, std::string_view text)
{
    if (!Enabled(level)) return;
    label_ = LogLevelLabel(level);
    std::string line = label_;
    line.append(": ").append(message).append(" ").append(text).append("\n");
    Write(level, line);
}

void LoaderLog::LogMessage(LogLevel level, std::string_view message)
{
    if (!Enabled(level)) return;
    label_ = LogLevelLabel(level);
    std::string line = label_;
    line.append(": ").append(message).append("\n");
    Write(level, line);
}

} // namespace mdf
