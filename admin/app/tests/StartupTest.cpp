// Start-up and the Tools and Help commands: the installation directory from
// the registry, one running copy, starting the translator, Help Contents,
// the toolbar's keys, the About box's texts.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Commands.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <filesystem>

namespace {

using common::MessageIcon;

// Exercises the main window's model without a real window: finding the installation directory,
// refusing a second copy, starting outside programs and dispatching toolbar keys. The fixture's
// scripted parts stand in for the outside world. Each test prepares files or a registry in its own
// folder, calls a command, then reads the message boxes and program starts that were recorded.
// These records add up over a test, so an expected list covers the calls made up to that point.
class Startup : public ::testing::Test, public apptest::MainFixture {
protected:
    testsupport::TempDir dir{"startup"};

    // Writes a registry export with a single value and returns its path. pathName goes in as it
    // is, so the caller doubles backslashes as the format requires; a second call overwrites the
    // same file.
    std::string hive(const std::string& pathName)
    {
        const std::string path = dir / "registry.reg";
        testsupport::writeFile(
            path, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]\r\n"
                  "\"PathName\"=\"" +
                      pathName + "\"\r\n");
        return path;
    }
};

TEST_F(Startup, TheInstallationDirectoryComesFromTheRegistry)
{
    main.findInstallationDirectory(common::Registry(hive("/opt/plenvia/")));
    EXPECT_EQ(main.installationDirectory(), "/opt/plenvia") << "one trailing separator dropped";
    main.findInstallationDirectory(common::Registry(hive("\\\\opt\\\\plenvia\\\\")));
    EXPECT_EQ(main.installationDirectory(), "/opt/plenvia") << "written as the server writes paths";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Startup, WithoutTheRegistryValueTheProgramsFolderWithAWarning)
{
    // An empty value and a hive file that does not exist are treated alike. Each call warns once,
    // hence the same text twice below.
    main.findInstallationDirectory(common::Registry(hive("")));
    EXPECT_EQ(main.installationDirectory(), "/opt/plenvia/bin");
    main.findInstallationDirectory(common::Registry(dir / "no-hive.reg"));
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>(2, "WARNING: Plenvia Web Map not found in the registry.\n"
                                           "Some functions may not be available.")));
    EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
}

TEST_F(Startup, ASecondCopyIsRefused)
{
    // Same name and same folder, so both compete for one lock. The first object has to stay alive
    // while the second tries.
    common::SingleInstance first("plxadmin", dir.str());
    common::SingleInstance second("plxadmin", dir.str());
    EXPECT_TRUE(app::SingleInstanceAllowed(first, ui));
    EXPECT_FALSE(app::SingleInstanceAllowed(second, ui));
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"ERROR: Plenvia Web Map Administrator is already running."}));
}

TEST_F(Startup, ConvertTrxToMdbStartsTheInstalledTranslatorWithoutArguments)
{
    const std::string installed = dir / "bin/Trx2Mdb";
    std::filesystem::create_directories(dir / "bin");
    testsupport::writeFile(installed, "#!/bin/sh\n");
    main.setInstallationDirectory(dir.str());
    main.convertTrxToMdb();
    // The inner list holds the program's path alone, which is how the absence of arguments shows.
    EXPECT_EQ(programs.started, (std::vector<std::vector<std::string>>{{installed}}));

    // The file is still there but cannot be started now. This ends in the message and the test's
    // single beep.
    programs.startable = false;
    main.convertTrxToMdb();
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"ERROR: Trx2Mdb.Exe does not exist in " + dir.str() + "/bin/"}));
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(Startup, ConvertTrxToMdbFallsBackToTheProgramsFolder)
{
    main.setInstallationDirectory(dir.str()); // no bin/Trx2Mdb there
    main.convertTrxToMdb();
    // An empty installation directory leads to the same fallback as one without the translator, so
    // both starts name the same path.
    main.setInstallationDirectory("");
    main.convertTrxToMdb();
    EXPECT_EQ(programs.started, (std::vector<std::vector<std::string>>(2, {"/opt/plenvia/bin/Trx2Mdb"})));
    programs.startable = false;
    main.convertTrxToMdb();
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"ERROR: Trx2Mdb.Exe does not exist in /opt/plenvia/bin"}));
}

TEST_F(Startup, HelpContentsReportsAMissingFolderOrFileAndOpensThePage)
{
    // The four calls meet four states in turn: no doc folder, a folder without the page, a page
    // that opens, and a page no program can be started for. The third adds no box, so three
    // messages remain.
    main.setInstallationDirectory(dir.str());
    main.helpContents();
    std::filesystem::create_directories(dir / "doc");
    main.helpContents();
    testsupport::writeFile(dir / "doc/contents.htm", "<html></html>");
    main.helpContents();
    programs.startable = false;
    main.helpContents();
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{
                  "ERROR: The specified path was not found.",
                  "ERROR: The specified file was not found.",
                  "ERROR: There is no application associated with the given filename extension.",
              }));
    for (const auto& box : ui.boxes) EXPECT_EQ(box.request.icon, MessageIcon::Exclamation);
    // The first two calls fail before anything is started, so the first recorded start belongs to
    // the third call.
    EXPECT_EQ(programs.started.front(), (std::vector<std::string>{"xdg-open", dir / "doc/contents.htm"}));
    // A code without a text of its own is reported by its number.
    EXPECT_EQ(app::OpenResultMessage(4), "Unknown error 4");
}

TEST_F(Startup, TheToolbarsKeysRunTheirCommands)
{
    const std::vector<std::string> keys = {"NEW",     "OPEN", "SAVE",  "PROP",   "DRULE", "ARULE",
                                           "DSOURCE", "FSET", "FVIEW", "THRESH", "DSET"};
    std::vector<std::string> inOrder;
    for (const app::ToolbarButton& button : app::ToolbarButtons()) inOrder.push_back(button.key);
    EXPECT_EQ(inOrder, keys);
    main.pressToolbarButton("NEW");
    EXPECT_EQ(doc.layout().caption(), "Map Properties");
    // ZOOM is not among the keys above; an unknown key gets a message instead of being ignored.
    main.pressToolbarButton("ZOOM");
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{"ERROR: Unknown Button Option!"}));
    EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
}

TEST_F(Startup, TheAboutBoxShowsTheBuildsVersion)
{
    const app::AboutTexts about = app::About();
    EXPECT_EQ(about.caption, "About Plenvia Web Map Administrator");
    // Put together from the build's own version macros, so a new version needs no change here. Two
    // spaces stand before the bracket.
    EXPECT_EQ(about.version, "Version " + std::to_string(PROJECT_VERSION_MAJOR) + "." +
                                 std::to_string(PROJECT_VERSION_MINOR) +
                                 "  (Build: " + std::to_string(PROJECT_VERSION_PATCH) + ")");
    EXPECT_FALSE(about.copyright.empty());
    EXPECT_FALSE(about.trademarks.empty());
}

} // namespace
