// The cache key: it names every file the generator reads for the map, and
// changes when any of them changes.
#include "service/CacheKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace service;
using testsupport::TempDir;

namespace {

// Checks that a cache key changes whenever something its picture depends on changes, and that the
// list of files behind it is complete. SetUp builds a private copy of the sample project with its
// own map file and marker folder, and loads the map once into map_. The tests then compute keys
// through key() or MakeCacheKey, change one thing on disk or in the arguments, and compare
// digests. As map_ is not loaded again, a new digest after a file change comes from looking at the
// files afresh.
class CacheKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::create_directories(dir_ / "site/samples");
        // The tests move file times on and rename one file over another, so they work on a copy
        // and leave the source tree as it was.
        fs::copy(testsupport::sourcePath("samples/project"), dir_ / "site/samples/project",
                 fs::copy_options::recursive);
        fs::create_directories(dir_ / "sessions");
        testsupport::writeFile(dir_ / "sessions/s1.mrk", "marks");
        testsupport::writeFile(dir_ / "millbrook.map", "[map]\n"
                                                       "directory=site\n"
                                                       "mdf=samples/project/millbrook.mdf\n"
                                                       "files=samples/project/filelist.txt\n"
                                                       "extent=10000000,20000000,10400000,20300000\n"
                                                       "markers=" +
                                                           (dir_ / "sessions") + "\n");
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // map_ that did not load.
        ASSERT_TRUE(MapCatalog::loadMap(dir_ / "millbrook.map", &map_, &error)) << error;
    }

    std::string site(const std::string& relative) const
    {
        return dir_ / ("site/samples/project/" + relative);
    }

    // The default session s1 is the one SetUp wrote a marker file for; s2 and s9 start without
    // one.
    CacheKey key(const std::string& session = "s1") const
    {
        return MakeCacheKey(map_, window_, session, {testsupport::buildPath("generator/driver/plenweb")});
    }

    // Moves a file's modification time on, as a save of the file would.
    static void touch(const std::string& path)
    {
        // Adding to the file's own time, not taking the clock's, makes each touch a sure change
        // even when several come close together.
        const auto time = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(path, time + std::chrono::seconds(7));
    }

    TempDir dir_{"cachekey"};
    MapConfig map_;
    Window window_{10050000, 20100000, 10250000, 20250000};
};

} // namespace

TEST_F(CacheKeyTest, NamesEveryFileTheGeneratorReads)
{
    const std::vector<std::string> files = DependencyFiles(map_, "s1");
    const std::vector<std::string> expected = {
        dir_ / "millbrook.map",    site("millbrook.mdf"),     site("filelist.txt"), site("dgn/roads.dgn"),
        site("dgn/parcels.dgn"),   site("dgn/utilities.dgn"), site("dgn/seed.dgn"), site("fonts/fontmap.txt"),
        site("fonts/symbols.rsc"), dir_ / "sessions/s1.mrk",
    };
    for (const std::string& file : expected)
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
    // With each expected file found, equal counts rule out extra names: ten here, and nine for the
    // empty session, which has no marker file.
    EXPECT_EQ(files.size(), expected.size());
    EXPECT_EQ(DependencyFiles(map_, "").size(), expected.size() - 1);
}

TEST_F(CacheKeyTest, ChangesWithEveryInput)
{
    const CacheKey before = key();
    EXPECT_EQ(before.digest.size(), kDigestLength);
    EXPECT_EQ(key().digest, before.digest); // the same inputs, the same key

    EXPECT_NE(key("").digest, before.digest);
    EXPECT_NE(key("s2").digest, before.digest);
    Window other = window_;
    other.xHigh += 1;
    // Both keys get an empty generator list, so the step of xHigh from 10250000 to 10250001 is the
    // only difference.
    EXPECT_NE(MakeCacheKey(map_, other, "s1", {}).digest, MakeCacheKey(map_, window_, "s1", {}).digest);

    // Touches add up, so each digest is compared with the one just before it. Compared with the
    // first, a file without effect would pass once an earlier one had changed the key.
    std::string last = before.digest;
    for (const std::string& file :
         {site("dgn/roads.dgn"), site("dgn/utilities.dgn"), site("millbrook.mdf"), site("filelist.txt"),
          site("dgn/seed.dgn"), site("fonts/symbols.rsc"), dir_ / "sessions/s1.mrk", dir_ / "millbrook.map",
          testsupport::buildPath("generator/driver/plenweb")}) {
        if (file == testsupport::buildPath("generator/driver/plenweb")) {
            // The build's own program is not ours to touch: a stand-in.
            testsupport::writeFile(dir_ / "generator", "v1");
            const CacheKey a = MakeCacheKey(map_, window_, "s1", {dir_ / "generator"});
            touch(dir_ / "generator");
            EXPECT_NE(MakeCacheKey(map_, window_, "s1", {dir_ / "generator"}).digest, a.digest);
            continue;
        }
        touch(file);
        const std::string now = key().digest;
        EXPECT_NE(now, last) << file;
        last = now;
    }
    // A design file replaced by another of the same time and size (a rename
    // over it) is a new inode.
    const std::string roads = site("dgn/roads.dgn");
    const auto time = std::filesystem::last_write_time(roads);
    std::filesystem::copy_file(roads, roads + ".new");
    // The copy gets a fresh time when it is written, so the old one is put back before the rename;
    // otherwise the time alone could explain the new digest.
    std::filesystem::last_write_time(roads + ".new", time);
    std::filesystem::rename(roads + ".new", roads);
    EXPECT_NE(key().digest, last);
    last = key().digest;

    // A session whose marker file appears.
    const std::string withoutMarkers = key("s9").digest;
    testsupport::writeFile(dir_ / "sessions/s9.mrk", "m");
    EXPECT_NE(key("s9").digest, withoutMarkers);
    // The markers of s9 leave the key of s1 alone, so one session's change does not cost another
    // its cached pictures.
    EXPECT_EQ(key().digest, last);
}

TEST_F(CacheKeyTest, EntryNamesAndTagsCarryTheFormat)
{
    const CacheKey k = key();
    EXPECT_EQ(k.entryName(MapFormat::Png), k.digest + ".png");
    // The tag is the entry name in double quotes; with the format inside it, the SVG and the PNG
    // of one key have different tags.
    EXPECT_EQ(k.entityTag(MapFormat::Svg), "\"" + k.digest + ".svg\"");
}
