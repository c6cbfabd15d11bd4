// The system settings dialog's window: the cache frame (txtWwwCache with its
// "..." button cmdCacheDir, txtPlxCacheClean), the logging frame
// (cmbPlxLogging), the installation report in txtDiagnostics, OK and Cancel.
// Everything it decides is asked of settings::frmRegEdit; this class mirrors
// the model in widgets and forwards the clicks.
#pragma once

#include "settings/frmRegEdit.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace qtui {
class QtUserInterface;
}

namespace settings::view {

class frmRegEdit : public QDialog {
    Q_OBJECT
public:
    // The chooser serves "..."; reportFolder is where the report is written.
    frmRegEdit(const common::Registry& registry, const DriveInfo& drives, DirectoryChooser& chooser,
               std::string reportFolder, QWidget* parent = nullptr);
    ~frmRegEdit() override;

    settings::frmRegEdit& form() { return *form_; }

    // Reads the registry into the fields and writes and shows the report.
    void load();

private:
    void build();
    void okClicked();
    void browseClicked();
    void syncToModel();
    void syncFromModel();

    std::unique_ptr<qtui::QtUserInterface> ui_;
    std::unique_ptr<settings::frmRegEdit> form_;
    DirectoryChooser& chooser_;

    QGroupBox* fraCache = nullptr;
    QLabel* lblWwwCache = nullptr;
    QLineEdit* txtWwwCache = nullptr;
    QPushButton* cmdCacheDir = nullptr;
    QLabel* lblPlxCacheClean = nullptr;
    QLineEdit* txtPlxCacheClean = nullptr;
    QGroupBox* fraLogging = nullptr;
    QComboBox* cmbPlxLogging = nullptr;
    QGroupBox* fraDiagnostics = nullptr;
    QTextEdit* txtDiagnostics = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace settings::view
