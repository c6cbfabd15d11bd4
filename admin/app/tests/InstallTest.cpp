// The installation made by cmake --install: <prefix>/bin with the programs,
// <prefix>/doc with the help page and its pictures, <prefix>/MDF; and the
// main window's commands finding them through the installation directory.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using apptest::MainFixture;

// Installs the built programs into a temporary directory for each test by running cmake, and
// checks the result from two sides. One test looks at the files themselves; the other points the
// main window at the directory and compares the paths its commands use. A failed installation is a
// fatal failure in SetUp(), so the test body is then not run.
class Installed : public ::testing::Test, public MainFixture {
protected:
    testsupport::TempDir prefix{"install"};

    void SetUp() override
    {
        testsupport::ProgramRun run;
        run.arguments = {PLENVIA_CMAKE_COMMAND, "--install", testsupport::buildPath(""), "--prefix",
                         prefix.str()};
        run.timeoutSeconds = 300;
        const testsupport::ProgramResult result = testsupport::runProgram(run);
        ASSERT_EQ(result.exitStatus, 0) << result.standardOutput << result.standardError;
    }
};

TEST_F(Installed, TheLayout)
{
    namespace fs = std::filesystem;
    for (const char* program :
         {"bin/plxadmin", "bin/Trx2Mdb", "bin/plenweb", "bin/mdfcheck", "bin/plxdiag"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / program)) << program;
        // The programs must not only be there but also be executable for their owner.
        EXPECT_NE(fs::status(prefix / program).permissions() & fs::perms::owner_exec, fs::perms::none)
            << program;
    }
    EXPECT_TRUE(fs::is_directory(prefix / "MDF"));
    EXPECT_EQ(testsupport::readFile(prefix / "doc/contents.htm"),
              testsupport::readFile(testsupport::sourcePath("admin/app/doc/contents.htm")));
    // Every picture the help page shows is installed beside it.
    const std::string page = testsupport::readFile(prefix / "doc/contents.htm");
    // The captured group is the path relative to the page, so "images/a.png" has to be found as
    // "doc/images/a.png".
    const std::regex image("src=\"(images/[^\"]+)\"");
    int images = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), image); it != std::sregex_iterator();
         ++it, ++images)
        EXPECT_TRUE(fs::is_regular_file(prefix / ("doc/" + (*it)[1].str()))) << (*it)[1].str();
    // Keeps the loop from passing without checking anything, as it would if the expression matched
    // no picture.
    EXPECT_GE(images, 10);
}

TEST_F(Installed, TheCommandsFindTheInstalledFiles)
{
    main.setInstallationDirectory(prefix.str());
    main.convertTrxToMdb();
    main.helpContents();
    // The whole list is compared, so a second start or a translator from another directory would
    // fail.
    EXPECT_EQ(programs.started, (std::vector<std::vector<std::string>>{
                                    {prefix / "bin/Trx2Mdb"}, {"xdg-open", prefix / "doc/contents.htm"}}));
    // The dialog is cancelled because only the folder it was set up with matters here.
    dialogs.answers = {std::nullopt};
    main.open();
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].initialDirectory, prefix / "MDF");
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
