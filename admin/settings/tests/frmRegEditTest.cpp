// The system settings dialog's model: what it loads, OK's checks in order
// with their messages, what it writes (only what changed, the virtual root's
// tail kept), failed writes, the write test in the cache folder, the drive
// types, "..." and where the dialog opens.
#include "SettingsFixtures.h"

#include "settings/Texts.h"
#include "settings/frmRegEdit.h"

#include "testsupport/ScriptedUi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace settingstest;
using settings::DriveType;
using settings::frmRegEdit;
using settings::SettingsFocus;
using testsupport::ScriptedUi;
using testsupport::TempDir;

namespace {

// These tests run the dialog's model without a window: load() reads a hive, the setters stand for
// typing, and ok() or browse() for the buttons. ScriptedUi records the message boxes, FakeDrives
// decides what kind of storage a path is on, and the hive is read back to see what was stored.
// ok() returns true when the dialog may close; after a refusal the tests look at the message, the
// field asked for through takeFocusRequest() and whether the hive was left alone. Server bundles
// these parts around a cache folder that exists, so a test changes just what it is about.
constexpr const char* kProduct = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";
// The cache directory is kept here in the value "/PLENWEB/cache,", whose name itself ends in a
// comma. Its data is the directory, optionally followed by a comma and a tail.
constexpr const char* kRoots = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
constexpr common::RegistryRoot kMachine = common::RegistryRoot::LocalMachine;

// A set makes the comparison independent of the order in which the folder is read. The iterator
// skips "." and "..", so an empty set means an empty folder.
std::set<std::string> EntriesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// A configured server: a cache folder that exists, 30 minutes, level 2.
struct Server {
    TempDir cache{"settings-cache"};
    TempDir reports{"settings-report"};
    // Declared after the cache folder, whose path goes into the hive's text, and before the form,
    // which works on this hive's registry.
    Hive hive;
    FakeDrives drives;
    ScriptedUi ui;
    frmRegEdit form;

    // The tail is appended as it is, so "" stores a directory with no comma at all. An empty
    // cleanup or logging text leaves that value out of the hive.
    explicit Server(const std::string& tail = ",,1", const std::string& cacheClean = "30",
                    const std::string& logging = "2")
        : hive(serverHive(cache.str() + tail, cacheClean, logging)),
          form(hive.registry, ui, drives, reports / "plxadmin")
    {
        form.load();
    }
};

} // namespace

TEST(frmRegEditLoad, SplitsTheVirtualRootAtItsFirstCommaAndReadsTheOtherSettingsAsStored)
{
    // With several commas in the data, the first one ends the directory: "<folder>,,1,extra" loads
    // as "<folder>".
    Server withTail(",,1,extra");
    EXPECT_EQ(withTail.form.cacheDirectory(), withTail.cache.str());
    EXPECT_EQ(withTail.form.cacheClean(), "30");
    EXPECT_EQ(withTail.form.loggingIndex(), 2);
    EXPECT_EQ(withTail.form.loggingEntries().size(), 6u);
    EXPECT_EQ(withTail.form.loggingEntries()[5], "5 - errors, warnings, trace, process (verbose)");

    // Loading does not judge the cleanup text; "15 minutes" reaches the field as it is, and
    // checking is left to ok().
    Server noComma("", "15 minutes");
    EXPECT_EQ(noComma.form.cacheDirectory(), noComma.cache.str());
    EXPECT_EQ(noComma.form.cacheClean(), "15 minutes"); // unchanged, as stored

    // A hive with a header and no keys: missing values load as empty fields and no selected level
    // (-1), without a message.
    Hive empty("REGEDIT4\n");
    ScriptedUi ui;
    FakeDrives drives;
    frmRegEdit form(empty.registry, ui, drives, "");
    form.load();
    EXPECT_EQ(form.cacheDirectory(), "");
    EXPECT_EQ(form.cacheClean(), "");
    EXPECT_EQ(form.loggingIndex(), -1);
    EXPECT_TRUE(ui.boxes.empty());
}

