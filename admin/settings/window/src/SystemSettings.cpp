// Opening the system settings dialog from the main window.
#include "settings/view/SystemSettings.h"

#include "settings/InstallationReport.h"
#include "settings/view/frmRegEdit.h"
#include "settings/view/frmSelectDir.h"

#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace settings::view {

namespace {

// The main window's outer frame and, for a main window, the height of its
// central area below the title, menus and tool bars.
WindowGeometry GeometryOf(const QWidget* window)
{
    if (!window) return {};
    const QRect frame = window->frameGeometry();
    int inner = window->geometry().height();
    if (const auto* main = qobject_cast<const QMainWindow*>(window); main && main->centralWidget())
        inner = main->centralWidget()->height();
    return {frame.left(), frame.top(), frame.height(), inner};
}

} // namespace

SystemSettings::SystemSettings(QWidget* mainWindow, const common::Registry& registry)
    : mainWindow_(mainWindow), registry_(registry),
      chooser_(std::make_unique<frmSelectDir>(drives_, mainWindow)), reportFolder_(defaultReportFolder())
{}

SystemSettings::~SystemSettings() = default;

bool SystemSettings::exec()
{
    frmRegEdit dialog(registry_, drives_, *chooser_, reportFolder_, mainWindow_);
    dialog.load();
    if (mainWindow_) {
        const ScreenPoint at = settingsDialogPosition(GeometryOf(mainWindow_));
        dialog.move(at.left, at.top);
        const QScreen* screen = mainWindow_->screen();
        const ScreenPoint chooserAt = chooserPosition(at, screen ? screen->logicalDotsPerInchY() : 96.0);
        chooser_->move(chooserAt.left, chooserAt.top);
    }
    return dialog.exec() == QDialog::Accepted;
}

bool showSystemSettings(QWidget* parent, const common::Registry& registry)
{
    SystemSettings settings(parent, registry);
    return settings.exec();
}

} // namespace settings::view
