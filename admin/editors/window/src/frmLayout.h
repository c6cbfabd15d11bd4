// The map properties window's view.
#pragma once

#include "editors/frmLayout.h"
#include "editors/view/EditorView.h"

class QCheckBox;

namespace editors::view {

// View over the editors::frmLayout model. It also overrides activated(), to pass the window's
// activation on to the model before any field is edited or shown again.
class frmLayout : public EditorView {
    Q_OBJECT

public:
    frmLayout(editors::frmLayout& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }
    void activated() override;

protected:
    void mirror() override;

private:
    // Not owned; it must outlive the view.
    editors::frmLayout& model_;
    QLineEdit *txtName, *txtDescription;
    QComboBox* cmbProjection;
    QCheckBox *chkScaleBar, *chkDirection, *chkLegend, *chkMapGrid;
    QPushButton* cmdParams;
};

} // namespace editors::view
