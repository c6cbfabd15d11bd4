// The administrator's start-up.

#include "app/view/Administrator.h"

#include "app/Services.h"
#include "app/Texts.h"
#include "app/frmMain.h"
#include "app/view/QSettingsStore.h"
#include "app/view/frmMain.h"
#include "common/Registry.h"
#include "common/SingleInstance.h"
#include "data/OdbcConnections.h"
#include "data/view/frmLogin.h"
#include "document/MdfDocument.h"
#include "editors/view/QtFileDialogs.h"
#include "qtui/QtUserInterface.h"

#include <QApplication>

namespace app::view {

namespace {

// The window's channel to the person at the screen, with the login box the
// data connections ask through.
class AdministratorUi : public qtui::QtUserInterface {
public:
    AdministratorUi() : QtUserInterface(nullptr) {}
    void setWindow(QWidget* window)
    {
        window_ = window;
        setParent(window);
    }
    std::optional<common::LoginAnswer> loginBox(const common::LoginRequest& request) override
    {
        return data::view::AskLogin(window_, request);
    }

private:
    QWidget* window_ = nullptr;
};

} // namespace

int RunAdministrator(QApplication& application)
{
    AdministratorUi ui;
    // Step 1: one copy per user.
    common::SingleInstance instance(kSettingsApplication);
    if (!SingleInstanceAllowed(instance, ui)) return 1;

    // Step 2: the installation directory (a warning when the registry has none).
    const common::Registry registry = common::Registry::FromEnvironment();
    QSettingsStore settings;
    // The data connections over unixODBC, with the MDB driver and the SQL
    // Server login of the user's settings.
    data::OdbcConnections connections(
        ui, {settings.value("ODBC", "MdbDriver", "MDBTools"), settings.value("ODBC", "SqlServerUser")});
    document::MdfDocument document(ui, connections);
    editors::view::QtFileDialogs mainDialogs(nullptr, qtui::TextForm::LocalBytes);
    editors::view::QtFileDialogs editorDialogs(nullptr, qtui::TextForm::Cp1252);
    SystemPrograms programs;
    app::frmMain logic(document, settings, mainDialogs, programs,
                       qtui::ToLocalBytes(QCoreApplication::applicationDirPath()));
    logic.findInstallationDirectory(registry);

    // Steps 3 to 6: the main window with its hidden dialogs, an empty
    // document, the commands and recent files, the placement.
    view::frmMain window(logic, editorDialogs, registry);
    QApplication::setWindowIcon(window.windowIcon());
    ui.setWindow(&window);
    mainDialogs.setParent(&window);
    editorDialogs.setParent(&window);
    logic.start();
    window.syncAll();
    window.placeOnScreen();
    window.show();
    return application.exec();
}

} // namespace app::view
