// The display rule editor's view.
#pragma once

#include "editors/frmDisplayRule.h"
#include "editors/view/EditorView.h"

class QCheckBox;

namespace editors::view {

// View over an editors::frmDisplayRule, a model class of the same name one namespace up. Inside
// this class the plain name means the view, so the model has to be written with its namespace.
class frmDisplayRule : public EditorView {
    Q_OBJECT

public:
    frmDisplayRule(editors::frmDisplayRule& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    // Held by reference and not owned: the model must outlive the view.
    editors::frmDisplayRule& model_;
    QLineEdit *txtName, *txtColorMap, *txtFontMap, *txtFontName, *txtCharSize, *txtFontChar;
    QLabel* lblFontName;
    QCheckBox* chkDefault;
    QComboBox *cmbColor, *cmbFill, *cmbWeight, *cmbStyle;
    QPushButton *cmdColorMapBrowse, *cmdFontMapBrowse;
};

} // namespace editors::view
