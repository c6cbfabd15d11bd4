// settings_screenshot OUTPUT.png: shows the system settings dialog over the
// registry hive named by PLENVIA_REGISTRY, as the administrator opens it,
// and saves a picture of it. Run it on a display, or on a virtual one:
//
//     PLENVIA_REGISTRY=samples/registry/registry.reg xvfb-run -a
//         build/release/admin/settings/window/settings_screenshot docs/images/frmRegEdit.png
#include "common/Registry.h"
#include "settings/Drives.h"
#include "settings/InstallationReport.h"
#include "settings/view/frmRegEdit.h"
#include "settings/view/frmSelectDir.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: settings_screenshot OUTPUT.png\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    const common::Registry registry = common::Registry::FromEnvironment();
    settings::SystemDrives drives;
    settings::view::frmSelectDir chooser(drives);
    settings::view::frmRegEdit dialog(registry, drives, chooser, settings::defaultReportFolder());
    dialog.load();
    dialog.show();
    int status = 1;
    // Grab once the window is mapped and painted.
    QTimer::singleShot(500, &dialog, [&] {
        const QPixmap picture = dialog.grab();
        status = picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
        if (status != 0) std::fprintf(stderr, "settings_screenshot: cannot write %s\n", argv[1]);
        application.quit();
    });
    application.exec();
    return status;
}