// The number at the start of the text counts and what follows it is ignored, so "2 - errors" gives
// 2. It is rounded before it becomes an index, so "2.7" gives 3, and a result outside 0 to 5
// selects nothing. Text without a number counts as 0, which differs from a missing value.
TEST(frmRegEditLoad, TheLoggingValueSelectsTheEntryOfItsLeadingNumber)
{
    struct Case {
        const char* stored;
        int index;
    };
    const Case cases[] = {
        {"0", 0},   {"5", 5},  {"3", 3},   {" 4", 4}, {"2 - errors", 2}, {"x", 0}, // no number: level 0
        {"7", -1},  {"6", -1}, {"-1", -1},                                         // outside 0 to 5: nothing
        {"", -1},                                                                  // missing: nothing
        {"2.7", 3},                                                                // the list rounds
    };
    for (const Case& c : cases) {
        // The level comes in through the hive at load time, so each case needs a server of its
        // own.
        Server server(",,1", "30", c.stored);
        EXPECT_EQ(server.form.loggingIndex(), c.index) << c.stored;
    }
}

// The form starts with several faults at once, and each ok() must report just the first. A step's
// fix repairs that fault or puts the next bad value in its place, so the order of the steps is the
// order of the checks.
TEST(frmRegEditOk, ChecksInOrderEachWithItsMessageAndFocus)
{
    Server server;
    server.drives.types[server.cache.str()] = DriveType::Fixed;
    const std::string before = server.hive.text();
    // The slash binds tighter than the plus, so the spaces surround the whole path.
    server.form.setCacheDirectory("  " + server.cache / "missing" + "  ");
    server.form.setCacheClean("");
    server.form.setLoggingIndex(-1);

    struct Step {
        const char* message;
        SettingsFocus focus;
        std::function<void()> fix;
    };
    // A message belongs to the state left by the fix before it. For the cleanup field, "" is
    // missing, "-5" and "x10" are invalid, "0" is not above zero and "2.5" is not whole; " 45min "
    // passes, which lets the missing logging level show.
    const Step steps[] = {
        {"Cache directory does not exist.", SettingsFocus::CacheDirectory,
         [&] { server.form.setCacheDirectory(" " + server.cache.str() + " "); }},
        {"Cache cleanup interval is not optional.", SettingsFocus::CacheClean,
         [&] { server.form.setCacheClean("-5"); }},
        {"Invalid cache clean interval.  Please enter a value.", SettingsFocus::CacheClean,
         [&] { server.form.setCacheClean("x10"); }},
        {"Invalid cache clean interval.  Please enter a value.", SettingsFocus::CacheClean,
         [&] { server.form.setCacheClean("0"); }},
        {"The cleanup interval must be greater than zero.", SettingsFocus::CacheClean,
         [&] { server.form.setCacheClean("2.5"); }},
        {"The cleanup interval must be a whole number.", SettingsFocus::CacheClean,
         [&] { server.form.setCacheClean(" 45min "); }},
        {"The PLX logging option cannot be null.", SettingsFocus::Logging,
         [&] { server.form.setLoggingIndex(4); }},
    };
    for (const Step& step : steps) {
        // Cleared so that the count below covers this round alone.
        server.ui.boxes.clear();
        EXPECT_FALSE(server.form.ok()) << step.message;
        ASSERT_EQ(server.ui.boxes.size(), 1u) << step.message;
        EXPECT_EQ(server.ui.boxes[0].request.text, step.message);
        EXPECT_EQ(server.ui.boxes[0].request.title, "ERROR");
        EXPECT_EQ(server.ui.boxes[0].request.icon, common::MessageIcon::Warning);
        EXPECT_EQ(server.form.takeFocusRequest(), step.focus) << step.message;
        // Checks come before writes: a refusal at a late field must not leave earlier fields
        // stored.
        EXPECT_EQ(server.hive.text(), before);
        step.fix();
    }
    server.ui.boxes.clear();
    EXPECT_TRUE(server.form.ok());
    // The streamed text is evaluated only when the expectation fails, and then there is a first
    // box to read.
    EXPECT_TRUE(server.ui.boxes.empty()) << server.ui.texts()[0];
    // The fields were trimmed; the cleanup is stored as typed otherwise.
    EXPECT_EQ(server.form.cacheDirectory(), server.cache.str());
    // The leading 45 satisfies the checks, yet the whole trimmed text is stored, not the number.
    EXPECT_EQ(server.hive.registry.ReadString(kMachine, kProduct, "CacheClean"), "45min");
    EXPECT_EQ(server.hive.registry.ReadString(kMachine, kProduct, "Logging"), "4");
    // Once trimmed, the directory equals the loaded one, so its value stays as it was and no
    // restart notice appears.
    EXPECT_EQ(server.hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"),
              server.cache.str() + ",,1");
}

