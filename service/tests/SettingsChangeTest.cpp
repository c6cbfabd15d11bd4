// What the administrator changes in the hive drives the running service.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ServiceFixture.h"
#include "testsupport/Files.h"

using namespace servicetest;

namespace {

// Waits until the log holds text (the service reads the hive every second).
bool LogShows(const ServiceFixture& service, const std::string& text)
{
    for (int i = 0; i < 300; ++i) {
        if (service.log(0).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

} // namespace

TEST(SettingsChange, LoggingAndCacheFolderTakeEffectWithoutARestart)
{
    ServiceSetup setup;
    setup.loggingLevel = 3;
    ServiceFixture service(setup);
    const std::string& target = kDetailTarget;
    ASSERT_EQ(service.get(target).status, 200);
    EXPECT_EQ(Count(service.log(0), "request map=millbrook"), 1);
    EXPECT_EQ(Count(service.log(0), "generator: "), 0);

    // Logging 0: once the service has read it (a request leaves no line), not
    // a line more.
    service.setSetting("Logging", "0");
    bool silent = false;
    for (int i = 0; i < 150 && !silent; ++i) {
        const std::string before = service.log(0);
        ASSERT_EQ(service.get(target).status, 200);
        silent = service.log(0) == before;
        if (!silent) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(silent) << service.log(0);
    const std::string quiet = service.log(0);
    ASSERT_EQ(service.get(target).status, 200);
    EXPECT_EQ(service.log(0), quiet);

    // Logging 4: the request lines and the generator's command.
    service.setSetting("Logging", "4");
    ASSERT_TRUE(
        LogShows(service, "settings: cache " + service.cacheFolder() + ", cleanup (not set), logging 4"))
        << service.log(0);
    const int requestLines = Count(service.log(0), "request map=millbrook");
    ASSERT_EQ(service.get(target + "&session=s1").status, 200);
    EXPECT_EQ(Count(service.log(0), "request map=millbrook"), requestLines + 1);
    EXPECT_NE(service.log(0).find("generator: " + testsupport::buildPath("generator/driver/plenweb")),
              std::string::npos);

    // Another cache folder: the pictures go there (a miss, as nothing is in it yet).
    // A short name: plenweb's output paths below it have 119 characters at most.
    const std::string other = service.dir() / "cache2";
    std::filesystem::create_directories(other);
    service.setSetting("cache", other);
    ASSERT_TRUE(LogShows(service, "settings: cache " + other)) << service.log(0);
    ASSERT_EQ(service.get(target).status, 200) << service.log(0);
    EXPECT_NE(service.log(0).rfind("cache=miss"), std::string::npos);
    std::size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(other + "/millbrook"))
        pictures += entry.path().extension() == ".cgm";
    EXPECT_EQ(pictures, 1u);

    // A cache folder whose path leaves plenweb's output name no room (it
    // takes 119 characters): refused with the reason in the log, nothing run.
    const std::string deep = service.dir() / std::string(90, 'd');
    std::filesystem::create_directories(deep);
    service.setSetting("cache", deep);
    ASSERT_TRUE(LogShows(service, "settings: cache " + deep)) << service.log(0);
    EXPECT_EQ(service.get(target + "&session=s1").status, 503);
    EXPECT_NE(service.log(0).find("error: the cache folder's path is too long"), std::string::npos);

    // No cache folder: the service says so rather than serving without one.
    service.setSetting("cache", "");
    ASSERT_TRUE(LogShows(service, "settings: cache (not set)")) << service.log(0);
    const HttpReply reply = service.get(target);
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body, "503 Service Unavailable: map cache not configured\n");
}
