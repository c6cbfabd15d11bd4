// The extended properties dialog.

#include "editors/view/frmCAD.h"

#include "qtui/DialogButtons.h"
#include "qtui/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace editors::view {

namespace {

// Shows a modal dialog of property lists over a model that is lent to it for one run. The
// constructor builds a label and a combo box for each list; run attaches the model, fills the
// widgets through mirror and blocks in exec. A choice goes to the model by list and position, and
// mirror then rereads every list, since one choice may affect the others. Between runs model_ is
// null and the handlers do nothing.
constexpr int kTwipsPerInch = 1440;

// The grid cell of each list: 0 on top, 1 or 2 and 3 below it, then pairs.
struct Cell {
    // The row is that of the label; the combo box goes one row below, which is why the rows in the
    // table step by two.
    int row, column, span;
};
// List 1 covers the cells that lists 2 and 3 share between them, so they overlap unless
// listVisible hides one side.
constexpr std::array<Cell, editors::frmCAD::kListCount> kCells = {{
    {0, 0, 2},
    {2, 0, 2},
    {2, 0, 1},
    {2, 1, 1},
    {4, 0, 1},
    {4, 1, 1},
    {6, 0, 1},
    {6, 1, 1},
    {8, 0, 1},
    {8, 1, 1},
}};

} // namespace

frmCAD::frmCAD(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmCAD"));
    setWindowTitle(qtui::FromCp1252(kCadCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < editors::frmCAD::kListCount; ++i) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cmbProperty_%1").arg(i));
        // States and components may be typed over, but only a chosen entry counts.
        combo->setEditable(i == 2 || i == 3);
        // Without this, Enter would add the typed text as an entry, and positions would no longer
        // match the model's entries.
        if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumWidth(i == 0 ? 420 : 200);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* label = new QLabel(qtui::FromCp1252(editors::frmCAD::label(i)), this);
        label->setObjectName(QStringLiteral("lblProperty_%1").arg(i));
        label->setBuddy(combo);
        const Cell cell = kCells[static_cast<std::size_t>(i)];
        grid->addWidget(label, cell.row, cell.column, 1, cell.span);
        grid->addWidget(combo, cell.row + 1, cell.column, 1, cell.span);
        cmbProperty[static_cast<std::size_t>(i)] = combo;
        lblProperty[static_cast<std::size_t>(i)] = label;
        connect(combo, &QComboBox::activated, this, [this, i](int position) {
            if (mirroring_ || !model_) return;
            model_->select(i, position);
            mirror();
        });
    }
    layout->addLayout(grid);
    const qtui::DialogButtons buttons =
        qtui::MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        model_->ok(); // a beep while every list is on "-- All --"
        // The model decides whether OK succeeded: while it stays visible, the dialog stays open.
        if (!model_->visible()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmCAD::reject);
}

void frmCAD::run(editors::frmCAD& model)
{
    model_ = &model;
    if (mainWindow_) {
        // 1500 twips below and 500 to the right of the main window's corner.
        const QScreen* screen = mainWindow_->screen();
        // At 96 dpi the 500 twips become 500 * 96 / 1440 = 33 pixels and the 1500 twips become
        // 100. The same 96 stands in when there is no screen.
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        const QPoint corner = mainWindow_->frameGeometry().topLeft();
        move(corner + QPoint(static_cast<int>(500 * dpi / kTwipsPerInch),
                             static_cast<int>(1500 * dpi / kTwipsPerInch)));
    }
    mirror();
    exec();
    // An accepted OK has left the model invisible, so this cancels only a model that is still open
    // when exec returns.
    if (model_->visible()) model_->cancel();
    model_ = nullptr;
}

// Escape and the title bar's close button arrive here as well as Cancel, so the model is told
// whichever way the dialog is dismissed.
void frmCAD::reject()
{
    if (model_ && model_->visible()) model_->cancel();
    QDialog::reject();
}

void frmCAD::mirror()
{
    if (!model_) return;
    mirroring_ = true;
    for (int i = 0; i < editors::frmCAD::kListCount; ++i) {
        QComboBox* combo = cmbProperty[static_cast<std::size_t>(i)];
        const std::vector<std::string>& entries = model_->entries(i);
        // The list is rebuilt only when its count or a text differs, because clear would also drop
        // the current entry and any typed text.
        bool same = combo->count() == static_cast<int>(entries.size());
        for (int k = 0; same && k < combo->count(); ++k)
            same = combo->itemText(k) == qtui::FromCp1252(entries[static_cast<std::size_t>(k)]);
        if (!same) {
            const QSignalBlocker blocker(combo);
            combo->clear();
            for (const std::string& entry : entries) combo->addItem(qtui::FromCp1252(entry));
        }
        // Comes after the refill, since adding to an empty combo box makes its first entry
        // current.
        if (combo->currentIndex() != model_->selection(i)) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(model_->selection(i));
        }
        combo->setVisible(model_->listVisible(i));
        lblProperty[static_cast<std::size_t>(i)]->setVisible(model_->listVisible(i));
    }
    cmdOK->setEnabled(model_->okEnabled());
    mirroring_ = false;
}

} // namespace editors::view
