// The threshold editor's view.

#include "frmThreshold.h"

#include "FormLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

// Builds the name field, the hidden type list and the framed pair of limits, then wires them to
// the model. The limits travel as text in both directions, so this view neither parses nor
// compares them.
frmThreshold::frmThreshold(editors::frmThreshold& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmThreshold"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 240);
    addLabelled(layout, "lblName", "Enter threshold name:", txtName);

    // The type is always BY_RANGE: list and label are never shown.
    cmbType = makeDropDown("cmbType");
    QLabel* lblType = makeLabel("lblType", "Select threshold type:", cmbType);
    // Filled once, here: typeEntries() is static and does not depend on the model's state, so
    // mirror() has just the choice to show.
    showEntries(cmbType, editors::frmThreshold::typeEntries());
    cmbType->hide();
    lblType->hide();

    fraRange = new QGroupBox(widgetText("Display by range "), this);
    fraRange->setObjectName(QStringLiteral("fraRange"));
    // A layout installed on the frame makes the frame the parent of the widgets added to it.
    // Hiding fraRange therefore hides both limits and their labels.
    auto* range = new QVBoxLayout(fraRange);
    txtMin = makeLineEdit("txtMin");
    txtMax = makeLineEdit("txtMax");
    // The labels take their wording from the model, and mirror() sets it again later. Each is made
    // after its field, which makeLabel() needs as an argument.
    lblMin = makeLabel("lblMin", model_.minLabel(), txtMin);
    lblMax = makeLabel("lblMax", model_.maxLabel(), txtMax);
    range->addWidget(lblMin);
    range->addWidget(txtMin);
    range->addWidget(lblMax);
    range->addWidget(txtMax);
    layout->addWidget(fraRange);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    // The window follows the layout's size hint, so it shrinks when the frame is hidden and cannot
    // be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onTextEdited(txtMin, [this](const std::string& text) { model_.setMinimum(text); });
    onTextEdited(txtMax, [this](const std::string& text) { model_.setMaximum(text); });
    onChosen(cmbType, [this](const std::string& entry) { model_.chooseType(entry); });
    // The type list is left out, being hidden.
    chainTabOrder({txtName, txtMin, txtMax, okButton(), cancelButton()});
}

void frmThreshold::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showChoice(cmbType, model_.thresholdType());
    // Acts on the whole frame; the four widgets inside need no call of their own.
    showVisible(fraRange, model_.rangeVisible());
    showText(lblMin, model_.minLabel());
    showText(lblMax, model_.maxLabel());
    showText(txtMin, model_.minimum());
    showText(txtMax, model_.maximum());
    showDialogButtons(model_);
}

} // namespace editors::view
