// The recent-file list: the order, the oldest falling off, a path listed in
// other letter case, files deleted since, the menu's captions.

#include <gtest/gtest.h>

#include "app/RecentFiles.h"
#include "app/Texts.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <filesystem>

namespace {

using app::MemorySettingsStore;
using app::RecentFiles;

// Checks the recent-file list over an in-memory settings store and real files in a temporary
// folder, because entries whose file is gone are dropped. A test makes its files, changes the list
// by adding paths or by editing the store and refreshing, then compares the two sides of the
// result: the four stored entries and the numbered menu captions. The store is declared before the
// list that is built over it, and each test gets a fresh pair.
class Recent : public ::testing::Test {
protected:
    testsupport::TempDir dir{"recent"};
    MemorySettingsStore settings;
    RecentFiles recent{settings};

    std::string file(const std::string& name)
    {
        const std::string path = dir / name;
        testsupport::writeFile(path, "[PLX_MAPTYPE]\r\n");
        return path;
    }
    // Returns the four slots newest first; an unused slot reads as an empty string, so the
    // expected lists have four elements even when fewer files are known.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < 4; ++i)
            entries.push_back(settings.value("FileList", "File" + std::to_string(i + 1)));
        return entries;
    }
};

TEST_F(Recent, AFifthFileDropsTheOldest)
{
    const std::string a = file("a.mdf"), b = file("b.mdf"), c = file("c.mdf"), d = file("d.mdf"),
                      e = file("e.mdf");
    for (const std::string& path : {a, b, c, d}) recent.add(path);
    EXPECT_EQ(stored(), (std::vector<std::string>{d, c, b, a}));
    recent.add(e);
    EXPECT_EQ(stored(), (std::vector<std::string>{e, d, c, b}));
    EXPECT_EQ(recent.caption(0), "&1 " + e);
    EXPECT_EQ(recent.caption(3), "&4 " + b);
    EXPECT_TRUE(recent.separatorVisible());
}

TEST_F(Recent, APathListedInOtherLetterCaseMovesToTheTopOnce)
{
    const std::string a = file("a.mdf"), b = file("b.mdf"), roads = file("roads.mdf");
    // The same file under another spelling of its name.
    std::filesystem::create_symlink(roads, dir / "ROADS.MDF");
    // The list holds b, a, roads at this point. Adding the other spelling takes the old entry out
    // and puts the new one in front, which leaves three entries and an empty fourth slot.
    const std::string shouted = dir / "ROADS.MDF";
    for (const std::string& path : {roads, a, b}) recent.add(path);
    recent.add(shouted);
    EXPECT_EQ(stored(), (std::vector<std::string>{shouted, b, a, ""}));
    EXPECT_EQ(recent.caption(2), "&3 " + a);
    EXPECT_EQ(recent.caption(3), "");
    // Adding the top entry again changes nothing.
    recent.add(shouted);
    EXPECT_EQ(stored(), (std::vector<std::string>{shouted, b, a, ""}));
}

TEST_F(Recent, AFileDeletedSinceDropsOutForGood)
{
    const std::string a = file("a.mdf"), b = file("b.mdf"), c = file("c.mdf");
    for (const std::string& path : {a, b, c}) recent.add(path);
    // b is in the middle slot, so its removal also shows whether the entry after it moves up.
    std::filesystem::remove(b);
    recent.refresh();
    EXPECT_EQ(recent.caption(0), "&1 " + c);
    EXPECT_EQ(recent.caption(1), "&2 " + a) << "the gap closes";
    EXPECT_EQ(recent.caption(2), "");
    EXPECT_EQ(stored(), (std::vector<std::string>{c, a, "", ""})) << "stored without it";
    // Recreated, it does not come back.
    testsupport::writeFile(b, "");
    recent.refresh();
    EXPECT_EQ(stored(), (std::vector<std::string>{c, a, "", ""}));
}

TEST_F(Recent, StoredEntriesAreTrimmedAndEmptyOnesHideTheSeparator)
{
    const std::string a = file("a.mdf");
    // A blank first slot and a padded third one: refresh() has to skip the one and trim the other
    // for a to become entry 1.
    settings.setValue("FileList", "File1", "");
    settings.setValue("FileList", "File3", "  " + a + " ");
    recent.refresh();
    EXPECT_EQ(recent.caption(0), "&1 " + a);
    EXPECT_TRUE(recent.separatorVisible());
    std::filesystem::remove(a);
    recent.refresh();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(recent.caption(i), "");
    EXPECT_FALSE(recent.separatorVisible());
}

} // namespace
