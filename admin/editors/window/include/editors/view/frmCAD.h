// The extended properties dialog ("Extended Properties"): one modal dialog
// per main window, hidden between uses, shown by the feature set editor
// through the document's runner:
//
//     editors::view::frmCAD dialog(mainWindow);
//     document.setExtendedPropertiesRunner([&](editors::frmCAD& cad) { dialog.run(cad); });
#pragma once

#include "editors/frmCAD.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace editors::view {

class frmCAD : public QDialog {
    Q_OBJECT

public:
    explicit frmCAD(QWidget* mainWindow = nullptr);

    // Shows the dialog modally over the model the document has prepared
    // and returns when OK or Cancel has hidden it.
    void run(editors::frmCAD& model);

    // While the dialog is up (for tests): the model it shows.
    editors::frmCAD* model() const { return model_; }

protected:
    void reject() override;

private:
    void mirror();

    editors::frmCAD* model_ = nullptr;
    QWidget* mainWindow_;
    std::array<QComboBox*, editors::frmCAD::kListCount> cmbProperty{};
    std::array<QLabel*, editors::frmCAD::kListCount> lblProperty{};
    QPushButton *cmdOK, *cmdCancel;
    bool mirroring_ = false;
};

} // namespace editors::view
