// The cache through nginx: hits without a generator run, a touched design
// file makes a miss, ETag and 304, the cleanup, one run for many identical
// requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ServiceFixture.h"
#include "testsupport/Files.h"

using namespace servicetest;

namespace {

const std::string kTarget = kDetailTarget + "&session=s1";

void MoveTimeOn(const std::string& path, std::chrono::seconds by)
{
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + by);
}

} // namespace

TEST(Cache, ASecondRequestIsAHitAndATouchedDesignFileAMiss)
{
    testsupport::TempDir counter("counter");
    ServiceFixture service(ServiceFixture::countingSetup(counter));

    const HttpReply first = service.get(kTarget);
    ASSERT_EQ(first.status, 200) << first.body;
    const HttpReply second = service.get(kTarget);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 1);
    EXPECT_TRUE(second.body == first.body);
    EXPECT_EQ(second.header("etag"), first.header("etag"));

    // Each file the map is made of, touched in turn: the next request is a
    // miss with a new tag, the one after it a hit again.
    int runs = 1;
    std::string tag = first.header("etag");
    for (const char* file : {"samples/project/dgn/utilities.dgn", "samples/project/millbrook.mdf",
                             "samples/project/dgn/seed.dgn", "samples/project/fonts/symbols.rsc"}) {
        MoveTimeOn(service.siteFolder() + "/" + file, std::chrono::seconds(10));
        const HttpReply changed = service.get(kTarget);
        ASSERT_EQ(changed.status, 200);
        EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), ++runs) << file;
        EXPECT_NE(changed.header("etag"), tag) << file;
        tag = changed.header("etag");
        EXPECT_EQ(service.get(kTarget).status, 200);
        EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), runs) << file;
    }
    // A session's markers changed: that session's map is made again.
    MoveTimeOn(service.sessionsFolder() + "/s1.mrk", std::chrono::seconds(10));
    EXPECT_EQ(service.get(kTarget).status, 200);
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), ++runs);
}

TEST(Cache, AMatchingIfNoneMatchIsNotModified)
{
    testsupport::TempDir counter("counter");
    ServiceFixture service(ServiceFixture::countingSetup(counter));
    const HttpReply first = service.get(kTarget);
    ASSERT_EQ(first.status, 200);
    const std::string tag = first.header("etag");
    ASSERT_FALSE(tag.empty());

    for (const std::string& header :
         {"If-None-Match: " + tag, "If-None-Match: W/" + tag, "If-None-Match: \"other\", " + tag}) {
        const HttpReply again = service.get(kTarget, {header});
        EXPECT_EQ(again.status, 304) << header;
        EXPECT_TRUE(again.body.empty());
        EXPECT_EQ(again.header("etag"), tag);
        EXPECT_EQ(again.header("cache-control"), "private, no-cache");
    }
    const HttpReply other = service.get(kTarget, {"If-None-Match: \"something-else.cgm\""});
    EXPECT_EQ(other.status, 200);
    EXPECT_TRUE(other.body == first.body);

    // The client's copy is still current even when the entry was cleaned
    // away: no generator run for a 304.
    std::filesystem::remove_all(service.cacheFolder() + "/millbrook");
    EXPECT_EQ(service.get(kTarget, {"If-None-Match: " + tag}).status, 304);
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 1);

    // Once the design files changed the old tag no longer matches.
    MoveTimeOn(service.siteFolder() + "/samples/project/dgn/roads.dgn", std::chrono::seconds(10));
    EXPECT_EQ(service.get(kTarget, {"If-None-Match: " + tag}).status, 200);
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 2);
}

TEST(Cache, TheCleanupRemovesOldEntries)
{
    ServiceSetup setup;
    setup.cleanupMinutes = 1;
    setup.loggingLevel = 3;
    ServiceFixture service(setup);
    ASSERT_EQ(service.get(kTarget).status, 200);
    ASSERT_EQ(service.get(kDetailTarget).status, 200);
    service.stopInstance(0);
    const std::vector<std::string> old = service.cacheEntries();
    ASSERT_EQ(old.size(), 4u); // two pictures, two locks
    for (const std::string& name : old) {
        const std::string path = service.cacheFolder() + "/millbrook/" + name;
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(2));
    }
    service.startInstance(0);
    // The cleanup runs at start and then every CacheClean minutes.
    for (int i = 0; i < 300 && !service.cacheEntries().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(service.cacheEntries().empty());
    EXPECT_NE(service.log(0).find("cleanup: 4 removed, 0 kept, 0 failed"), std::string::npos)
        << service.log(0);
    ASSERT_EQ(service.get(kTarget).status, 200);
    EXPECT_EQ(service.cacheEntries().size(), 2u);
}

TEST(Cache, FiftyIdenticalRequestsAtOnceMakeOnePicture)
{
    testsupport::TempDir counter("counter");
    // A slow generator, so that every request arrives while the first one's
    // picture is still being made; two instances share the cache.
    const std::string slow = counter / "slow-plenweb";
    testsupport::writeFile(slow, "#!/bin/sh\nsleep 0.5\nexec '" +
                                     ServiceFixture::writeCountingGenerator(counter, counter / "runs") +
                                     "' \"$@\"\n");
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
    ServiceSetup setup;
    setup.generator = slow;
    setup.instances = 2;
    setup.threads = 25;
    ServiceFixture service(setup);

    std::vector<HttpReply> replies(50);
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < replies.size(); ++i)
        clients.emplace_back([&, i] { replies[i] = service.get(kTarget); });
    for (std::thread& client : clients) client.join();
    for (const HttpReply& reply : replies) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.complete);
        EXPECT_TRUE(reply.body == replies[0].body);
    }
    EXPECT_EQ(ServiceFixture::countLines(counter / "runs"), 1);
    // Both instances took part.
    for (int instance = 0; instance < 2; ++instance)
        EXPECT_NE(service.log(instance).find("request map=millbrook"), std::string::npos) << instance;
}
