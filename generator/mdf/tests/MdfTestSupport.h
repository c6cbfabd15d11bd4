// Helpers for the map-definition tests: loading an MDF from text, with a
// report file, in a private temp folder.
#pragma once

#include <memory>
#include <string>

#include "mdf/MapDefinition.h"
#include "testsupport/TempDir.h"

namespace mdf::test {

// A loaded MDF with its report log (which outlives the map definition).
struct LoadedMdf {
    std::unique_ptr<report::ReportLog> reportLog;
    std::unique_ptr<MapDefinition> map;
    int result = -1;
    std::string report; // the report file's text right after the load

    // The report's text now (lines written after the load included).
    std::string ReportNow() const;
};

class MdfLoader {
public:
    LoadedMdf Load(const std::string& mdfText, int detailLevel = 4);

private:
    testsupport::TempDir dir_{"mdf"};
    int count_ = 0;
};

} // namespace mdf::test
