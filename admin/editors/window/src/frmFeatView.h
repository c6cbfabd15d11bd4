// The feature view editor's view.
#pragma once

#include "editors/frmFeatView.h"
#include "editors/view/EditorView.h"

namespace editors::view {

// View over the editors::frmFeatView model; inside this class the plain name is the view itself,
// hence the qualified type.
class frmFeatView : public EditorView {
    Q_OBJECT

public:
    frmFeatView(editors::frmFeatView& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    // Not owned; it must outlive the view.
    editors::frmFeatView& model_;
    QLineEdit *txtName, *txtClick;
    QComboBox *cmbFeatures, *cmbDisplayRule;
};

} // namespace editors::view
