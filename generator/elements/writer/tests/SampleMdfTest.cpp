// The sample's map definition loads without a loader error, and its
// definitions are the ones docs/sample.md describes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "mdf/MapDefinition.h"

namespace {

TEST(SampleFiles, MapDefinitionLoadsWithoutErrors)
{
    char pattern[] = "/tmp/sample-mdf-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string report = std::string(pattern) + "/report.log";
    mdf::ReportStreamSlot slot = nullptr;
    int result = -1;
    auto map = mdf::LoadMapDefinition(std::string(DGNWRITE_SAMPLES_DIR) + "/millbrook.mdf", report, &slot, 4,
                                      &result);
    mdf::CloseReport(&slot);
    std::ifstream in(report);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(pattern);

    ASSERT_NE(map, nullptr) << log;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("NOTE: Parsing Section DISPLAYRULE Incident"), std::string::npos) << log;
    ASSERT_TRUE(map->SeedFile());
    EXPECT_EQ(*map->SeedFile(), "samples/project/dgn/seed.dgn");
    EXPECT_EQ(map->FrameColor(), (mdf::Rgb{0x20, 0x30, 0x40}));
    EXPECT_EQ(map->BorderColor(), (mdf::Rgb{0xc0, 0xa0, 0x60}));
}

} // namespace
