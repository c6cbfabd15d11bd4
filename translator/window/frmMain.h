// frmMain, the translator's window: three path fields with their "..."
// buttons, the status line and OK / Apply / Cancel. Everything it decides is
// asked of trx::MainForm; this class only mirrors the model in widgets, and
// is the UserInterface (message boxes, questions, status line) the model and
// the conversion talk to.
#pragma once

#include <trx/MainForm.h>
#include <trx/UserInterface.h>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trx {

class frmMain : public QDialog, public UserInterface {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    MainForm& form() { return form_; }

    // UserInterface
    void showMessage(std::string_view text, std::string_view title, MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view title, MessageIcon icon, bool defaultNo) override;
    void setStatus(std::string_view text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void build();
    void browse(PathField field);
    void applyClicked();
    void okClicked();
    void syncToModel();
    void syncFromModel();
    QLineEdit* edit(PathField field) const;

    MainForm form_;
    bool syncing_ = false;

    QLabel* lblTitle = nullptr;
    QLabel* lblTrxFile = nullptr;
    QLabel* lblMdbFile = nullptr;
    QLabel* lblLogFile = nullptr;
    QLineEdit* txtTrxFile = nullptr;
    QLineEdit* txtMdbFile = nullptr;
    QLineEdit* txtLogFile = nullptr;
    QPushButton* cmdTrxFile = nullptr;
    QPushButton* cmdMdbFile = nullptr;
    QPushButton* cmdLogFile = nullptr;
    QLabel* lblStat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdExit = nullptr;
};

} // namespace trx
