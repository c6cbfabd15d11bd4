// Files written whole or not at all: the target keeps its previous bytes
// until the commit, a failed write leaves it untouched, and no temporary file
// is left behind either way.
#include "common/AtomicFile.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace common;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

std::size_t EntriesIn(const TempDir& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++count;
    return count;
}

// The target holds the bytes and is all the folder holds: no temporary file
// was left behind.
void ExpectOnlyTarget(const TempDir& folder, const std::string& target, const std::string& bytes)
{
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(EntriesIn(folder), 1u);
}

// Runs `work` under a file-size limit of 4096 bytes, which makes a write fail
// as a full disk would (SIGXFSZ ignored: the write returns EFBIG).
void UnderAFileSizeLimit(const std::function<void()>& work)
{
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    work();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}

// Waits (a few seconds at most) until the pages prepared ahead of the
// writes show as a temporary file larger than what was written. False when
// they never do; that is expected only of a file system short of room.
bool PreparedTailAppears(const AtomicFile& file)
{
    for (int look = 0; look < 5000; ++look) {
        struct stat st {};
        if (::fstat(file.Descriptor(), &st) == 0 && st.st_size > ::lseek(file.Descriptor(), 0, SEEK_CUR))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Whether the file system of `folder` has ample room (the preparation keeps
// a margin of free space and stays off without it).
bool AmpleRoomIn(const TempDir& folder)
{
    struct statvfs fs {};
    if (::statvfs(folder.str().c_str(), &fs) != 0) return false;
    const double available = double(fs.f_bavail) * fs.f_frsize;
    return available > 4e9 && available > 0.2 * double(fs.f_blocks) * fs.f_frsize;
}

} // namespace

TEST(AtomicFile, TheTargetChangesOnlyAtTheCommit)
{
    TempDir folder;
    const std::string target = folder.write("map.cgm", "old");
    AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    EXPECT_EQ(file.TempPath().rfind(folder / ".map.cgm.", 0), 0u);
    std::fputs("new picture", file.Stream());
    std::fflush(file.Stream());
    EXPECT_EQ(readFile(target), "old");
    ASSERT_TRUE(file.Commit());
    ExpectOnlyTarget(folder, target, "new picture");
}

// With or without pages prepared ahead of the writes.
TEST(AtomicFile, DiscardOrDestructionLeavesThePreviousFile)
{
    for (const bool prepared : {false, true}) {
        for (const bool discarded : {false, true}) {
            SCOPED_TRACE(std::string(prepared ? "prepared, " : "") + (discarded ? "discarded" : "destroyed"));
            TempDir folder;
            const std::string target = folder.write("doc.mdf", "kept");
            {
                AtomicFile file;
                ASSERT_TRUE(file.Open(target));
                if (prepared) {
                    ASSERT_TRUE(file.PrepareAhead());
                    PreparedTailAppears(file);
                }
                std::fputs("lost", file.Stream());
                if (discarded) file.Discard();
            }
            ExpectOnlyTarget(folder, target, "kept");
        }
    }
}

// The file holds what was written and nothing of the pages prepared past it,
// whatever its size: none, a few bytes, or many writes of a size that is not
// a multiple of the page (as the CGM writer makes them).
TEST(AtomicFile, PreparedPagesLeaveExactlyTheWrittenBytes)
{
    TempDir folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{40'000'003}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
        const std::string target = folder.write("map.cgm", "previous picture");
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        std::setvbuf(file.Stream(), nullptr, _IONBF, 0);
        ASSERT_TRUE(file.PrepareAhead());
        const bool tail = PreparedTailAppears(file);
        if (AmpleRoomIn(folder)) {
            EXPECT_TRUE(tail);
        }
        for (std::size_t at = 0; at < size; at += 8191) {
            const std::size_t n = std::min<std::size_t>(8191, size - at);
            ASSERT_EQ(std::fwrite(bytes.data() + at, 1, n, file.Stream()), n);
        }
        std::string error;
        ASSERT_TRUE(file.Commit(Durability::Rename, &error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(static_cast<std::size_t>(st.st_size), size);
        EXPECT_TRUE(readFile(target) == bytes);
        EXPECT_EQ(EntriesIn(folder), 1u);
    }
}

// Also when pages were asked to be prepared ahead: under a file-size limit
// they are not (an allocation would fail, or raise SIGXFSZ), and the writes
// fail exactly as they would without.
TEST(AtomicFile, AFailedWriteIsReportedAndLeavesTheTargetAlone)
{
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        TempDir folder;
        const std::string target = folder.write("big.bin", "previous");
        bool written = true;
        std::string error;
        UnderAFileSizeLimit([&] {
            if (!prepared) {
                written = WriteFileAtomically(target, std::string(100000, 'x'), Durability::Sync, &error);
                return;
            }
            AtomicFile file;
            ASSERT_TRUE(file.Open(target));
            EXPECT_FALSE(file.PrepareAhead());
            const std::string bytes(100000, 'x');
            std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
            written = file.Commit(Durability::Sync, &error);
        });
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(target), std::string::npos) << error;
        ExpectOnlyTarget(folder, target, "previous");
    }
}

TEST(AtomicFile, KeepsTheTargetsPermissionsAndRefusesAMissingFolder)
{
    TempDir folder;
    const std::string target = folder.write("report.txt", "x");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(target, "y"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder / "missing/file.txt", "z", Durability::Rename, &error));
    EXPECT_NE(error.find("missing/file.txt"), std::string::npos);
}

