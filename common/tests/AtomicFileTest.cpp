// Files written whole or not at all: the target keeps its previous bytes
// until the commit, a failed write leaves it untouched, and no temporary file
// is left behind either way.
#include "common/AtomicFile.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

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

TEST(AtomicFile, DiscardOrDestructionLeavesThePreviousFile)
{
    TempDir folder;
    const std::string target = folder.write("doc.mdf", "kept");
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        std::fputs("lost", file.Stream());
    }
    ExpectOnlyTarget(folder, target, "kept");
}

TEST(AtomicFile, AFailedWriteIsReportedAndLeavesTheTargetAlone)
{
    TempDir folder;
    const std::string target = folder.write("big.bin", "previous");
    // A file-size limit makes the write fail as a full disk would.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool written = WriteFileAtomically(target, std::string(100000, 'x'), Durability::Sync, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(target), std::string::npos) << error;
    ExpectOnlyTarget(folder, target, "previous");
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

// A device or a FIFO is written in place, never renamed over (as root,
// renaming over /dev/full would put a regular file in its place), and its
// errors are still reported; a folder cannot be a target.
TEST(AtomicFile, TargetsThatAreNotRegularFilesAreWrittenInPlace)
{
    std::string error;
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "picture", Durability::Sync, &error)) << error;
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
