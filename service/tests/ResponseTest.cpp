// What the service answers through nginx is what plenweb (and the
// converters) make by hand from the same arguments.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

using namespace servicetest;

namespace {

// The digest of the one CGM entry of the cache.
std::string OnlyCgmDigest(const ServiceFixture& service)
{
    std::string digest;
    // An entry's name is 32 digest characters plus the 4 of .cgm, which makes 36. Entries of any
    // other length or ending are skipped.
    for (const std::string& name : service.cacheEntries())
        if (name.size() == 36 && name.substr(32) == ".cgm") {
            // EXPECT does not leave the function, so with two pictures the test is marked as
            // failed and the later digest is returned. With none, the result is empty and the
            // caller has to check for that.
            EXPECT_TRUE(digest.empty()) << "more than one picture in the cache";
            digest = name.substr(0, 32);
        }
    return digest;
}

// Runs the generator directly with the arguments the fixture builds, and returns the bytes it
// wrote. The output goes into the map's work folder under the given digest; no folder is created
// here, so call it after the service has answered a request for that map.
std::string ByHand(const ServiceFixture& service, const std::string& window, const std::string& session,
                   const std::string& digest)
{
    const std::string output = service.cacheFolder() + "/millbrook/work/" + digest + ".cgm";
    testsupport::ProgramRun run;
    run.arguments = service.generatorArguments(window, session, output);
    run.workingDirectory = service.siteFolder();
    run.timeoutSeconds = 60;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    std::string bytes = testsupport::readFile(output);
    // The file is removed once read, so that the comparison run leaves no picture of its own in
    // the work folder.
    std::remove(output.c_str());
    return bytes;
}

} // namespace

TEST(Response, TheCgmIsWhatPlenwebWritesByHand)
{
    ServiceFixture service;
    struct Case {
        std::string query;
        std::string window;
        std::string session;
    };
    // Each case pairs a query with the window and session the generator should get for it. The
    // third sends no bbox, so its window is spelled out for the manual run.
    const std::vector<Case> cases = {
        {std::string("?bbox=") + kDetailWindow + "&session=s1", kDetailWindow, "s1"},
        {std::string("?bbox=") + kDetailWindow, kDetailWindow, ""},
        {"", "10000000,20000000,10400000,20300000", ""}, // no bbox: the map's extent
    };
    for (const Case& c : cases) {
        // The map's cache is emptied before each case: the picture must be made anew, and
        // OnlyCgmDigest relies on finding a single CGM entry.
        std::filesystem::remove_all(service.cacheFolder() + "/millbrook");
        const HttpReply reply = service.get("/maps/millbrook.cgm" + c.query);
        ASSERT_EQ(reply.status, 200) << c.query << "\n" << reply.body;
        EXPECT_TRUE(reply.complete);
        EXPECT_EQ(reply.header("content-type"), "image/cgm");
        const std::string digest = OnlyCgmDigest(service);
        ASSERT_FALSE(digest.empty());
        // The entity tag is the cache entry's file name in quotes, which ties the answer to the
        // file on disk.
        EXPECT_EQ(reply.header("etag"), "\"" + digest + ".cgm\"");
        // A picture drawn with a session belongs to one user, so shared caches must not keep it.
        // Either way no-cache makes clients revalidate before reuse.
        EXPECT_EQ(reply.header("cache-control"),
                  c.session.empty() ? "public, no-cache" : "private, no-cache");
        const std::string expected = ByHand(service, c.window, c.session, digest);
        // Without a minimum size, two empty outputs would compare equal and the test would pass
        // with nothing drawn.
        ASSERT_GT(expected.size(), 1000u);
        // Comparing inside EXPECT_TRUE keeps a mismatch from dumping the whole picture; the two
        // sizes are printed instead.
        EXPECT_TRUE(reply.body == expected)
            << c.query << ": " << reply.body.size() << " vs " << expected.size();
    }
}

TEST(Response, HeadGivesTheHeadersAlone)
{
    ServiceFixture service;
    const std::string& target = kDetailTarget;
    const HttpReply get = service.get(target);
    const HttpReply head = service.get(target, {}, "HEAD");
    ASSERT_EQ(get.status, 200);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    // HEAD sends no body, yet its length must be the size of the body that GET delivered.
    EXPECT_EQ(head.header("content-length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.header("etag"), get.header("etag"));
}

TEST(Response, OneLogLinePerRequestAtLevelOneAndNoneAtZero)
{
    {
        ServiceSetup setup;
        setup.loggingLevel = 1;
        ServiceFixture service(setup);
        const std::string& target = kDetailTarget;
        ASSERT_EQ(service.get(target).status, 200);
        ASSERT_EQ(service.get(target).status, 200);
        // A refused request must be logged too, so this one adds the third line counted below.
        ASSERT_EQ(service.get("/maps/millbrook.cgm?bbox=nan,0,1,1").status, 400);
        const std::string log = service.log(0);
        const std::string line =
            std::string("request map=millbrook window=") + kDetailWindow + " format=cgm status=200 ms=";
        // The same target was fetched twice, so this text occurs twice up to the ms value. The
        // first find gives the miss, and searching again from first + 1 gives the hit. Each cache=
        // search starts at its own line, so the order of miss and hit is checked as well.
        const std::size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_NE(log.find("cache=miss", first), std::string::npos);
        const std::size_t second = log.find(line, first + 1);
        ASSERT_NE(second, std::string::npos) << log;
        EXPECT_NE(log.find("cache=hit", second), std::string::npos);
        EXPECT_NE(log.find("status=400"), std::string::npos);
        EXPECT_EQ(log.find("generator: "), std::string::npos); // the argument vector is level 4
        int requests = 0;
        for (std::size_t at = log.find("request "); at != std::string::npos;
             at = log.find("request ", at + 1))
            ++requests;
        // Two answers with 200 and one with 400 make three, and no other log text may contain the
        // word followed by a space.
        EXPECT_EQ(requests, 3);
    }
    {
        ServiceSetup setup;
        setup.loggingLevel = 0;
        ServiceFixture service(setup);
        ASSERT_EQ(service.get(kDetailTarget).status, 200);
        EXPECT_EQ(service.log(0).find("request "), std::string::npos) << service.log(0);
    }
}