// The new file takes the target's place whatever was there: the same
// file (its inode) gets the name, with the mode the target had or else the
// one a new file gets; a reader who had the old file open keeps reading it;
// a link is replaced, not followed; no temporary name is left.
TEST(AtomicFile, TheCommitPutsTheNewFileInThePlaceOfWhatWasThere)
{
    const mode_t mask = ::umask(022);
    enum class Before { Nothing, File, LinkToAFile };
    struct Case {
        const char* name;
        Before before;
        mode_t mode;
    };
    const Case cases[] = {
        {"onto a missing file", Before::Nothing, 0644},
        {"over a file", Before::File, 0640},
        {"over a link to a file", Before::LinkToAFile, 0640},
    };
    for (const Case& c : cases) {
        // The file replaced removed at the commit, or by a thread it leaves.
        for (const bool removalOnAThread : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (removalOnAThread ? ", removal on a thread" : ""));
            TempDir folder;
            const std::string target = folder / "map.cgm";
            const std::string linked = folder / "linked.cgm";
            std::FILE* reader = nullptr;
            if (c.before == Before::File) {
                folder.write("map.cgm", "old");
                ::chmod(target.c_str(), c.mode);
                reader = std::fopen(target.c_str(), "rb");
            }
            if (c.before == Before::LinkToAFile) {
                folder.write("linked.cgm", "linked");
                ::chmod(linked.c_str(), c.mode);
                ASSERT_EQ(::symlink("linked.cgm", target.c_str()), 0);
            }
            AtomicFile file;
            ASSERT_TRUE(file.Open(target));
            std::fputs("new picture", file.Stream());
            struct stat written {};
            ASSERT_EQ(::fstat(file.Descriptor(), &written), 0);
            std::string error;
            std::jthread removal;
            ASSERT_TRUE(removalOnAThread ? file.Commit(Durability::Rename, &error, &removal)
                                         : file.Commit(Durability::Rename, &error))
                << error;
            // Only a file exchanged for the new one is left to a thread.
            EXPECT_EQ(removal.joinable(), removalOnAThread && c.before == Before::File);
            if (removal.joinable()) removal.join();

            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_ino, written.st_ino);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_EQ(readFile(target), "new picture");
            if (reader) {
                char bytes[8] = {};
                EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, reader), 3u);
                EXPECT_STREQ(bytes, "old");
                std::fclose(reader);
            }
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                names.push_back(entry.path().filename());
            std::sort(names.begin(), names.end());
            if (c.before == Before::LinkToAFile) {
                EXPECT_EQ(names, (std::vector<std::string>{"linked.cgm", "map.cgm"}));
                EXPECT_EQ(readFile(linked), "linked");
            } else {
                EXPECT_EQ(names, std::vector<std::string>{"map.cgm"});
            }
        }
    }
    ::umask(mask);
}

// A commit that cannot put the file in place (a folder took the target's
// name meanwhile) fails, leaves the folder where it was and no temporary
// file.
TEST(AtomicFile, ACommitOntoAFolderFailsAndLeavesIt)
{
    TempDir folder;
    const std::string target = folder / "map.cgm";
    AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    std::fputs("new picture", file.Stream());
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    folder.write("map.cgm/inside", "kept");
    std::string error;
    EXPECT_FALSE(file.Commit(Durability::Rename, &error));
    EXPECT_EQ(error, "cannot replace " + target + ": Is a directory");
    EXPECT_EQ(readFile(target + "/inside"), "kept");
    EXPECT_EQ(EntriesIn(folder), 1u);
}

// A device or a FIFO is written in place, never renamed over (as root,
// renaming over /dev/full would put a regular file in its place), with no
// pages prepared ahead, and its errors are still reported; a folder cannot
// be a target.
TEST(AtomicFile, TargetsThatAreNotRegularFilesAreWrittenInPlace)
{
    std::string error;
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "picture", Durability::Sync, &error)) << error;
    AtomicFile device;
    ASSERT_TRUE(device.Open("/dev/null"));
    EXPECT_FALSE(device.PrepareAhead());
    std::fputs("picture", device.Stream());
    EXPECT_TRUE(device.Commit(Durability::Rename, &error)) << error;
    EXPECT_FALSE(WriteFileAtomically("/dev/full", "picture", Durability::Rename, &error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    TempDir folder;
    EXPECT_FALSE(WriteFileAtomically(folder.str(), "picture", Durability::Rename, &error));
    EXPECT_EQ(error, "cannot write " + folder.str() + ": Is a directory");
    EXPECT_EQ(EntriesIn(folder), 0u);
}
