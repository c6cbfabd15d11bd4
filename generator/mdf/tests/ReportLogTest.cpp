// The report writers: line formats, the shared slot, levels and threshold.

#include <gtest/gtest.h>

#include <filesystem>

#include "MdfTestSupport.h"
#include "mdf/ReportLog.h"

namespace mdf {
namespace {

using test::ReadFileText;
using test::TempDir;

// The slot belongs to the caller and starts out null. Whichever writer comes first opens the file
// and stores the stream there, and later writers go on with it, which keeps driver and loader
// lines in the order of the calls.
TEST(ReportLog, DriverLinesAndLoaderLinesShareOneStream)
{
    TempDir dir;
    const std::string report = dir.File("run.log");
    ReportStreamSlot slot = nullptr;
    LoaderLog log(report, &slot, 5);

    log.LogText(LogLevel::Trace, "Initializing MDF file", "a.mdf"); // opens the file
    ASSERT_NE(slot, nullptr);
    // Kept to show at the end that no later call opened the file again and replaced the stream.
    std::FILE* opened = slot;
    ReportLine(report, &slot, "Cannot open input file, file skipped", "x.dgn");
    ReportElementLine(report, &slot, "Could not create output element", "x.dgn", 1536);
    // The form with section and key has no colon after the level label, unlike the other two
    // loader forms. Text and value are joined by one space, so a text that ends in a space, such
    // as "Loading Field ", shows two in the report.
    log.LogSectionKey(LogLevel::Error, "Required Field Not Set", "FEATUREVIEW V", "FEATURESET");
    log.LogText(LogLevel::Note, "Loading Field ", "CLICK");
    log.LogMessage(LogLevel::Error, "No section of type FEATUREVIEW");
    ReportLine(report, &slot, "Unable to open MARKER file  : ", "/tmp/s.mrk");
    EXPECT_EQ(slot, opened);
    // The report is closed before it is read back, since stdio may still hold lines in its buffer.
    CloseReport(&slot);

    EXPECT_EQ(ReadFileText(report), "TRACE: Initializing MDF file a.mdf\n"
                                    "Cannot open input file, file skipped x.dgn\n"
                                    "Could not create output element, Source file:x.dgn, Byte Offset:1536\n"
                                    "ERROR Required Field Not Set FEATUREVIEW V FEATURESET\n"
                                    "NOTE: Loading Field  CLICK\n"
                                    "ERROR: No section of type FEATUREVIEW\n"
                                    "Unable to open MARKER file  :  /tmp/s.mrk\n");
}

// An empty path turns reporting off for both writers: even an error at the highest threshold
// leaves the slot null.
TEST(ReportLog, NoReportFileWritesNothing)
{
    ReportStreamSlot slot = nullptr;
    LoaderLog log("", &slot, 5);
    log.LogMessage(LogLevel::Error, "x");
    ReportLine("", &slot, "y", "z");
    EXPECT_EQ(slot, nullptr);
}

// Opening must not truncate, so that lines of an earlier run stay in front of the new ones.
TEST(ReportLog, AnExistingReportIsAppendedTo)
{
    TempDir dir;
    const std::string report = dir.Write("run.log", "earlier run\n");
    ReportStreamSlot slot = nullptr;
    ReportLine(report, &slot, "Invalid VTF file (NO TYPE 9), file skipped", "a.dgn");
    CloseReport(&slot);
    EXPECT_EQ(ReadFileText(report), "earlier run\nInvalid VTF file (NO TYPE 9), file skipped a.dgn\n");
}

// A failed open leaves the slot null, and that makes the next call try again. The line that met
// the failure is not kept for later, so only the second one reaches the file.
TEST(ReportLog, AReportThatCannotBeOpenedLosesTheLineAndTriesAgain)
{
    TempDir dir;
    const std::string report = dir.File("missing-folder/run.log");
    ReportStreamSlot slot = nullptr;
    ReportLine(report, &slot, "lost", "line");
    EXPECT_EQ(slot, nullptr);
    std::filesystem::create_directory(dir.File("missing-folder"));
    ReportLine(report, &slot, "kept", "line");
    CloseReport(&slot);
    EXPECT_EQ(ReadFileText(report), "kept line\n");
}

// Levels outside 0 to 5 are pulled to the nearest end: 9 becomes 5 and -3 becomes 0. Threshold 0
// silences even errors, 2 lets errors through but neither traces nor notes, and info lines need 5.
TEST(ReportLog, ThresholdIsClampedAndFilters)
{
    struct Case {
        int level;
        int threshold;
        std::string written;
    };
    const Case cases[] = {
        {0, 0, ""},
        {2, 2, "ERROR: e\n"},
        {4, 4, "ERROR: e\nTRACE: t\nNOTE: n\n"},
        {5, 5, "ERROR: e\nTRACE: t\nNOTE: n\nINFO: i\n"},
        {9, 5, "ERROR: e\nTRACE: t\nNOTE: n\nINFO: i\n"},
        {-3, 0, ""},
    };
    for (const Case& c : cases) {
        // Each case needs a new folder, because reports are appended to and lines of the case
        // before would show up in this one.
        TempDir dir;
        const std::string report = dir.File("run.log");
        ReportStreamSlot slot = nullptr;
        LoaderLog log(report, &slot, c.level);
        EXPECT_EQ(log.Threshold(), c.threshold) << c.level;
        log.LogMessage(LogLevel::Error, "e");
        log.LogMessage(LogLevel::Trace, "t");
        log.LogMessage(LogLevel::Note, "n");
        log.LogMessage(LogLevel::Info, "i");
        CloseReport(&slot);
        EXPECT_EQ(ReadFileText(report), c.written) << c.level;
    }
}

// The labels are C strings, so the text is compared and not the pointers.
TEST(ReportLog, LabelsByLevel)
{
    EXPECT_STREQ(LogLevelLabel(LogLevel::Error), "ERROR");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Warning), "WARNING");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Trace), "TRACE");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Note), "NOTE");
    EXPECT_STREQ(LogLevelLabel(LogLevel::Info), "INFO");
}

} // namespace
} // namespace mdf
