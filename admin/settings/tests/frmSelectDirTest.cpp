// The directory chooser's model: where a starting path puts its lists, the
// create question and its answers, drives that cannot be read, OK and Cancel.
#include "SettingsFixtures.h"

#include "settings/frmSelectDir.h"

#include "testsupport/ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace settingstest;
using common::Answer;
using settings::DirectoryEntry;
using settings::frmSelectDir;
using testsupport::ScriptedUi;
using testsupport::TempDir;

namespace {

// A drive of its own in a private folder, listed after "/".
struct Chooser {
    TempDir drive{"settings-drive"};
    std::string root = std::filesystem::canonical(drive.path()).string();
    FakeDrives drives;
    ScriptedUi ui;
    frmSelectDir chooser{ui, drives}; // the list is read again at each start

    Chooser() { drives.list = {"/", root}; }
};

} // namespace

TEST(frmSelectDirStart, AnEmptyPathStartsAtTheRootOfTheFirstDrive)
{
    Chooser c;
    c.chooser.setStartingPath(c.root);
    c.chooser.setStartingPath("");
    EXPECT_EQ(c.chooser.drive(), "/");
    EXPECT_EQ(c.chooser.directory(), "/");
    EXPECT_EQ(c.chooser.path(), "/");
    EXPECT_EQ(c.chooser.lastGoodDrive(), "/");
    EXPECT_TRUE(c.ui.boxes.empty());
    EXPECT_EQ(c.chooser.driveList(), (std::vector<std::string>{"/", c.root}));
}

TEST(frmSelectDirStart, AnExistingFolderIsShownOnItsDriveWithItsSubfolders)
{
    Chooser c;
    std::filesystem::create_directories(c.root + "/cache/maps");
    std::filesystem::create_directories(c.root + "/cache/Beta");
    std::filesystem::create_directories(c.root + "/cache/alpha");
    std::filesystem::create_directories(c.root + "/cache/.hidden");
    testsupport::writeFile(c.root + "/cache/file.txt", "not a folder");
    c.chooser.setStartingPath(c.root + "\\cache\\"); // a typed path may use '\'
    EXPECT_EQ(c.chooser.path(), c.root + "\\cache\\");
    EXPECT_EQ(c.chooser.directory(), c.root + "/cache");
    EXPECT_EQ(c.chooser.drive(), c.root);
    EXPECT_EQ(c.chooser.lastGoodDrive(), c.root);

    const std::vector<DirectoryEntry> entries = c.chooser.directoryEntries();
    // "/", then one entry per part of the path, then the subfolders.
    const std::string shown = c.root + "/cache";
    const auto depth = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '/'));
    ASSERT_EQ(entries.size(), depth + 1 + 3);
    EXPECT_EQ(entries.front(), (DirectoryEntry{"/", "/", 0, true}));
    EXPECT_EQ(entries[depth], (DirectoryEntry{c.root + "/cache", "cache", static_cast<int>(depth), true}));
    const int level = static_cast<int>(depth) + 1;
    EXPECT_EQ(entries[depth + 1], (DirectoryEntry{c.root + "/cache/alpha", "alpha", level, false}));
    EXPECT_EQ(entries[depth + 2], (DirectoryEntry{c.root + "/cache/Beta", "Beta", level, false}));
    EXPECT_EQ(entries[depth + 3], (DirectoryEntry{c.root + "/cache/maps", "maps", level, false}));

    c.chooser.ok();
    EXPECT_EQ(c.chooser.path(), c.root + "/cache");
}

