// How the administrator opens its system settings: one SystemSettings per
// main window, made at start-up (it loads the directory chooser hidden, and
// the chooser keeps its place between openings), and exec() for each
// "&Edit System Parameters".
//
//     settings::view::SystemSettings systemSettings(mainWindow, registry);
//     ...
//     systemSettings.exec();
#pragma once

#include "common/Registry.h"
#include "settings/Drives.h"

#include <memory>
#include <string>

class QWidget;

namespace settings::view {

class frmSelectDir;

class SystemSettings {
public:
    // mainWindow: the dialog's parent, and the window it opens below.
    SystemSettings(QWidget* mainWindow, const common::Registry& registry);
    ~SystemSettings();
    SystemSettings(const SystemSettings&) = delete;
    SystemSettings& operator=(const SystemSettings&) = delete;

    // Opens frmRegEdit modally: reads the registry, writes the installation
    // report into the user's private folder, shows the dialog below the main
    // window, and returns when OK or Cancel closed it; true for OK.
    bool exec();

    frmSelectDir& chooser() { return *chooser_; }

    // Where the report goes (normally settings::defaultReportFolder()).
    void setReportFolder(std::string folder) { reportFolder_ = std::move(folder); }

private:
    QWidget* mainWindow_;
    const common::Registry& registry_;
    SystemDrives drives_;
    std::unique_ptr<frmSelectDir> chooser_;
    std::string reportFolder_;
};

// For a caller without a main window of its own: one opening.
bool showSystemSettings(QWidget* parent, const common::Registry& registry);

} // namespace settings::view
