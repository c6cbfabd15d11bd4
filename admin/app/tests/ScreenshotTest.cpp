// The user guide's pictures: the screenshot tool run on a virtual X server
// through Qt's xcb platform draws every window; and every picture the guide
// and the help page show is in docs/images.

#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

// Runs the built screenshot program on a virtual display and inspects the images it writes, then
// checks that the pictures named in the two documents exist in the source tree. Both tests share
// this list of base names: the first looks for each as a new PNG in a temporary folder, the second
// as a file in docs/images.
const std::vector<std::string> kPictures = {
    "frmMain-new",  "frmMain",  "frmLayout",          "frmDataSource", "frmDisplayRule",
    "frmFeature",   "frmCAD",   "frmFeatView",        "frmThreshold",  "frmDisplay",
    "frmAutoScale", "frmAbout", "frmRegEdit-plxadmin"};

TEST(Screenshots, EveryWindowIsDrawnOnAVirtualDisplay)
{
    testsupport::TempDir folder("plxadmin-shots");
    testsupport::ProgramRun run;
    // With -a xvfb-run picks a free server number, so parallel runs do not collide; the text after
    // -s goes to the server itself.
    run.arguments = {"xvfb-run",
                     "-a",
                     "-s",
                     "-screen 0 1280x1024x24",
                     testsupport::buildPath("admin/app/plxadmin_screenshots"),
                     folder / "images"};
    run.environment = {"QT_QPA_PLATFORM=xcb", "TMPDIR=" + folder.str(), "XDG_RUNTIME_DIR=" + folder.str()};
    run.timeoutSeconds = 180;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << result.standardOutput << result.standardError;
    for (const std::string& name : kPictures) {
        const QImage image(QString::fromStdString(folder / ("images/" + name + ".png")));
        // A QImage is null when its file is missing or unreadable, so this stops before any pixel
        // is read.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 200) << name;
        EXPECT_GT(image.height(), 100) << name;
        // Text and frames, not a blank window: many shades.
        std::set<QRgb> colours;
        // Every second pixel each way is enough: a 400 by 300 image gives 200 * 150 = 30000
        // samples.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u) << name;
    }
}

TEST(Screenshots, TheGuideShowsPicturesThatAreThere)
{
    int shown = 0;
    for (const char* document : {"docs/plxadmin.md", "admin/app/doc/contents.htm"}) {
        const std::string text = testsupport::readFile(testsupport::sourcePath(document));
        ASSERT_FALSE(text.empty()) << document;
        // The group captures the base name, so images/frmMain-new.png gives frmMain-new.
        const std::regex picture("images/([A-Za-z-]+)\\.png");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator();
             ++it) {
            ++shown;
            EXPECT_TRUE(
                testsupport::fileExists(testsupport::sourcePath("docs/images/" + (*it)[1].str() + ".png")))
                << document << " shows " << (*it)[1].str();
        }
    }
    // Counts references in both documents together, repeats included, so a pattern that matches
    // nothing cannot pass.
    EXPECT_GE(shown, 2 * 10);
    for (const std::string& name : kPictures)
        EXPECT_TRUE(testsupport::fileExists(testsupport::sourcePath("docs/images/" + name + ".png"))) << name;
}

} // namespace