// The stored 7 loads as -1, so ok() refuses even though the user has changed nothing. Choosing a
// level is enough to get past it.
TEST(frmRegEditOk, ALoggingValueOutsideTheListLeavesNoLevelAndOkAsksForOne)
{
    Server server(",,1", "30", "7");
    EXPECT_EQ(server.form.loggingIndex(), -1);
    EXPECT_FALSE(server.form.ok());
    EXPECT_EQ(server.ui.texts(), std::vector<std::string>{"The PLX logging option cannot be null."});
    EXPECT_EQ(server.form.takeFocusRequest(), SettingsFocus::Logging);
    server.form.setLoggingIndex(5);
    EXPECT_TRUE(server.form.ok());
    EXPECT_EQ(server.hive.registry.ReadString(kMachine, kProduct, "Logging"), "5");
}

TEST(frmRegEditOk, WithoutChangesWritesNothingAndAsksForNoRestart)
{
    Server server;
    // Comparing the complete text would also reveal values that were written again unchanged.
    const std::string before = server.hive.text();
    EXPECT_TRUE(server.form.ok());
    EXPECT_TRUE(server.ui.boxes.empty());
    EXPECT_EQ(server.hive.text(), before);
    EXPECT_FALSE(server.hive.written()); // not even the writers' lock was taken
}

