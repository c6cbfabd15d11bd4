// The data source editor's view.
#pragma once

#include "editors/frmDataSource.h"
#include "editors/view/EditorView.h"

namespace editors::view {

// Form over a data source model, held by reference, so the model must outlive it. The constructor
// creates the widgets, mirror refreshes them from the model, and focus requests are passed on from
// the model.
class frmDataSource : public EditorView {
    Q_OBJECT

public:
    frmDataSource(editors::frmDataSource& model, FileDialogs& dialogs, QWidget* parent = nullptr);
    std::string takeFocusRequest() override { return model_.takeFocusRequest(); }

protected:
    void mirror() override;

private:
    editors::frmDataSource& model_;
    QLineEdit *txtName, *txtDbname, *txtSeed;
    QLabel *lblDbname, *lblODBC, *lblSeed, *lblPDX;
    QComboBox *cmbServer, *cmbPDX, *cmbODBC;
    QPushButton *cmdDbname, *cmdTest, *cmdSeed;
};

} // namespace editors::view
