// The report log: line formats, one stream for every writer, levels and
// threshold.

#include <gtest/gtest.h>

#include <filesystem>

#include "report/ReportLog.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace report {
namespace {

using testsupport::readFile;

// Runs the report log against real files and compares what lands on disk, byte for byte. Several
// tests read the file back while the log is still open, which works because each line is flushed
// as it is written. The others cover a log without a path, appending, losses that must be
// remembered, the detail threshold and the level labels.
TEST(ReportLog, PlainLinesAndLoaderLinesShareOneStream)
{
    testsupport::TempDir dir;
    ReportLog report(dir / "run.log");
    // Threshold 5 lets every level through, so only format and order matter here.
    LoaderLog log(report, 5);

    log.LogText(LogLevel::Trace, "Initializing MDF file", "a.mdf"); // opens the file
    report.Line("Cannot open input file, file skipped", "x.dgn");
    report.ElementLine("Could not create output element", "x.dgn", 1536);
    log.LogSectionKey(LogLevel::Error, "Required Field Not Set", "FEATUREVIEW V", "FEATURESET");
    // The message ends in a space and LogText adds another, hence the two spaces expected below.
    log.LogText(LogLevel::Note, "Loading Field ", "CLICK");
    log.LogMessage(LogLevel::Error, "No section of type FEATUREVIEW");
    // Lines are on disk as soon as they are written.
    report.Line("Unable to open MARKER file  : ", "/data/s.mrk");
    EXPECT_EQ(readFile(dir / "run.log"),
              "TRACE: Initializing MDF file a.mdf\n"
              "Cannot open input file, file skipped x.dgn\n"
              "Could not create output element, Source file:x.dgn, Byte Offset:1536\n"
              "ERROR Required Field Not Set FEATUREVIEW V FEATURESET\n"
              "NOTE: Loading Field  CLICK\n"
              "ERROR: No section of type FEATUREVIEW\n"
              "Unable to open MARKER file  :  /data/s.mrk\n");
}

TEST(ReportLog, NoReportFileWritesNothing)
{
    testsupport::TempDir dir;
    ReportLog report;
    // With the threshold at its highest, only the empty path can be what drops the error line.
    LoaderLog log(report, 5);
    log.LogMessage(LogLevel::Error, "x");
    report.Line("y", "z");
    report.ElementLine("y", "z", 0);
    EXPECT_FALSE(report.Enabled());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ReportLog, AnExistingReportIsAppendedTo)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "run.log", "earlier run\n");
    {
        // The inner scope destroys the log, which closes the file before it is read.
        ReportLog report(dir / "run.log");
        report.Line("Invalid VTF file (NO TYPE 9), file skipped", "a.dgn");
    }
    EXPECT_EQ(readFile(dir / "run.log"), "earlier run\nInvalid VTF file (NO TYPE 9), file skipped a.dgn\n");
}

TEST(ReportLog, AReportThatCannotBeOpenedLosesTheLineAndTriesAgain)
{
    testsupport::TempDir dir;
    ReportLog report(dir / "missing-folder/run.log");
    // Append mode creates a missing file but not a missing folder, so this open fails.
    report.Line("lost", "line");
    std::filesystem::create_directory(dir / "missing-folder");
    report.Line("kept", "line");
    EXPECT_EQ(readFile(dir / "missing-folder/run.log"), "kept line\n");
    // The lost line is remembered: the run driver fails the run with it.
    EXPECT_TRUE(report.Failed());
    // The later successful write does not clear the first failure.
    EXPECT_EQ(report.Failure(), dir / "missing-folder/run.log" + ": No such file or directory");
}

TEST(ReportLog, ALineThatCannotBeWrittenIsRemembered)
{
    // On Linux this device opens normally but refuses written data with ENOSPC, so the loss comes
    // from writing, not opening.
    ReportLog report("/dev/full");
    EXPECT_FALSE(report.Failed());
    report.Line("first", "line");
    report.Line("second", "line");
    report.Close();
    EXPECT_TRUE(report.Failed());
    EXPECT_EQ(report.Failure(), "/dev/full: No space left on device");

    testsupport::TempDir dir;
    ReportLog whole(dir / "run.log");
    whole.Line("a", "line");
    whole.Close();
    EXPECT_FALSE(whole.Failed());
}

TEST(ReportLog, ThresholdIsClampedAndFilters)
{
    struct Case {
        int level;
        int threshold;
        std::string written;
    };
    // The loop logs no Warning, so threshold 2 yields the Error line alone; threshold 4 adds Trace
    // (3) and Note (4) but not Info (5).
    const Case cases[] = {
        {0, 0, ""},
        {2, 2, "ERROR: e\n"},
        {4, 4, "ERROR: e\nTRACE: t\nNOTE: n\n"},
        {5, 5, "ERROR: e\nTRACE: t\nNOTE: n\nINFO: i\n"},
        {9, 5, "ERROR: e\nTRACE: t\nNOTE: n\nINFO: i\n"},
        {-3, 0, ""},
    };
    for (const Case& c : cases) {
        // Each case needs its own folder, because appending would keep the lines of the case
        // before.
        testsupport::TempDir dir;
        ReportLog report(dir / "run.log");
        LoaderLog log(report, c.level);
        EXPECT_EQ(log.Threshold(), c.threshold) << c.level;
        log.LogMessage(LogLevel::Error, "e");
        log.LogMessage(LogLevel::Trace, "t");
        log.LogMessage(LogLevel::Note, "n");
        log.LogMessage(LogLevel::Info, "i");
        // At threshold 0 the file is never created, so the empty text expected rests on what
        // readFile returns for a missing file.
        EXPECT_EQ(readFile(dir / "run.log"), c.written) << c.level;
    }
}

TEST(ReportLog, LabelsByLevel)
{
    // The labels are C strings: EXPECT_STREQ compares their characters, where EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ(LogLevelLabel(LogLevel::Error), "ERROR");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Warning), "WARNING");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Trace), "TRACE");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Note), "NOTE");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Info), "INFO");
}

} // namespace
} // namespace report
