// The generator's report log: one optional text file per run (-r). Every
// layer that reports (the run driver, the design-file pass, the element
// translation, the font layer and the map-definition loader) writes to the
// run's one ReportLog, which it gets by reference.
//  - Plain lines, without a level: Line and ElementLine.
//  - Loader lines, with a level label and filtered by the detail threshold
//    (-d): LoaderLog, a view of the ReportLog.
// The file is opened for appending when the first line is written and stays
// open until the log is closed or destroyed. A line that cannot be written
// whole (the file cannot be opened, the disk is full) or a close that fails
// is remembered: the run driver ends the run as a failure with that reason,
// rather than lose report lines silently. Every line is flushed as it is
// written, so a reader following the log sees it at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace report {

class ReportLog {
public:
    // No report: every line is dropped.
    ReportLog() = default;
    explicit ReportLog(std::string path) : path_(std::move(path)) {}
    // A log of the report file `path` that keeps its lines in `lines`
    // instead of writing them, for a thread whose lines the run's log
    // writes later, in order.
    ReportLog(std::string path, std::string& lines) : path_(std::move(path)), collected_(&lines) {}
    ~ReportLog() { Close(); }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    // The report file; empty = no report. Setting it closes the stream.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path);
    bool Enabled() const { return !path_.empty(); }

    // "%s %s\n": message and text.
    void Line(std::string_view message, std::string_view text);
    // "%s, Source file:%s, Byte Offset:%d\n": message, design file path and
    // the byte offset of the element's first byte.
    void ElementLine(std::string_view message, std::string_view path, long byteOffset);
    // A line written as it is (it carries its own line end).
    void Write(std::string_view line);

    // Closes the stream, if open; the next line opens the file again.
    void Close();

    // Whether a line was lost or the close failed; Failure() then names the
    // file and the system's reason ("<path>: No space left on device").
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    bool EnsureOpen();
    void Fail(int code);

    std::string path_;
    std::FILE* stream_ = nullptr;
    std::string failure_; // the first loss
    std::string* collected_ = nullptr;
};

// Levels of loader lines.
enum class LogLevel : int { Error = 1, Warning = 2, Trace = 3, Note = 4, Info = 5 };

// "ERROR", "WARNING", "TRACE", "NOTE", "INFO".
const char* LogLevelLabel(LogLevel level);

// Clamps a detail level to 0..5.
std::int8_t ClampDetailLevel(int level);

// The loader's writer: the run's report log and the detail threshold. A
// line of level L is written when L <= threshold. The ReportLog must
// outlive it.
class LoaderLog {
public:
    LoaderLog(ReportLog& report, int detailLevel);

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
    ReportLog* report_;
    std::int8_t threshold_;
};

} // namespace report
