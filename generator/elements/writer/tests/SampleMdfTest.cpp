// The sample's map definition loads without a loader error, and its
// definitions are the ones docs/sample.md describes.
#include <gtest/gtest.h>

#include "mdf/MapDefinition.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace {

// Loads the real sample at report level 4 and checks both the loader's log and the resulting
// values.
TEST(SampleFiles, MapDefinitionLoadsWithoutErrors)
{
    testsupport::TempDir dir("sample-mdf");
    report::ReportLog report(dir / "report.log");
    // Starts at -1 so that the zero checked below must have been set by the loader.
    int result = -1;
    auto map =
        mdf::LoadMapDefinition(std::string(DGNWRITE_SAMPLES_DIR) + "/millbrook.mdf", report, 4, &result);
    // Read before the first check, so that each failure there can show the whole log.
    const std::string log = testsupport::readFile(report.Path());

    ASSERT_NE(map, nullptr) << log;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("NOTE: Parsing Section DISPLAYRULE Incident"), std::string::npos) << log;
    // Stops here when no seed file is set, because the next line dereferences it.
    ASSERT_TRUE(map->SeedFile());
    EXPECT_EQ(*map->SeedFile(), "samples/project/dgn/seed.dgn");
    EXPECT_EQ(map->FrameColor(), (mdf::Rgb{0x20, 0x30, 0x40}));
    EXPECT_EQ(map->BorderColor(), (mdf::Rgb{0xc0, 0xa0, 0x60}));
}

} // namespace
