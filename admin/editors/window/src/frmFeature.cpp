// The feature set editor's view.

#include "frmFeature.h"

#include "FormLayout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace editors::view {

// Lays the window out as a grid of three columns: available features on the left, the arrow
// buttons in the middle, the selected features on the right. Wiring follows once the widgets
// exist, since the member pointers are unset before that.
frmFeature::frmFeature(editors::frmFeature& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmFeature"));
    auto* layout = new QGridLayout(this);
    txtName = makeLineEdit("txtName", 240);
    layout->addWidget(makeLabel("lblName", "Enter feature set name:", txtName), 0, 0);
    layout->addWidget(txtName, 1, 0);
    cmbSource = makeDropDown("cmbSource");
    layout->addWidget(makeLabel("lblSource", "Select data source:", cmbSource), 0, 2);
    layout->addWidget(cmbSource, 1, 2);

    lstAvailable = makeList("lstAvailable", true);
    lstFeatures = makeList("lstFeatures", true);
    for (QListWidget* list : {lstAvailable, lstFeatures}) list->setFixedSize(240, 220);
    lblAvailable = makeLabel("lblAvailable", "Available features:", lstAvailable);
    lblFeatures = makeLabel("lblFeatures", "Selected features:", lstFeatures);
    layout->addWidget(lblAvailable, 2, 0);
    layout->addWidget(lstAvailable, 3, 0);
    layout->addWidget(lblFeatures, 2, 2);
    layout->addWidget(lstFeatures, 3, 2);

    auto* arrows = new QVBoxLayout;
    // The captions tell what these buttons do, the names do not: cmdRemoveAll is "<" and takes
    // back the marked entries, while cmdRemove is "<<" and takes back all of them. The handlers
    // below follow the captions.
    cmdAdd = makeButton("cmdAdd", ">");
    cmdAddAll = makeButton("cmdAddAll", ">>");
    cmdRemoveAll = makeButton("cmdRemoveAll", "<");
    cmdRemove = makeButton("cmdRemove", "<<");
    cmdEdit = makeButton("cmdEdit", "Edit");
    arrows->addStretch();
    for (QPushButton* button : {cmdAdd, cmdAddAll, cmdRemoveAll, cmdRemove}) {
        button->setFixedWidth(48);
        arrows->addWidget(button);
    }
    arrows->addSpacing(12);
    cmdEdit->setFixedWidth(48);
    arrows->addWidget(cmdEdit);
    arrows->addStretch();
    layout->addLayout(arrows, 3, 1);

    auto* options = new QHBoxLayout;
    optInclude = new QRadioButton(widgetText("Include"), this);
    optInclude->setObjectName(QStringLiteral("optInclude"));
    optExclude = new QRadioButton(widgetText("Exclude"), this);
    optExclude->setObjectName(QStringLiteral("optExclude"));
    // A button group is exclusive by default, so checking one of the two options unchecks the
    // other; mirror() relies on this. The group draws nothing and is owned by the window.
    auto* group = new QButtonGroup(this);
    group->addButton(optInclude);
    group->addButton(optExclude);
    options->addWidget(optInclude);
    options->addWidget(optExclude);
    options->addStretch();
    layout->addLayout(options, 4, 0);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }), 4, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onChosen(cmbSource, [this](const std::string& entry) { model_.chooseSource(entry); });
    // A selection is passed on as marks by these two handlers, not by the buttons, whose calls
    // carry no rows.
    connect(lstAvailable, &QListWidget::itemSelectionChanged, this, &frmFeature::availableSelectionChanged);
    connect(lstFeatures, &QListWidget::itemSelectionChanged, this, &frmFeature::selectedSelectionChanged);
    // A double click does what the ">" button does; the clicked item itself is not passed to the
    // model. In the other list it matches "<" in the same way.
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { forward([&] { model_.add(); }); });
    connect(lstFeatures, &QListWidget::itemDoubleClicked, this,
            [this] { forward([&] { model_.removeMarked(); }); });
    onClicked(cmdAdd, [this] { model_.add(); });
    onClicked(cmdAddAll, [this] { model_.addAll(); });
    onClicked(cmdRemoveAll, [this] { model_.removeMarked(); });
    onClicked(cmdRemove, [this] { model_.removeAll(); });
    onClicked(cmdEdit, [this] { model_.edit(); });
    onClicked(optInclude, [this] { model_.setExclude(false); });
    onClicked(optExclude, [this] { model_.setExclude(true); });
    chainTabOrder({txtName, cmbSource, lstAvailable, cmdAdd, cmdAddAll, cmdRemoveAll, cmdRemove, cmdEdit,
                   lstFeatures, optInclude, optExclude, okButton(), cancelButton()});
}

// The signal does not say which rows changed, so every row is compared with the model's mark and
// just the differences are sent. With marks {true, false, false} and rows 0 and 2 selected, the
// single call is markAvailable(2, true).
void frmFeature::availableSelectionChanged()
{
    forward([&] {
        const std::vector<bool> marks = model_.availableMarks();
        // Stops at the shorter of list and marks, so neither item(i) nor marks[i] can run past its
        // end when the two lengths differ.
        for (int i = 0; i < lstAvailable->count() && i < static_cast<int>(marks.size()); ++i) {
            const bool selected = lstAvailable->item(i)->isSelected();
            if (marks[static_cast<std::size_t>(i)] != selected)
                model_.markAvailable(static_cast<std::size_t>(i), selected);
        }
    });
}

// The counterpart of availableSelectionChanged() for the right-hand list: the same comparison by
// row, with the differences going to markSelected().
void frmFeature::selectedSelectionChanged()
{
    forward([&] {
        const std::vector<bool>& marks = model_.selectedMarks();
        for (int i = 0; i < lstFeatures->count() && i < static_cast<int>(marks.size()); ++i) {
            const bool selected = lstFeatures->item(i)->isSelected();
            if (marks[static_cast<std::size_t>(i)] != selected)
                model_.markSelected(static_cast<std::size_t>(i), selected);
        }
    });
}

// Shows the model's state in the widgets. In each list the entries come before the choice or the
// marks, because marks are matched to rows by position and need the rows in place.
void frmFeature::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showEntries(cmbSource, model_.sourceList().entries());
    showChoice(cmbSource, model_.source());
    showEntries(lstAvailable, model_.availableEntries());
    showSelected(lstAvailable, model_.availableMarks());
    showEntries(lstFeatures, model_.selectedEntries());
    showSelected(lstFeatures, model_.selectedMarks());
    const bool lists = model_.listsEnabled();
    // The element type is spelled out because lists, labels and buttons are of different classes
    // and a bare braced list would have no common type.
    for (QWidget* w : std::initializer_list<QWidget*>{lstAvailable, lstFeatures, lblAvailable, lblFeatures,
                                                      cmdAdd, cmdAddAll, cmdRemoveAll, cmdRemove})
        showEnabled(w, lists);
    showEnabled(cmdEdit, model_.editEnabled());
    {
        // The blockers keep the two buttons from emitting signals while the model's value is
        // shown, and end with this block. Going from Exclude to Include, setChecked(false) on
        // optExclude has no effect, as an exclusive group keeps its checked button;
        // setChecked(true) on optInclude then unchecks it. Both calls are therefore needed.
        const QSignalBlocker include(optInclude), exclude(optExclude);
        optExclude->setChecked(model_.exclude());
        optInclude->setChecked(!model_.exclude());
    }
    showEnabled(optInclude, model_.includeExcludeEnabled());
    showEnabled(optExclude, model_.includeExcludeEnabled());
    showDialogButtons(model_);
}

} // namespace editors::view
