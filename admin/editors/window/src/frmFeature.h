// The feature set editor's view.
#pragma once

#include "editors/frmFeature.h"
#include "editors/view/EditorView.h"

class QRadioButton;

namespace editors::view {

// View over the editors::frmFeature model. Besides the usual setters it has two slots that turn
// list selections into marks held by the model, which mirror() shows again as selections.
class frmFeature : public EditorView {
    Q_OBJECT

public:
    frmFeature(editors::frmFeature& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    void availableSelectionChanged();
    void selectedSelectionChanged();

    // Not owned; it must outlive the view.
    editors::frmFeature& model_;
    QLineEdit* txtName;
    QComboBox* cmbSource;
    QLabel *lblAvailable, *lblFeatures;
    QListWidget *lstAvailable, *lstFeatures;
    QPushButton *cmdAdd, *cmdAddAll, *cmdRemoveAll, *cmdRemove, *cmdEdit;
    QRadioButton *optInclude, *optExclude;
};

} // namespace editors::view
