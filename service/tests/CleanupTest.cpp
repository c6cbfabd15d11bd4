// The cache cleanup and the key lock.
#include "service/PictureCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace service;
using testsupport::fileExists;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Exercises the picture cache on real files in temporary folders: what CleanCache removes and
// counts, whether a key's lock keeps out other threads while the cleanup deletes lock files, and
// how entries are stored and read back. The file system is the only state the cache and the
// cleanup share here, so the tests steer them through names, modification times and locks. The two
// made-up digests have the full length, since a shorter name is not taken for a cache file.
const std::string kDigest(kDigestLength, 'a');
const std::string kOther(kDigestLength, 'b');

void Age(const std::string& path, std::chrono::minutes age)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

// Only the digest is filled in; the paths checked below are built from it, the map name and the
// format.
CacheKey KeyOf(const std::string& digest)
{
    CacheKey key;
    key.digest = digest;
    return key;
}

} // namespace

TEST(CacheCleanup, RemovesOnlyOurOldFiles)
{
    TempDir cache("cleanup");
    const std::string map = cache / "millbrook";
    std::filesystem::create_directories(map + "/work");
    struct File {
        std::string path;
        int ageMinutes;
        bool removed;
    };
    // Against the limit of 60 minutes used below, 120 is old and 5 is young. The old rows marked
    // false fail on name or place, such as a digest one character short.
    const std::vector<File> files = {
        {map + "/" + kDigest + ".cgm", 120, true},
        {map + "/" + kDigest + ".png", 120, true},
        {map + "/" + kDigest + ".lock", 120, true},
        {map + "/" + kOther + ".svg", 5, false},           // young
        {map + "/." + kDigest + ".pdf.Ab12Cd", 120, true}, // a write that was killed
        {map + "/work/" + kDigest + ".cgm", 120, true},
        {map + "/notes.txt", 120, false}, // not ours
        {map + "/" + kDigest + ".exe", 120, false},
        {map + "/" + std::string(kDigestLength - 1, 'a') + ".cgm", 120, false},
        {cache / "PLXAdmin.Txt", 120, false},
        {cache / (kDigest + ".cgm"), 120, false}, // not in a map's folder
    };
    for (const File& file : files) {
        writeFile(file.path, "x");
        // Ageing has to follow the write, which sets the time to now.
        Age(file.path, std::chrono::minutes(file.ageMinutes));
    }
    std::filesystem::create_directories(cache / "other/" + kDigest + ".cgm"); // a folder of our name
    // A lock someone holds stays, however old.
    const std::string held = map + "/" + kOther + ".lock";
    writeFile(held, "");
    Age(held, std::chrono::minutes(120));
    const int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
    // flock belongs to the open file description, so this lock conflicts with one tried through
    // another open of the file, even within the same process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    const CleanupResult result = CleanCache(cache.str(), std::chrono::minutes(60));
    ::close(fd);
    for (const File& file : files) EXPECT_EQ(!fileExists(file.path), file.removed) << file.path;
    EXPECT_TRUE(fileExists(held));
    EXPECT_TRUE(std::filesystem::is_directory(cache / "other/" + kDigest + ".cgm"));
    // Five rows are marked removed. The two kept are the young SVG and the held lock; files that
    // are not the cache's appear in no count.
    EXPECT_EQ(result.removed, 5);
    EXPECT_EQ(result.kept, 2);
    EXPECT_EQ(result.failed, 0);
}

TEST(CacheCleanup, AMissingCacheFolderIsNothingToDo)
{
    TempDir cache("cleanup");
    const CleanupResult result = CleanCache(cache / "missing", std::chrono::minutes(1));
    // A folder that is not there counts as empty, not as a failure.
    EXPECT_EQ(result.removed + result.kept + result.failed, 0);
}

// Six threads take the same key's lock 40 times each while the cleanup runs without pause. Its age
// limit of -3600 seconds puts the cut-off an hour ahead, so even a lock file made just now is old.
// The danger is a file removed between opening and locking: another thread could then lock a new
// file of the same name, and both would hold "the" lock.
TEST(KeyLock, OneHolderAtATimeEvenWhenTheCleanupRemovesTheLockFile)
{
    TempDir folder("lock");
    const PictureCache cache(folder.str());
    ASSERT_TRUE(cache.prepare("m", nullptr));
    const CacheKey key = KeyOf(kDigest);

    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&] {
            for (int round = 0; round < 40; ++round) {
                std::string error;
                const PictureCache::KeyLock lock = cache.lock("m", key, &error);
                ASSERT_TRUE(lock.held()) << error;
                // The count goes up once the lock is held and down before it goes out of scope at
                // the end of the round, so a value above one means two holders at once.
                const int now = ++inside;
                most = std::max(most.load(), now);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --inside;
            }
        });
    // The cleanup, over and over, with every file counted old.
    std::thread cleaner([&] {
        while (!stop) CleanCache(folder.str(), std::chrono::seconds(-3600));
    });
    // The workers are joined before stop is set, so that the cleanup keeps running through all
    // their rounds.
    for (std::thread& thread : threads) thread.join();
    stop = true;
    cleaner.join();
    EXPECT_EQ(most.load(), 1);
}

TEST(PictureCache, EntriesAppearWhole)
{
    TempDir folder("entries");
    const PictureCache cache(folder.str());
    const CacheKey key = KeyOf(kDigest);
    std::string error;
    // Nothing has been prepared yet: a missing folder reads as a missing entry.
    EXPECT_FALSE(cache.read("m", key, MapFormat::Png));
    ASSERT_TRUE(cache.prepare("m", &error)) << error;
    ASSERT_TRUE(cache.store("m", key, MapFormat::Png, "picture", &error)) << error;
    EXPECT_EQ(cache.read("m", key, MapFormat::Png).value_or(""), "picture");
    EXPECT_EQ(cache.entryPath("m", key, MapFormat::Png), folder / "m/" + kDigest + ".png");
    EXPECT_EQ(cache.workPath("m", key), folder / "m/work/" + kDigest + ".cgm");
    // Formats are separate entries: storing the PNG does not make the CGM of the same key present.
    EXPECT_FALSE(cache.read("m", key, MapFormat::Cgm));
    // A cache folder that cannot be made says why.
    const PictureCache broken(folder / "m/" + kDigest + ".png");
    // The root of this cache is the PNG stored above, a regular file, so no folder can be made
    // below it.
    EXPECT_FALSE(broken.prepare("m", &error));
    EXPECT_FALSE(error.empty());
}