TEST(frmSelectDirStart, AMissingFolderIsCreatedOnYesAndLeftAloneOnNo)
{
    Chooser c;
    c.chooser.setStartingPath("");
    const std::string wanted = c.root + "/newcache";

    c.ui.answers = {Answer::No};
    c.chooser.setStartingPath(wanted);
    ASSERT_EQ(c.ui.boxes.size(), 1u);
    EXPECT_EQ(c.ui.boxes[0].request.text, "Directory does not exist.  Shall I create it for you?");
    EXPECT_EQ(c.ui.boxes[0].request.title, "WARNING");
    EXPECT_EQ(c.ui.boxes[0].request.icon, common::MessageIcon::Warning);
    EXPECT_EQ(c.ui.boxes[0].request.buttons, common::MessageButtons::YesNo);
    EXPECT_FALSE(std::filesystem::exists(wanted));
    EXPECT_EQ(c.chooser.directory(), "/"); // nothing changes
    EXPECT_EQ(c.chooser.drive(), "/");
    EXPECT_EQ(c.chooser.path(), wanted);

    c.ui.answers = {Answer::Yes};
    c.chooser.setStartingPath(wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    EXPECT_EQ(c.chooser.directory(), wanted);
    EXPECT_EQ(c.chooser.drive(), c.root);
    EXPECT_EQ(c.chooser.lastGoodDrive(), c.root);
    EXPECT_EQ(c.ui.boxes.size(), 2u);

    // A folder whose parent is missing cannot be made; "/" is then the last good drive.
    c.ui.boxes.clear();
    c.ui.answers = {Answer::Yes};
    c.chooser.setStartingPath(c.root + "/no/such/parent");
    ASSERT_EQ(c.ui.texts().size(), 2u);
    EXPECT_EQ(c.ui.texts()[1], "Could not create directory.");
    EXPECT_EQ(c.ui.boxes[1].request.title, "ERROR");
    EXPECT_EQ(c.chooser.lastGoodDrive(), "/");
    EXPECT_FALSE(std::filesystem::exists(c.root + "/no"));
}

TEST(frmSelectDirButtons, CancelReturnsTheStartingPathAndOkTheListsFolder)
{
    Chooser c;
    std::filesystem::create_directories(c.root + "/a/b");
    c.chooser.setStartingPath(c.root + "/a");
    c.chooser.openDirectory(c.root + "/a/b");
    EXPECT_EQ(c.chooser.directory(), c.root + "/a/b");
    c.chooser.cancel();
    EXPECT_EQ(c.chooser.path(), c.root + "/a");
    EXPECT_EQ(c.chooser.directory(), c.root + "/a"); // the lists go back to the start
    EXPECT_TRUE(c.ui.boxes.empty());

    // Cancel after a declined creation gives back the path as given, asking nothing again.
    c.ui.answers = {Answer::No};
    c.chooser.setStartingPath(c.root + "/missing");
    c.chooser.cancel();
    EXPECT_EQ(c.chooser.path(), c.root + "/missing");
    EXPECT_EQ(c.ui.boxes.size(), 1u);

    c.chooser.setStartingPath("");
    c.chooser.openDirectory(c.root);
    c.chooser.ok();
    EXPECT_EQ(c.chooser.path(), c.root);
}

TEST(frmSelectDirDrives, ADriveThatCannotBeReadIsReportedAndTheLastGoodOneComesBack)
{
    Chooser c;
    const std::string gone = c.root + "/unplugged";
    c.drives.list = {"/", c.root, gone};
    c.chooser.setStartingPath(c.root);
    c.chooser.chooseDrive(gone);
    EXPECT_EQ(c.ui.texts(), std::vector<std::string>{"No such file or directory"});
    EXPECT_EQ(c.ui.boxes[0].request.title, "ERROR");
    EXPECT_EQ(c.chooser.drive(), c.root);
    EXPECT_EQ(c.chooser.directory(), c.root);
}

TEST(frmSelectDirDrives, EachDriveKeepsTheFolderLastShownOnIt)
{
    Chooser c;
    std::filesystem::create_directories(c.root + "/deep/er");
    c.chooser.setStartingPath(c.root + "/deep/er");
    c.chooser.chooseDrive("/");
    EXPECT_EQ(c.chooser.directory(), "/");
    EXPECT_EQ(c.chooser.drive(), "/");
    c.chooser.chooseDrive(c.root);
    EXPECT_EQ(c.chooser.directory(), c.root + "/deep/er");
    EXPECT_EQ(c.chooser.lastGoodDrive(), c.root);
    EXPECT_TRUE(c.ui.boxes.empty());
}
