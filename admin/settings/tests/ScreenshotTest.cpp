// The screenshot tool on a virtual X server: the dialog over the sample
// hive is shown through Qt's xcb platform and saved as a picture with the
// dialog's controls in it.
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

using testsupport::TempDir;

TEST(SettingsScreenshot, TheDialogIsDrawnOnAVirtualDisplay)
{
    TempDir folder("settings-shot");
    const std::string hive = folder / "registry.reg";
    testsupport::writeFile(hive,
                           testsupport::readFile(testsupport::sourcePath("samples/registry/registry.reg")));
    const std::string picture = folder / "frmRegEdit.png";
    testsupport::ProgramRun run;
    // The server listens on its abstract socket only: a socket in the file
    // system would need /tmp/.X11-unix, which would outlast the test.
    run.arguments = {"xvfb-run",
                     "-a",
                     "-s",
                     "-screen 0 1024x768x24 -nolisten unix",
                     testsupport::buildPath("admin/settings/window/settings_screenshot"),
                     picture};
    run.environment = {"PLENVIA_REGISTRY=" + hive, "XDG_RUNTIME_DIR=" + folder.str(), "QT_QPA_PLATFORM=xcb",
                       "TMPDIR=" + folder.str()};
    run.timeoutSeconds = 120;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    ASSERT_EQ(result.exitStatus, 0) << result.standardOutput << result.standardError;

    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 480);
    EXPECT_GT(image.height(), 300);
    // Text and frames, not a blank window: many shades.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    // The report was written where the dialog writes it.
    EXPECT_NE(testsupport::readFile(folder / "plxadmin/PLXDiag.txt").find("  Install Path:  /opt/plenvia"),
              std::string::npos);
}
