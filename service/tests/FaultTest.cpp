// Faults: a generator run past the time limit, an instance killed under load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServiceFixture.h"
#include "testsupport/Files.h"

using namespace servicetest;

namespace {

std::size_t FilesBelow(const std::string& folder)
{
    std::size_t count = 0;
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, code))
        if (entry.is_regular_file()) ++count;
    return count;
}

} // namespace

TEST(Faults, AGeneratorPastTheTimeLimitIsKilledAndNothingIsCached)
{
    testsupport::TempDir scripts("hang");
    const std::string hang = scripts / "hanging-plenweb";
    // Writes part of a picture, then hangs: killed, it must leave nothing.
    testsupport::writeFile(hang, "#!/bin/sh\n"
                                 "echo $$ >> '" +
                                     (scripts / "pids") +
                                     "'\n"
                                     "while [ $# -gt 1 ]; do shift; done\n"
                                     "printf 'BEGIN' > \"$1\"\n"
                                     "exec sleep 30\n");
    std::filesystem::permissions(hang, std::filesystem::perms::owner_all);
    ServiceSetup setup;
    setup.generator = hang;
    setup.timeLimitSeconds = 1;
    ServiceFixture service(setup);

    const std::string& target = kDetailTarget;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto started = std::chrono::steady_clock::now();
        const HttpReply reply = service.get(target);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(reply.status, 503) << reply.body;
        EXPECT_EQ(reply.body, "503 Service Unavailable: map generation took too long\n");
        EXPECT_EQ(reply.header("cache-control"), "no-store");
        EXPECT_LT(seconds, 8.0);
        // Only the lock file is left: no picture, no work file.
        EXPECT_EQ(FilesBelow(service.cacheFolder()), 1u) << attempt;
    }
    EXPECT_NE(service.log(0).find("generator killed after 1000 ms"), std::string::npos);
    const std::vector<std::string> pids = testsupport::readLines(scripts / "pids");
    ASSERT_EQ(pids.size(), 2u); // the second request ran again: nothing was cached
    for (const std::string& pid : pids)
        EXPECT_TRUE(WaitUntilGone(std::stoi(pid), std::chrono::seconds(3))) << pid;
}

TEST(Faults, AKilledInstanceLosesNoRequest)
{
    ServiceSetup setup;
    setup.instances = 2;
    setup.loggingLevel = 1;
    ServiceFixture service(setup);

    // Eight clients, each asking for windows no one asked for before, so
    // every request runs the generator. Bounded in count (the kill comes
    // after a quarter of them, whatever the machine's speed) and, as a
    // safety, in time.
    constexpr int kClients = 8;
    constexpr int kPerClient = 60;
    constexpr int kKillAfter = kClients * kPerClient / 4;
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::vector<std::string> failures(kClients);
    std::vector<std::thread> clients;
    // The count ends the run; the time limit only keeps a broken service
    // from holding the suite, and is wide for a machine busy with builds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            for (int i = 0; i < kPerClient && std::chrono::steady_clock::now() < deadline; ++i) {
                const long x = 10050000 + (c * kPerClient + i) * 10;
                const std::string target = "/maps/millbrook.cgm?bbox=" + std::to_string(x) + ",20100000," +
                                           std::to_string(x + 200000) + ",20250000";
                const HttpReply reply = service.get(target);
                if (reply.status != 200 || !reply.complete || reply.body.size() < 1000) {
                    ++failed;
                    failures[c] = target + " -> " + std::to_string(reply.status) + " " + reply.body;
                }
                ++done;
            }
        });
    while (done < kKillAfter && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int beforeKill = done;
    service.killInstance(0);
    for (std::thread& client : clients) client.join();

    EXPECT_GE(beforeKill, kKillAfter);
    EXPECT_LT(beforeKill, kClients * kPerClient / 2) << "the kill came late";
    EXPECT_EQ(done.load(), kClients * kPerClient);
    EXPECT_EQ(failed.load(), 0);
    for (const std::string& failure : failures)
        if (!failure.empty()) ADD_FAILURE() << failure;
    // The surviving instance took over.
    EXPECT_NE(service.log(1).find("request map=millbrook"), std::string::npos);
}
