// The map properties window's view.

#include "frmLayout.h"

#include "FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

// Builds the two visible fields and a set of hidden controls, then wires just the fields: the
// hidden controls get no handler, no place in the layout and no stop in the tab order.
frmLayout::frmLayout(editors::frmLayout& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmLayout"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 360);
    addLabelled(layout, "lblName", "Enter map name:", txtName);
    txtDescription = makeLineEdit("txtDescription", 360);
    addLabelled(layout, "lblDescription", "Enter description:", txtDescription);

    // Controls of a design never finished: kept (their values are part of
    // the accepted values), never shown nor enabled.
    cmbProjection = makeDropDown("cmbProjection");
    // Needed in this constructor alone, to be hidden with its list, so it is no member.
    QLabel* lblProjection = makeLabel("lblProjection", "Select projection:", cmbProjection);
    cmdParams = makeButton("cmdParams", "Params");
    chkScaleBar = new QCheckBox(widgetText("Scale Bar"), this);
    chkDirection = new QCheckBox(widgetText("North Arrow"), this);
    chkLegend = new QCheckBox(widgetText("Legend"), this);
    chkMapGrid = new QCheckBox(widgetText("Map Grid"), this);
    chkScaleBar->setObjectName(QStringLiteral("chkScaleBar"));
    chkDirection->setObjectName(QStringLiteral("chkDirection"));
    chkLegend->setObjectName(QStringLiteral("chkLegend"));
    chkMapGrid->setObjectName(QStringLiteral("chkMapGrid"));
    // An explicit hide() is needed: a child that was never hidden would appear together with its
    // window, even without a place in the layout. Hidden explicitly, it stays so when the window
    // is shown.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             cmbProjection, lblProjection, cmdParams, chkScaleBar, chkDirection, chkLegend, chkMapGrid}) {
        hidden->setEnabled(false);
        hidden->hide();
    }

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onTextEdited(txtDescription, [this](const std::string& text) { model_.setDescription(text); });
    chainTabOrder({txtName, txtDescription, okButton(), cancelButton()});
}

// Tells the model that the window was activated, by way of forward() like the other events that
// views pass on directly.
void frmLayout::activated()
{
    forward([&] { model_.activated(); });
}

// Shows the model's state, hidden check boxes included, so that they hold the model's values
// although nobody sees them. The projection list is not touched here.
void frmLayout::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showText(txtDescription, model_.description());
    // Set directly: no handler is connected to these boxes here, so the change does not come back
    // to the model as an edit.
    chkScaleBar->setChecked(model_.scaleBar());
    chkDirection->setChecked(model_.northArrow());
    chkLegend->setChecked(model_.legend());
    chkMapGrid->setChecked(model_.mapGrid());
    // Just the OK button follows the model; this window does not use showDialogButtons() as the
    // other editors do.
    showEnabled(okButton(), model_.okEnabled());
}

} // namespace editors::view
