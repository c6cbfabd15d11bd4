// The autoscale rule editor's view.

#include "frmAutoScale.h"

#include "FormLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

// Lays out the autoscale rule form and ties it to its model in both directions. Edits and choices
// go straight to the model's setters, while mirror copies the model's state back into the widgets.
// The form keeps no values of its own, so anything new to show needs both a handler here and a
// line in mirror.
frmAutoScale::frmAutoScale(editors::frmAutoScale& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmAutoScale"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 260);
    addLabelled(layout, "lblName", "Enter autoscale rule name:", txtName);
    cmbRuleType = makeDropDown("cmbRuleType");
    // The rule types come from a static function and are filled in once; mirror later sets only
    // the choice.
    showEntries(cmbRuleType, editors::frmAutoScale::ruleTypeEntries());
    addLabelled(layout, "lblRuleType", "Select rule type:", cmbRuleType);
    txtRange = makeLineEdit("txtRange");
    // The captions of the range, minimum and maximum fields belong to the model, so their labels
    // are kept as members for mirror to refresh.
    lblRange = addLabelled(layout, "lblRange", model_.rangeLabel(), txtRange);
    auto* widths = new QGridLayout;
    txtMin = makeLineEdit("txtMin");
    txtMax = makeLineEdit("txtMax");
    lblMin = makeLabel("lblMin", model_.minLabel(), txtMin);
    lblMax = makeLabel("lblMax", model_.maxLabel(), txtMax);
    widths->addWidget(lblMin, 0, 0);
    widths->addWidget(txtMin, 1, 0);
    widths->addWidget(lblMax, 0, 1);
    widths->addWidget(txtMax, 1, 1);
    layout->addLayout(widths);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    // Holds the form at its layout's size hint: the person can't stretch it, and it follows when a
    // caption needs more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onTextEdited(txtRange, [this](const std::string& text) { model_.setNumber(text); });
    onTextEdited(txtMin, [this](const std::string& text) { model_.setMinimum(text); });
    onTextEdited(txtMax, [this](const std::string& text) { model_.setMaximum(text); });
    onChosen(cmbRuleType, [this](const std::string& entry) { model_.chooseRuleType(entry); });
    chainTabOrder({txtName, cmbRuleType, txtRange, txtMin, txtMax, okButton(), cancelButton()});
}

void frmAutoScale::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showChoice(cmbRuleType, model_.ruleType());
    showText(lblRange, model_.rangeLabel());
    showText(lblMin, model_.minLabel());
    showText(lblMax, model_.maxLabel());
    showText(txtRange, model_.number());
    showText(txtMin, model_.minimum());
    showText(txtMax, model_.maximum());
    showDialogButtons(model_);
}

} // namespace editors::view
