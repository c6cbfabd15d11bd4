// The autoscale rule editor's view.
#pragma once

#include "editors/frmAutoScale.h"
#include "editors/view/EditorView.h"

namespace editors::view {

// Form over an autoscale rule model, held by reference, so the model must outlive it. The
// constructor sets the widget pointers, and mirror and takeFocusRequest both draw on the model.
class frmAutoScale : public EditorView {
    Q_OBJECT

public:
    frmAutoScale(editors::frmAutoScale& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    editors::frmAutoScale& model_;
    QLineEdit *txtName, *txtRange, *txtMin, *txtMax;
    QLabel *lblRange, *lblMin, *lblMax;
    QComboBox* cmbRuleType;
};

} // namespace editors::view
