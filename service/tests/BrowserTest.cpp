// A real browser on the map service: headless Chromium (Debian's chromium,
// driven by playwright-core) opens the html map from nginx, sees its picture
// (served by the service as the png format) and follows a hotspot to its URL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "ServiceFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

using namespace servicetest;

namespace {

std::string Field(const std::string& json, const std::string& name)
{
    const std::regex field("\"" + name + "\":(\"([^\"]*)\"|[-0-9.]+|true|false|null)");
    std::smatch match;
    if (!std::regex_search(json, match, field)) return "(missing)";
    return match[2].matched ? match[2].str() : match[1].str();
}

} // namespace

TEST(Browser, OpensTheHtmlMapAndFollowsAHotspot)
{
    ServiceFixture service;
    const std::string query = std::string("bbox=") + kDetailWindow + "&session=s1";
    const std::string url =
        "http://127.0.0.1:" + std::to_string(service.port()) + "/maps/millbrook.html?" + query;

    testsupport::ProgramRun run;
    run.arguments = {"node", testsupport::sourcePath("service/tests/browser/follow-hotspot.mjs"), url,
                     service.dir() / "page.png"};
    run.environment = {"PLENVIA_NODE_MODULES=" PLENVIA_NODE_MODULES, "HOME=" + service.dir().str(),
                       "XDG_CONFIG_HOME=" + service.dir().str(), "XDG_CACHE_HOME=" + service.dir().str()};
    run.workingDirectory = service.dir().str();
    run.timeoutSeconds = 180;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const std::string& report = result.standardOutput;
    RecordProperty("report", report);

    // The page and its picture, from the service through nginx.
    EXPECT_EQ(Field(report, "status"), "200") << report;
    EXPECT_EQ(Field(report, "src"), "http://127.0.0.1:" + std::to_string(service.port()) +
                                        "/maps/millbrook.png?bbox=" + kDetailWindow + "&session=s1")
        << report;
    EXPECT_EQ(Field(report, "complete"), "true") << report;
    EXPECT_EQ(Field(report, "width"), "1024") << report;
    EXPECT_GT(std::stoi(Field(report, "areas")), 3) << report;
    EXPECT_TRUE(testsupport::fileExists(service.dir() / "page.png"));
    // PLENVIA_KEEP_SCREENSHOT=FILE keeps what the browser showed (docs/images).
    if (const char* keep = std::getenv("PLENVIA_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(service.dir() / "page.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);

    // The hotspot under the point took the click, and the browser went to
    // its URL, one of the map's own.
    const std::string expected = Field(report, "expected");
    EXPECT_EQ(expected.rfind("http://maps.example.org/plenvia/", 0), 0u) << report;
    EXPECT_EQ(Field(report, "navigated"), expected) << report;
    EXPECT_EQ(Field(report, "landed"), expected) << report;

    const std::string log = service.log(0);
    EXPECT_NE(log.find("format=html status=200"), std::string::npos) << log;
    EXPECT_NE(log.find("format=png status=200"), std::string::npos) << log;
}
