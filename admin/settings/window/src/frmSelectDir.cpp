// The directory chooser's window.
#include "settings/view/frmSelectDir.h"

#include "qtui/DialogButtons.h"
#include "qtui/QtUserInterface.h"
#include "TextCodec.h"

#include "settings/Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace settings::view {

using detail::toQt;

namespace {

// The entry's path, kept on its list item.
constexpr int kPathRole = Qt::UserRole;

} // namespace

// Lets the user pick a folder from a drive box and an indented folder list, both drawn from a
// model, form_. choose() is the way in: it hands the model a starting path, runs the dialog and
// returns the model's path. Choosing a drive or opening a folder goes to the model first, then
// syncFromModel rebuilds both lists from it. The constructor fills the lists once, and the same
// dialog can be used again.
frmSelectDir::frmSelectDir(const DriveInfo& drives, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<qtui::QtUserInterface>(this, qtui::TextForm::LocalBytes)),
      form_(std::make_unique<settings::frmSelectDir>(*ui_, drives))
{
    setObjectName(QStringLiteral("frmSelectDir"));
    // A title, but no close box: the chooser ends by OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(toQt(kChooserCaption));
    setModal(true);
    build();
    syncFromModel();
}

frmSelectDir::~frmSelectDir() = default;

void frmSelectDir::build()
{
    auto* layout = new QVBoxLayout(this);
    lblDevice = new QLabel(toQt(kDeviceLabel), this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    cmbDevice = new QComboBox(this);
    cmbDevice->setObjectName(QStringLiteral("cmbDevice"));
    lblDevice->setBuddy(cmbDevice);
    lblDirectory = new QLabel(toQt(kDirectoryListLabel), this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    dirList = new QListWidget(this);
    dirList->setObjectName(QStringLiteral("dirList"));
    dirList->setMinimumSize(320, 240);
    lblDirectory->setBuddy(dirList);
    layout->addWidget(lblDevice);
    layout->addWidget(cmbDevice);
    layout->addWidget(lblDirectory);
    layout->addWidget(dirList, 1);

    const qtui::DialogButtons buttons = qtui::MakeDialogButtons(this, toQt(kOkCaption), toQt(kCancelCaption));
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    layout->addLayout(buttons.row);

    // activated is emitted for a user's choice, even of the same drive again, and not for
    // setCurrentIndex.
    connect(cmbDevice, &QComboBox::activated, this, &frmSelectDir::driveChosen);
    // Merely selecting a row tells the model nothing; it has to be activated, by double click or
    // Enter for example.
    connect(dirList, &QListWidget::itemActivated, this, &frmSelectDir::entryOpened);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        form_->ok();
        // Hidden, not closed: the lists keep their place for the next use.
        QDialog::accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectDir::reject);
}

// The result of exec() is not needed: OK and Cancel have each told the model by then, and its path
// is the answer.
std::string frmSelectDir::choose(const std::string& startingPath)
{
    form_->setStartingPath(startingPath);
    syncFromModel();
    exec();
    return form_->path();
}

// Escape also ends here, as QDialog calls this virtual method for it. The lists are rebuilt after
// the model's cancel(), so they match it at the next use.
void frmSelectDir::reject()
{
    form_->cancel();
    syncFromModel();
    QDialog::reject();
}

void frmSelectDir::driveChosen(int index)
{
    // Ignores changes made while the box is being refilled, and an index of -1, which stands for
    // no item.
    if (syncing_ || index < 0) return;
    form_->chooseDrive(detail::fromQt(cmbDevice->itemText(index)));
    syncFromModel();
}

void frmSelectDir::entryOpened(QListWidgetItem* item)
{
    if (!item) return;
    // The path comes from the item's data because its visible text is only an indented name. It is
    // read before syncFromModel, which deletes the item.
    form_->openDirectory(detail::fromQt(item->data(kPathRole).toString()));
    syncFromModel();
}

void frmSelectDir::syncFromModel()
{
    syncing_ = true;
    cmbDevice->clear();
    for (const std::string& drive : form_->driveList()) cmbDevice->addItem(toQt(drive));
    // findText gives -1 for a drive not in the list, which leaves the box without a selection.
    cmbDevice->setCurrentIndex(cmbDevice->findText(toQt(form_->drive())));

    dirList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* current = nullptr;
    // Two spaces per level: an entry at level 3 starts after six.
    for (const DirectoryEntry& entry : form_->directoryEntries()) {
        // The list indents each folder by its depth, as a tree would.
        auto* item =
            new QListWidgetItem(entry.open ? open : closed,
                                QString(entry.level * 2, QLatin1Char(' ')) + toQt(entry.name), dirList);
        item->setData(kPathRole, toQt(entry.path));
        if (entry.path == form_->directory()) current = item;
    }
    // Selected only after the loop, once the list is complete; with no entry matching the model's
    // directory, this step is skipped.
    if (current) dirList->setCurrentItem(current);
    syncing_ = false;
}

} // namespace settings::view
