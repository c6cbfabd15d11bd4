/*
 * Writes map-definition text to a numbered file, loads it with a report log of its own and takes a
 * snapshot of the report, which can be read again later from the log's path.
 */
#include "MdfTestSupport.h"

#include "testsupport/Files.h"

namespace mdf::test {

LoadedMdf MdfLoader::Load(const std::string& mdfText, int detailLevel)
{
    // Counting up first gives each load its own pair of files, so one loader can serve many loads
    // in a test.
    ++count_;
    const std::string mdf = dir_ / ("map" + std::to_string(count_) + ".mdf");
    testsupport::writeFile(mdf, mdfText);
    LoadedMdf loaded;
    loaded.reportLog =
        std::make_unique<report::ReportLog>(dir_ / ("report" + std::to_string(count_) + ".log"));
    loaded.map = LoadMapDefinition(mdf, *loaded.reportLog, detailLevel, &loaded.result);
    loaded.report = loaded.ReportNow();
    return loaded;
}

std::string LoadedMdf::ReportNow() const
{
    return testsupport::readFile(reportLog->Path());
}

} // namespace mdf::test