TEST(frmRegEditOk, WritesOnlyWhatChangedAndKeepsTheVirtualRootsTail)
{
    // Declared outside the blocks because two of them use it; each block has a fresh server and
    // hive.
    TempDir other("settings-other");
    {
        Server server(",,1");
        server.form.setCacheDirectory(other.str());
        const std::string cleanLine = "\"CacheClean\"=\"30\"";
        EXPECT_TRUE(server.form.ok());
        EXPECT_EQ(server.hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"), other.str() + ",,1");
        // Checking the line in the file, not just the value, shows that the cleanup entry was left
        // in its original form.
        EXPECT_NE(server.hive.text().find(cleanLine), std::string::npos);
        ASSERT_EQ(server.ui.boxes.size(), 1u);
        EXPECT_EQ(server.ui.boxes[0].request.text,
                  "Please stop and re-start WWW services for this change to take effect.");
        EXPECT_EQ(server.ui.boxes[0].request.title, "Plenvia Web Map Administrator");
        EXPECT_EQ(server.ui.boxes[0].request.icon, common::MessageIcon::Information);
    }
    {
        // No tail was stored, so none may be added: the new value is the bare directory, without a
        // comma.
        Server noTail("");
        noTail.form.setCacheDirectory(other.str());
        EXPECT_TRUE(noTail.form.ok());
        EXPECT_EQ(noTail.hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"), other.str());
    }
    {
        Server server;
        // The virtual root's line as it stands in the file, to be found unchanged after the other
        // two settings are written.
        const std::string rootLine = "\"/PLENWEB/cache,\"=\"" + server.cache.str() + ",,1\"";
        server.form.setCacheClean("60");
        server.form.setLoggingIndex(0);
        EXPECT_TRUE(server.form.ok());
        EXPECT_TRUE(server.ui.boxes.empty()); // no restart without a new directory
        EXPECT_EQ(server.hive.registry.ReadString(kMachine, kProduct, "CacheClean"), "60");
        EXPECT_EQ(server.hive.registry.ReadString(kMachine, kProduct, "Logging"), "0");
        EXPECT_NE(server.hive.text().find(rootLine), std::string::npos);
    }
}

TEST(frmRegEditOk, AFailedRegistryWriteIsShownAndTheDialogStaysOpen)
{
    TempDir cache("settings-cache");
    TempDir reports("settings-report");
    // No virtual roots key: the directory cannot be written.
    Hive hive("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]\n"
              "\"CacheClean\"=\"30\"\n\"Logging\"=\"1\"\n");
    // Both new values pass the checks, so the failure comes from the write itself. The directory
    // is written first, and its failure must also keep the new "20" out of the product key,
    // although that key exists.
    const std::string before = hive.text();
    ScriptedUi ui;
    FakeDrives drives;
    frmRegEdit form(hive.registry, ui, drives, reports / "plxadmin");
    form.load();
    form.setCacheDirectory(cache.str());
    form.setCacheClean("20");
    EXPECT_FALSE(form.ok());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].request.title, "ERROR");
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins; the details follow it.
    EXPECT_EQ(
        ui.boxes[0].request.text.rfind("The system settings could not be written to the registry.\n", 0), 0u)
        << ui.boxes[0].request.text;
    EXPECT_NE(ui.boxes[0].request.text.find("Virtual Roots does not exist"), std::string::npos);
    EXPECT_EQ(form.takeFocusRequest(), SettingsFocus::CacheDirectory);
    EXPECT_EQ(hive.text(), before); // nothing after the failed write either

    // Without a product key, the directory is written (and the restart asked
    // for) and the cleanup fails; the next OK writes only what is still
    // different.
    Hive rootsOnly("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\" + std::string(kRoots) +
                   "]\n\"/PLENWEB/cache,\"=\"/elsewhere,,1\"\n");
    ScriptedUi ui2;
    frmRegEdit form2(rootsOnly.registry, ui2, drives, "");
    form2.load();
    form2.setCacheDirectory(cache.str());
    form2.setCacheClean("20");
    // The hive has no logging value, so nothing is selected after load(). Without this line ok()
    // would stop at the logging check and never reach a write.
    form2.setLoggingIndex(1);
    EXPECT_FALSE(form2.ok());
    // Two boxes from one ok(): the restart notice for the directory already written, then the
    // error for the cleanup that could not be.
    ASSERT_EQ(ui2.texts().size(), 2u);
    EXPECT_EQ(ui2.texts()[0], "Please stop and re-start WWW services for this change to take effect.");
    EXPECT_NE(ui2.texts()[1].find("CurrentVersion does not exist"), std::string::npos) << ui2.texts()[1];
    EXPECT_EQ(rootsOnly.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"), cache.str() + ",,1");
    EXPECT_EQ(form2.takeFocusRequest(), SettingsFocus::CacheClean);
    // The form must now treat the new directory as the stored one. Otherwise the second ok() would
    // write it again and show another restart notice before the error.
    ui2.boxes.clear();
    EXPECT_FALSE(form2.ok());
    ASSERT_EQ(ui2.texts().size(), 1u); // the directory is not written (nor announced) again
    EXPECT_NE(ui2.texts()[0].find("CurrentVersion does not exist"), std::string::npos);
}

// Fixed storage passes, and so does a path for which no root directory is reported. The other
// types are refused, each with its own message.
TEST(frmRegEditOk, DriveTypesFromTheClassifierRefuseAllButFixedStorage)
{
    struct Case {
        DriveType type;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {DriveType::Fixed, ""},
        {DriveType::NoRootDirectory, ""},
        {DriveType::Removable, "Cache directory can't be placed on a removable disk."},
        {DriveType::Remote, "Cache directory can't be placed on a remote drive."},
        {DriveType::CdRom, "Cache directory can't be placed on a CDROM drive."},
        {DriveType::RamDisk, "Cache directory can't be placed on a RAM drive."},
        {DriveType::Unknown, "Cache directory can't be placed on unknown device."},
    };
    for (const Case& c : cases) {
        // An accepted case changes the hive, so no server is carried over to the next one.
        Server server;
        TempDir other("settings-other");
        server.drives.types[other.str()] = c.type;
        server.form.setCacheDirectory(other.str());
        const bool closed = server.form.ok();
        if (*c.message) {
            EXPECT_FALSE(closed);
            ASSERT_EQ(server.ui.texts().size(), 1u);
            EXPECT_EQ(server.ui.texts()[0], c.message);
            EXPECT_EQ(server.ui.boxes[0].request.title, "ERROR");
            // The field goes back to the directory as loaded.
            EXPECT_EQ(server.form.cacheDirectory(), server.cache.str());
            EXPECT_FALSE(server.hive.written());
        } else {
            EXPECT_TRUE(closed) << static_cast<int>(c.type);
            EXPECT_EQ(server.hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"),
                      other.str() + ",,1");
        }
        // The last question put to the drive table must be about the full path, not a parent or
        // the root of its drive.
        EXPECT_EQ(server.drives.asked.back(), other.str()); // the path as entered
    }
}

TEST(frmRegEditOk, TheRealDriveCheckRefusesARamDisk)
{
    // The result depends on the machine, so a missing RAM disk stops the test here with its reason
    // instead of failing later with a puzzling message.
    ASSERT_TRUE(std::filesystem::is_directory("/dev/shm")) << "the RAM disk /dev/shm is needed";
    Server server;
    settings::SystemDrives system;
    // A second form on the same hive and message recorder; it differs from server.form in asking
    // the system about drives instead of the fake table.
    frmRegEdit form(server.hive.registry, server.ui, system, "");
    form.load();
    form.setCacheDirectory("/dev/shm");
    EXPECT_FALSE(form.ok());
    EXPECT_EQ(server.ui.texts(), std::vector<std::string>{"Cache directory can't be placed on a RAM drive."});
    EXPECT_EQ(form.cacheDirectory(), server.cache.str());
}

TEST(frmRegEditOk, TheWriteTestLeavesNothingBehindAndTouchesNoOtherFile)
{
    Server server;
    // A file of the old fixed name: neither used nor removed.
    testsupport::writeFile(server.cache / "PLXAdmin.Txt", "someone else's");
    TempDir other("settings-other");
    // The write test has to create something in the folder to prove that it can, so the folder
    // must be empty again after ok().
    server.form.setCacheDirectory(other.str());
    EXPECT_TRUE(server.form.ok());
    EXPECT_TRUE(EntriesIn(other.str()).empty());
    // The first ok() stored the other folder, so going back is a change again. This time the
    // folder already holds a file, which must keep its name and its content.
    server.form.setCacheDirectory(server.cache.str());
    EXPECT_TRUE(server.form.ok());
    EXPECT_EQ(EntriesIn(server.cache.str()), std::set<std::string>{"PLXAdmin.Txt"});
    EXPECT_EQ(testsupport::readFile(server.cache / "PLXAdmin.Txt"), "someone else's");
}

TEST(frmRegEditOk, AFolderThisUserCannotWriteFailsTheWriteTest)
{
    // /proc takes no new files, whoever asks.
    {
        Server server;
        // The drive check must let /proc through, or the refusal would come from there and not
        // from the write test.
        server.drives.types["/proc"] = DriveType::Fixed;
        server.form.setCacheDirectory("/proc");
        EXPECT_FALSE(server.form.ok());
        EXPECT_EQ(server.ui.texts(), std::vector<std::string>{"No write privilege on cache directory."});
        EXPECT_EQ(server.form.takeFocusRequest(), SettingsFocus::CacheDirectory);
        EXPECT_FALSE(server.hive.written());
    }
    // A folder the user may read but not write, holding a readable file of
    // the old fixed name, must fail: the file proves nothing. Root may write
    // anywhere, so the check runs as "nobody" in a child process then.
    TempDir folder("settings-readonly");
    const std::string cache = folder / "cache";
    std::filesystem::create_directory(cache);
    // A test that just looked for this file, or read it back, would wrongly pass on a folder that
    // takes no new files.
    testsupport::writeFile(cache + "/PLXAdmin.Txt", "PLXAdmin Test -- stale\n");
    ::chmod(cache.c_str(), 0555);
    ::chmod((cache + "/PLXAdmin.Txt").c_str(), 0644);
    ::chmod(folder.str().c_str(), 0755);
    // The result is returned instead of checked here, because in the forked child an expectation's
    // failure would not reach the parent; the exit status does. The hive is created inside, so it
    // belongs to the user who runs the check.
    auto check = [&] {
        Hive hive(serverHive("", "30", "2"));
        ScriptedUi ui;
        FakeDrives drives;
        frmRegEdit form(hive.registry, ui, drives, "");
        form.load();
        form.setCacheDirectory(cache);
        // Both parts matter: ok() must refuse, and for this reason alone, with no other message
        // before or after it.
        return !form.ok() && ui.texts() == std::vector<std::string>{"No write privilege on cache directory."};
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
    } else {
        // The child's hive must be where "nobody" can write: its own folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to change first; once the user is "nobody", the process may no longer
            // change it. The child leaves through _exit, which runs no destructors of the
            // enclosing scopes, so the parent's temporary folders are not removed under it.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            // A separate status keeps an unreachable folder apart from a failed check. Execute
            // permission is what lets a user enter a folder.
            if (::access(cache.c_str(), R_OK | X_OK) != 0) ::_exit(4); // TMPDIR is closed to others
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal has no exit status to read, so this comes before WEXITSTATUS.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: cannot become nobody; 4: nobody cannot reach " << cache;
    }
    // Mode 0555 still allows listing, so the content can be compared before the folder is made
    // writable again.
    EXPECT_EQ(EntriesIn(cache), std::set<std::string>{"PLXAdmin.Txt"});
    EXPECT_EQ(testsupport::readFile(cache + "/PLXAdmin.Txt"), "PLXAdmin Test -- stale\n");
    ::chmod(cache.c_str(), 0755);
}

// The drive type is checked as soon as a path is chosen, without waiting for ok().
TEST(frmRegEditBrowse, AcceptsAChosenPathOnlyOnFixedStorage)
{
    Server server;
    ScriptedChooser chooser;
    // The test does not create this folder; whether a directory exists is a question for ok().
    chooser.answer = [](const std::string&) { return std::string("/srv/cache"); };
    server.form.browse(chooser);
    EXPECT_EQ(chooser.starts, std::vector<std::string>{server.cache.str()});
    EXPECT_EQ(server.form.cacheDirectory(), "/srv/cache");
    EXPECT_TRUE(server.ui.boxes.empty());

    // The entry covers paths below it: "/mnt/usb/cache" starts with "/mnt/usb", so it counts as
    // removable.
    server.drives.types["/mnt/usb"] = DriveType::Removable;
    chooser.answer = [](const std::string&) { return std::string("/mnt/usb/cache"); };
    server.form.browse(chooser);
    // A refused choice leaves the field as it was before browsing, here the earlier choice,
    // whereas a refusal in ok() goes back to the loaded directory.
    EXPECT_EQ(server.form.cacheDirectory(), "/srv/cache"); // unchanged
    EXPECT_EQ(server.ui.texts(),
              std::vector<std::string>{"Cache directory can't be placed on a removable disk."});
    EXPECT_EQ(server.ui.boxes[0].request.title, "ERROR");
}

TEST(frmRegEditPlacement, BelowTheMainWindowsTitleAndMenusAndTheChooserBelowRightOfIt)
{
    // The numbers are the main window's left and top, its frame height and its central widget's
    // height. The title and menus take 600 - 540 = 60, so the top is 50 + 60 = 110; the left is
    // 100 + 5 = 105.
    const settings::ScreenPoint dialog = settings::settingsDialogPosition({100, 50, 600, 540});
    EXPECT_EQ(dialog, (settings::ScreenPoint{105, 110}));
    // 500 twips: a third of an inch.
    EXPECT_EQ(settings::chooserPosition(dialog, 96), (settings::ScreenPoint{138, 143}));
    // An inch has 1440 twips, so at 144 dots per inch the offset is 500 * 144 / 1440 = 50, giving
    // 155 and 160. At 96 it is 33.3, cut to 33, hence 138 and 143 above.
    EXPECT_EQ(settings::chooserPosition(dialog, 144), (settings::ScreenPoint{155, 160}));
}
