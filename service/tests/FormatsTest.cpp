// Every format through nginx is what the converters make by hand from the
// picture plenweb writes for the same arguments.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

using namespace servicetest;

namespace {

void RunInFolder(const std::vector<std::string>& arguments, const std::string& folder)
{
    testsupport::ProgramRun run;
    run.arguments = arguments;
    run.workingDirectory = folder;
    run.timeoutSeconds = 120;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << arguments[0] << ": " << result.standardError;
}

// Blanks the date in "/CreationDate (D:...)" (cairo writes the current time).
void WithoutCreationDate(std::string& pdf)
{
    const std::string key = "/CreationDate (D:";
    const std::size_t at = pdf.find(key);
    if (at == std::string::npos) return;
    for (std::size_t i = at + key.size(); i < pdf.size() && pdf[i] != ')'; ++i) pdf[i] = '0';
}

std::string CgmDigest(const ServiceFixture& service)
{
    for (const std::string& name : service.cacheEntries())
        if (name.size() == 36 && name.substr(32) == ".cgm") return name.substr(0, 32);
    return {};
}

} // namespace

TEST(Formats, EachIsWhatTheConvertersMakeByHand)
{
    ServiceFixture service;
    const std::string query = std::string("bbox=") + kDetailWindow + "&session=s1";
    const HttpReply cgm = service.get("/maps/millbrook.cgm?" + query);
    ASSERT_EQ(cgm.status, 200) << cgm.body;
    const std::string digest = CgmDigest(service);
    ASSERT_FALSE(digest.empty());

    // By hand: plenweb with the service's arguments, then the converters.
    const testsupport::TempDir hand("by-hand");
    const std::string work = service.cacheFolder() + "/millbrook/work/" + digest + ".cgm";
    RunInFolder(service.generatorArguments(kDetailWindow, "s1", work), service.siteFolder());
    std::filesystem::rename(work, hand / "map.cgm");
    ASSERT_TRUE(testsupport::readFile(hand / "map.cgm") == cgm.body);
    RunInFolder({testsupport::buildPath("viewer/cgm2svg"), "map.cgm", "map.svg"}, hand.str());
    RunInFolder({testsupport::buildPath("viewer/cgm2pdf"), "map.cgm", "map.pdf"}, hand.str());
    // The page shows its PNG by the PNG's name: named as the service's page
    // names it (the address of the png format for the same window), the page
    // made by hand is the service's byte for byte.
    const std::string pngAddress = std::string("millbrook.png?bbox=") + kDetailWindow + "&session=s1";
    RunInFolder({testsupport::buildPath("viewer/cgm2png"), "--html", "map.html", "--title", "millbrook",
                 "map.cgm", pngAddress},
                hand.str());

    struct Format {
        std::string extension;
        std::string contentType;
        std::string byHand;
    };
    const std::vector<Format> formats = {
        {"svg", "image/svg+xml", hand / "map.svg"},
        {"pdf", "application/pdf", hand / "map.pdf"},
        {"html", "text/html; charset=utf-8", hand / "map.html"},
        {"png", "image/png", hand / pngAddress},
    };
    for (const Format& format : formats) {
        const HttpReply reply = service.get("/maps/millbrook." + format.extension + "?" + query);
        ASSERT_EQ(reply.status, 200) << format.extension << ": " << reply.body;
        EXPECT_TRUE(reply.complete);
        EXPECT_EQ(reply.header("content-type"), format.contentType);
        EXPECT_EQ(reply.header("etag"), "\"" + digest + "." + format.extension + "\"");
        std::string expected = testsupport::readFile(format.byHand);
        ASSERT_GT(expected.size(), 500u) << format.extension;
        std::string body = reply.body;
        if (format.extension == "pdf") {
            // A PDF records the second it was made: the two need not agree.
            WithoutCreationDate(expected);
            WithoutCreationDate(body);
        }
        EXPECT_TRUE(body == expected)
            << format.extension << ": " << reply.body.size() << " vs " << expected.size();
    }
    // The page's PNG came with the page: asking for it was a hit.
    const std::string log = service.log(0);
    const std::size_t png = log.find("format=png status=200");
    ASSERT_NE(png, std::string::npos);
    const std::string line = log.substr(png, log.find('\n', png) - png);
    EXPECT_NE(line.find("cache=hit"), std::string::npos) << line;
}
