// The generator's report log: one optional text file per run (-r), shared
// by two writers.
//  - Driver lines, without a level, from the run driver, the design-file
//    pass and the element translation: ReportLine, ReportElementLine.
//  - Loader lines of the map-definition loader, with a level label and
//    filtered by the detail threshold (-d): LoaderLog.
// Both writers use one stream slot owned by the run (ReportStreamSlot):
// whichever writes first opens the file for appending and stores the
// stream there; the other then writes to the same stream. When the file
// cannot be opened, the line is dropped and the next line tries again.
// Writing the report never changes a run's result.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mdf {

// The open report stream, or nullptr before the first line. The run owns
// the slot; the stream stays open until the process ends (or CloseReport).
using ReportStreamSlot = std::FILE*;

// Closes the stream held in the slot, if any, and empties the slot.
void CloseReport(ReportStreamSlot* slot);

// "%s %s\n": message and text. Nothing happens when reportFile is empty.
void ReportLine(const std::string& reportFile, ReportStreamSlot* slot, std::string_view message,
                std::string_view text);

// "%s, Source file:%s, Byte Offset:%d\n": message, design file path and the
// byte offset of the element's first byte.
void ReportElementLine(const std::string& reportFile, ReportStreamSlot* slot, std::string_view message,
                       std::string_view path, long byteOffset);

// Levels of loader lines.
enum class LogLevel : int { Error = 1, Warning = 2, Trace = 3, Note = 4, Info = 5 };

// "ERROR", "WARNING", "TRACE", "NOTE", "INFO".
const char* LogLevelLabel(LogLevel level);

// Clamps a detail level to 0..5.
std::int8_t ClampDetailLevel(int level);

// The loader's writer: its copy of the report settings and the label of the
// line being written. A line of level L is written when L <= threshold.
class LoaderLog {
public:
    LoaderLog() = default;
    LoaderLog(std::string reportFile, ReportStreamSlot* slot, int detailLevel);

    std::int8_t Threshold() const { return threshold_; }
    bool Enabled(LogLevel level) const;

    // "%s %s %s %s\n": label, message, section name, key name.
    void LogSectionKey(LogLevel level, std::string_view message, std::string_view section,
                       std::string_view key);
    // "%s: %s %s\n": label, message, text.
    void LogText(LogLevel level, std::string_view message, std::string_view text);
    // "%s: %s\n": label, message.
    void LogMessage(LogLevel level, std::string_view message);

private:
    void Write(LogLevel level, const std::string& line);

    std::string reportFile_;
    ReportStreamSlot* slot_ = nullptr;
    std::int8_t threshold_ = 2;
    std::string label_;
};

} // namespace mdf
