// Input files are regular files: anything that would block a reader or
// never end is refused at once, as a file that cannot be opened.
#include "common/FileHandle.h"
#include "common/IniFile.h"
#include "common/Paths.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace common;
using testsupport::TempDir;

TEST(OpenInputFile, OnlyRegularFilesAreOpened)
{
    TempDir folder;
    const std::string file = folder / "map.mdf";
    testsupport::writeFile(file, "[MAP]\nDESCRIPTION=x\n");
    FileHandle in = OpenInputFile(file, "r");
    ASSERT_TRUE(in);
    char line[32];
    // fgets stops after the first line end and keeps it, hence the "\n" in the expected text.
    ASSERT_NE(std::fgets(line, sizeof line, in.get()), nullptr);
    EXPECT_STREQ(line, "[MAP]\n");

    const std::string fifo = folder / "fifo";
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {fifo, std::string("/dev/zero"), std::string("/dev/urandom"), folder.str()}) {
        SCOPED_TRACE(path);
        // Cleared so that the EINVAL expected below must come from this call and not from an
        // earlier pass.
        errno = 0;
        EXPECT_FALSE(OpenInputFile(path));
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_FALSE(OpenInputFile(folder / "missing"));
    // A missing file keeps the system's own error, which tells it apart from one refused for its
    // kind.
    EXPECT_EQ(errno, ENOENT);

    // The INI reader takes its files this way too.
    EXPECT_TRUE(IniFile::Load(file));
    EXPECT_FALSE(IniFile::Load("/dev/zero"));
    EXPECT_FALSE(IniFile::Load(fifo));
}

TEST(NameSameFile, OneFileUnderTwoNames)
{
    TempDir folder;
    const std::string file = folder / "a.dgn";
    testsupport::writeFile(file, "x");
    std::filesystem::create_symlink(file, folder / "link.dgn");
    std::filesystem::create_hard_link(file, folder / "hard.dgn");
    // The folder has to exist for "sub/../a.dgn" to open, because the system looks up every
    // component before it applies "..".
    std::filesystem::create_directory(folder / "sub");
    EXPECT_TRUE(NameSameFile(file, folder / "link.dgn"));
    EXPECT_TRUE(NameSameFile(file, folder / "hard.dgn"));
    EXPECT_TRUE(NameSameFile(file, folder / "sub/../a.dgn"));
    // With no file to compare, the match has to come from the paths: both come down to new.cgm in
    // the same folder.
    EXPECT_TRUE(NameSameFile(folder / "new.cgm", folder / "sub/../new.cgm")); // neither exists yet
    EXPECT_FALSE(NameSameFile(file, folder / "b.dgn"));
    EXPECT_FALSE(NameSameFile(file, ""));
}
