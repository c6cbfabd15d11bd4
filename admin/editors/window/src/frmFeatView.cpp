// The feature view editor's view.

#include "frmFeatView.h"

#include "FormLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

// Builds the widgets, then wires each input to a setter of the model; mirror() is the way back.
// The lambdas capture this and run after the constructor has returned, so the model behind model_
// must still exist then.
frmFeatView::frmFeatView(editors::frmFeatView& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmFeatView"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 380);
    addLabelled(layout, "lblName", "Enter view name:", txtName);
    cmbFeatures = makeDropDown("cmbFeatures");
    addLabelled(layout, "lblFeatures", "Select feature set:", cmbFeatures);
    txtClick = makeLineEdit("txtClick");
    addLabelled(layout, "lblClick", "URL command for \"click\" event:", txtClick);
    cmbDisplayRule = makeDropDown("cmbDisplayRule");
    addLabelled(layout, "lblDisplayRule", "Select display rule:", cmbDisplayRule);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    // Pins the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onTextEdited(txtClick, [this](const std::string& text) { model_.setClick(text); });
    onChosen(cmbFeatures, [this](const std::string& entry) { model_.chooseFeatureSet(entry); });
    onChosen(cmbDisplayRule, [this](const std::string& entry) { model_.chooseDisplayRule(entry); });
    // Stays last: the widget pointers have no value until the lines above assign them.
    chainTabOrder({txtName, cmbFeatures, txtClick, cmbDisplayRule, okButton(), cancelButton()});
}

// Copies the model's state into the widgets and reads nothing back from them, so the model's value
// wins wherever the two differ.
void frmFeatView::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    // Both lists get their entries before their choice, which is one of those entries.
    showEntries(cmbFeatures, model_.featureSetList().entries());
    showChoice(cmbFeatures, model_.featureSet());
    showText(txtClick, model_.click());
    showEntries(cmbDisplayRule, model_.displayRuleList().entries());
    showChoice(cmbDisplayRule, model_.displayRule());
    showDialogButtons(model_);
}

} // namespace editors::view
