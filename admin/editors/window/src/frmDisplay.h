// The display set editor's view.
#pragma once

#include "editors/frmDisplay.h"
#include "editors/view/EditorView.h"

namespace editors::view {

// Form over a display set model, held by reference, so the model must outlive it. Both lists share
// selectionChanged for reporting changes, and mirror brings the model's state back to the widgets.
class frmDisplay : public EditorView {
    Q_OBJECT

public:
    frmDisplay(editors::frmDisplay& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    void selectionChanged(QListWidget* list, ViewList which);

    editors::frmDisplay& model_;
    QLineEdit* txtName;
    QComboBox* cmbThreshold;
    QListWidget *lstFeature, *lstHotspot;
};

} // namespace editors::view
