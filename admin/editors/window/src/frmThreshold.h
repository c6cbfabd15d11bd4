// The threshold editor's view.
#pragma once

#include "editors/frmThreshold.h"
#include "editors/view/EditorView.h"

class QGroupBox;

namespace editors::view {

// View over the editors::frmThreshold model. The limits sit in one frame, so that mirror() can
// show or hide them together.
class frmThreshold : public EditorView {
    Q_OBJECT

public:
    frmThreshold(editors::frmThreshold& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    // Not owned; it must outlive the view.
    editors::frmThreshold& model_;
    QLineEdit *txtName, *txtMin, *txtMax;
    QLabel *lblMin, *lblMax;
    QComboBox* cmbType;
    QGroupBox* fraRange;
};

} // namespace editors::view
