// The display set editor's view.

#include "frmDisplay.h"

#include "FormLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

// Builds the display set form, where one set of view names appears in two lists with separate
// selections, one for feature views and one for hotspots. Name and threshold go to the model as
// they change; a list change goes through selectionChanged, which sends only the differences. In
// the other direction mirror refills the lists from the model and restores both selections.
frmDisplay::frmDisplay(editors::frmDisplay& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmDisplay"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 300);
    addLabelled(layout, "lblName", "Enter display set name:", txtName);
    cmbThreshold = makeDropDown("cmbThreshold");
    addLabelled(layout, "lblThreshold", "Select threshold name:", cmbThreshold);
    auto* lists = new QGridLayout;
    lstFeature = makeList("lstFeature", true);
    lstHotspot = makeList("lstHotspot", true);
    for (QListWidget* list : {lstFeature, lstHotspot}) list->setFixedSize(200, 180);
    lists->addWidget(makeLabel("lblFeature", "Select feature view:", lstFeature), 0, 0);
    lists->addWidget(lstFeature, 1, 0);
    lists->addWidget(makeLabel("lblHotspot", "Select hotspot:", lstHotspot), 0, 1);
    lists->addWidget(lstHotspot, 1, 1);
    layout->addLayout(lists);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onChosen(cmbThreshold, [this](const std::string& entry) { model_.chooseThreshold(entry); });
    // The signal doesn't say which items changed, so the handler is given the list and the
    // ViewList value the model knows it by.
    connect(lstFeature, &QListWidget::itemSelectionChanged, this,
            [this] { selectionChanged(lstFeature, ViewList::Display); });
    connect(lstHotspot, &QListWidget::itemSelectionChanged, this,
            [this] { selectionChanged(lstHotspot, ViewList::Hotspot); });
    chainTabOrder({txtName, cmbThreshold, lstFeature, lstHotspot, okButton(), cancelButton()});
}

// Compares every row with the model and reports just the rows that differ. If the model has A
// selected and the person adds C, only C is sent. Rows are matched by their text, so a view's name
// is its identity here.
void frmDisplay::selectionChanged(QListWidget* list, ViewList which)
{
    forward([&] {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const std::string view = modelText(item->text());
            if (model_.isSelected(which, view) != item->isSelected())
                model_.setSelected(which, view, item->isSelected());
        }
    });
}

void frmDisplay::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    // The entries go in before the choice, which has to be found among them.
    showEntries(cmbThreshold, model_.thresholdList().entries());
    showChoice(cmbThreshold, model_.threshold());
    // Fetched once for both lists, so that rows and flags follow the same order.
    const std::vector<std::string> views = model_.viewList().entries();
    for (const auto& [list, which] :
         {std::pair{lstFeature, ViewList::Display}, std::pair{lstHotspot, ViewList::Hotspot}}) {
        showEntries(list, views);
        std::vector<bool> selected(views.size());
        // Flag i belongs to row i of the list just filled, so the two must be built from the same
        // views.
        for (std::size_t i = 0; i < views.size(); ++i) selected[i] = model_.isSelected(which, views[i]);
        showSelected(list, selected);
    }
    showDialogButtons(model_);
}

} // namespace editors::view
