// The administrator's start-up.

#include "app/view/Administrator.h"

#include "app/Services.h"
#include "app/Texts.h"
#include "app/frmMain.h"
#include "app/view/QSettingsStore.h"
#include "app/view/frmMain.h"
#include "common/Registry.h"
#include "common/SingleInstance.h"
#include "document/MdfDocument.h"
#include "data/OdbcConnections.h"
#include "data/view/frmLogin.h"
#include "editors/view/QtFileDialogs.h"
#include "qtui/QtUserInterface.h"

#include <QApplication>

namespace app::view {

int RunAdministrator(QApplication& application)
{
    qtui::QtUserInterface ui(nullptr);
    // Step 1: one copy per user.
    common::SingleInstance instance(kSettingsApplication);
    if (!SingleInstanceAllowed(instance, ui)) return 1;

    // Step 2: the installation directory (a warning when the registry has none).
    const common::Registry registry = common::Registry::FromEnvironment();
    QSettingsStore settings;
    // The ODBC data sources of the machine, with the login box of admin/data.
    ui.setLoginDialog(&data::view::AskLogin);
    data::OdbcSettings odbc;
    odbc.mdbDriver = settings.value(kOdbcSection, kMdbDriverKey, odbc.mdbDriver);
    odbc.sqlServerUser = settings.value(kOdbcSection, kSqlServerUserKey);
    data::OdbcConnections connections(ui, odbc);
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
    ui.setParent(&window);
    mainDialogs.setParent(&window);
    editorDialogs.setParent(&window);
    logic.start();
    window.syncAll();
    window.placeOnScreen();
    window.show();
    return application.exec();
}

} // namespace app::view
