// The directory chooser's window ("Select Directory"): the drive list
// cmbDevice and the directory list dirList over settings::frmSelectDir, with
// OK and Cancel and no close box. Escape is Cancel. A double-click opens a
// folder of the list; OK takes the folder the list has open.
#pragma once

#include "settings/frmRegEdit.h"
#include "settings/frmSelectDir.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qtui {
class QtUserInterface;
}

namespace settings::view {

class frmSelectDir : public QDialog, public DirectoryChooser {
    Q_OBJECT
public:
    frmSelectDir(const DriveInfo& drives, QWidget* parent = nullptr);
    ~frmSelectDir() override;

    settings::frmSelectDir& form() { return *form_; }

    // DirectoryChooser: starts at the path, shows the chooser modally, and
    // returns the path it accepted (or, cancelled, the one it was given).
    std::string choose(const std::string& startingPath) override;

    // Brings the widgets in line with the model.
    void syncFromModel();

protected:
    void reject() override;

private:
    void build();
    void driveChosen(int index);
    void entryOpened(QListWidgetItem* item);

    std::unique_ptr<qtui::QtUserInterface> ui_;
    std::unique_ptr<settings::frmSelectDir> form_;
    bool syncing_ = false;

    QLabel* lblDevice = nullptr;
    QComboBox* cmbDevice = nullptr;
    QLabel* lblDirectory = nullptr;
    QListWidget* dirList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace settings::view
