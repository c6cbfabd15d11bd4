// Paths from files and people: backslashes, network shares, folders.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "common/Paths.h"
#include "common/SplitList.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace common {
namespace {

// Runs the path queries against a small tree of real files in a temporary folder, and the text
// functions against fixed inputs and results. The file tests first create files and folders, then
// ask for them with forward slashes, backslashes and a mixture of both, so the same entry has to
// be found through either spelling. The DirectoryOf and SplitList tests need no files, as they
// compare only text, empty input included.
TEST(Paths, FileExistsTakesReadableRegularFilesInEitherSeparator)
{
    testsupport::TempDir dir("paths");
    testsupport::writeFile(dir / "seed.dgn", "x");
    std::filesystem::create_directory(dir.path() / "rules");
    testsupport::writeFile(dir / "rules/feature.dta", "x");
    const std::string back = NativePath(dir.str());

    EXPECT_TRUE(FileExists(dir / "seed.dgn"));
    EXPECT_TRUE(FileExists(dir.str() + "\\rules\\feature.dta"));
    EXPECT_FALSE(FileExists(dir / "rules")) << "folders do not count";
    EXPECT_FALSE(FileExists(dir / "missing.dgn"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("\\\\server\\share\\seed.dgn")) << "network shares cannot be opened here";
    EXPECT_FALSE(FileExists("\\\\server"));
    EXPECT_FALSE(FileExists("/dev/null")) << "devices are not files";

    if (::geteuid() != 0) { // root reads everything
        ::chmod((dir / "seed.dgn").c_str(), 0);
        // With mode 0 the file still exists and is still a regular file, so a check of its type
        // alone would give true here.
        EXPECT_FALSE(FileExists(dir / "seed.dgn")) << "a file that cannot be opened for reading";
        ::chmod((dir / "seed.dgn").c_str(), 0644);
    }
}

TEST(Paths, PathExistsTakesFilesAndFolders)
{
    testsupport::TempDir dir("paths");
    testsupport::writeFile(dir / "a.mdf", "x");
    EXPECT_TRUE(PathExists(dir / "a.mdf"));
    EXPECT_TRUE(PathExists(dir.str()));
    // A backslash is an ordinary character in a Linux file name, so without conversion this would
    // look for another name.
    EXPECT_TRUE(PathExists(dir.str() + "\\"));
    EXPECT_FALSE(PathExists(dir / "b.mdf"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(PathExists("\\\\server\\share"));
}

TEST(Paths, DirectoryOfIsTheTextBeforeTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory;
    };
    // The last separator of either kind decides: "c:\\maps/roads.mdf" is cut at the slash. A
    // separator at position 0 leaves empty text, not the root.
    for (const Case& c : {Case{"c:\\data\\seed\\seed.dgn", "c:\\data\\seed"},
                          Case{"samples/project/seed.dgn", "samples/project"},
                          Case{"c:\\maps/roads.mdf", "c:\\maps"}, Case{"seed.dgn", ""},
                          Case{"\\seed.dgn", ""}, Case{"/seed.dgn", ""}, Case{"", ""}, Case{"a\\", "a"}})
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

TEST(SplitList, PiecesBetweenSeparators)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitList("VIEW1,VIEW2", ','), (V{"VIEW1", "VIEW2"}));
    EXPECT_EQ(SplitList("VIEW1 , VIEW2", ','), (V{"VIEW1 ", " VIEW2"})) << "blanks are kept";
    EXPECT_EQ(SplitList("one", ','), (V{"one"}));
    // Each separator adds one piece, so no separator gives one piece even for empty text, and
    // ",a," gives three.
    EXPECT_EQ(SplitList("", ','), (V{""}));
    EXPECT_EQ(SplitList(",a,", ','), (V{"", "a", ""}));
    EXPECT_EQ(SplitList("c:\\a;d:\\b;", ';'), (V{"c:\\a", "d:\\b", ""}));
}

} // namespace
} // namespace common
