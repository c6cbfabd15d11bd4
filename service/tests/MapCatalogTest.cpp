// The map configurations: what loads, what is refused and why.
#include "service/MapCatalog.h"

#include <gtest/gtest.h>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace service;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(MapCatalog, LoadsEveryUsableMapAndSaysWhatIsWrongWithTheOthers)
{
    TempDir folder("catalog");
    writeFile(folder / "town.map", "[map]\n"
                                   "directory=site\n"
                                   "mdf=town.mdf\n"
                                   "files=/abs/files.lst\n"
                                   "extent=0,0,1000,500\n"
                                   "maxsize=800\n"
                                   "markers=sessions\n"
                                   "site=maps.example.org\n"
                                   "brand=\"(c) Town\"\n"
                                   "maxage=60\n");
    writeFile(folder / "nomdf.map", "[map]\nfiles=f\nextent=0,0,1,1\n");
    // NaN makes every ordered comparison false, so a check such as "left is not less than right"
    // has to be phrased with care to refuse it.
    writeFile(folder / "nanextent.map", "[map]\nmdf=m\nfiles=f\nextent=nan,0,1,1\n");
    writeFile(folder / "reversed.map", "[map]\nmdf=m\nfiles=f\nextent=0,0,-1,1\n");
    writeFile(folder / "badsize.map", "[map]\nmdf=m\nfiles=f\nextent=0,0,1,1\nmaxsize=-4\n");
    // The content is valid here; only the space in the file's name makes the map unusable.
    writeFile(folder / "bad name.map", "[map]\nmdf=m\nfiles=f\nextent=0,0,1,1\n");
    writeFile(folder / "nosection.map", "mdf=m\n");
    writeFile(folder / "notes.txt", "[map]\nmdf=m\nfiles=f\nextent=0,0,1,1\n");

    std::vector<std::string> problems;
    const auto catalog = MapCatalog::load(folder.str(), &problems);
    // The map's name is its file name without .map, and none of the refused files may leave an
    // entry behind.
    EXPECT_EQ(catalog->names(), std::vector<std::string>{"town"});
    // Six .map files are refused, one problem each. notes.txt is passed over silently, although
    // its content would load, because its extension is not .map.
    EXPECT_EQ(problems.size(), 6u);
    for (const std::string& problem : problems)
        EXPECT_NE(problem.find(folder.str()), std::string::npos) << problem;

    const MapConfig* town = catalog->find("town");
    ASSERT_NE(town, nullptr);
    // The relative directory=site is taken from the catalog's folder, not from the process's
    // working directory.
    EXPECT_EQ(town->directory, folder / "site");
    EXPECT_EQ(town->mdf, "town.mdf");
    EXPECT_EQ(town->resolve(town->mdf), folder / "site/town.mdf");
    // An absolute path comes back unchanged, while the relative town.mdf above is joined to the
    // map's directory.
    EXPECT_EQ(town->resolve(town->fileList), "/abs/files.lst");
    // The marker path is built from the map's directory, the markers folder, the session and .mrk:
    // site, sessions, s1.mrk.
    EXPECT_EQ(town->markerFile("s1"), folder / "site/sessions/s1.mrk");
    EXPECT_EQ(town->extent, (Window{0, 0, 1000, 500}));
    EXPECT_EQ(town->maxSize, 800);
    EXPECT_EQ(town->site, "maps.example.org");
    EXPECT_EQ(town->brand, "(c) Town");
    EXPECT_EQ(town->maxAgeSeconds, 60);
    EXPECT_EQ(catalog->find("nomdf"), nullptr);
    EXPECT_EQ(catalog->find("notes"), nullptr);
}

TEST(MapCatalog, AMissingFolderIsAnEmptyCatalogWithAProblem)
{
    TempDir folder("catalog");
    std::vector<std::string> problems;
    // A missing folder must not give a null catalog: the result is used at once, and the cause is
    // reported only through the problems list.
    const auto catalog = MapCatalog::load(folder / "missing", &problems);
    EXPECT_TRUE(catalog->names().empty());
    EXPECT_EQ(problems.size(), 1u);
}
