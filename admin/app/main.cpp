// plxadmin: the Plenvia Web Map Administrator, which builds and edits map
// definition files (MDF), one child window per definition.
//
//   plxadmin
//
// The installation directory is the registry's PathName (the hive named by
// $PLENVIA_REGISTRY); the recent files and the window's placement are the
// user's settings ("plxadmin" in QSettings).
#include "app/view/Administrator.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plxadmin"));
    return app::view::RunAdministrator(application);
}
