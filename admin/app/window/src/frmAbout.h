// The About box: the application's title in bold, its version and build,
// and the legal notices, with an OK button.
#pragma once

#include <QDialog>

namespace app::view {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* mainWindow);
};

} // namespace app::view
