// The feature view editor's view.

#include "frmFeatView.h"

#include "FormLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editors::view {

frmFeatView::frmFeatView(editors::frmFeatView& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmFeatView"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 380);
    layout->addWidget(makeLabel("lblName", "Enter view name:", txtName));
    layout->addWidget(txtName);
    cmbFeatures = makeDropDown("cmbFeatures");
    layout->addWidget(makeLabel("lblFeatures", "Select feature set:", cmbFeatures));
    layout->addWidget(cmbFeatures);
    txtClick = makeLineEdit("txtClick");
    layout->addWidget(makeLabel("lblClick", "URL command for \"click\" event:", txtClick));
    layout->addWidget(txtClick);
    cmbDisplayRule = makeDropDown("cmbDisplayRule");
    layout->addWidget(makeLabel("lblDisplayRule", "Select display rule:", cmbDisplayRule));
    layout->addWidget(cmbDisplayRule);

    cmdOK = makeButton("cmdOK", "OK");
    cmdCancel = makeButton("cmdCancel", "Cancel");
    layout->addLayout(DialogButtonRow(cmdOK, cmdCancel));
    setDialogButtons(cmdOK, cmdCancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtName, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setName(modelText(text)); }); });
    connect(txtClick, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setClick(modelText(text)); }); });
    connect(cmbFeatures, &QComboBox::activated, this, [this](int index) {
        forward([&] { model_.chooseFeatureSet(modelText(cmbFeatures->itemText(index))); });
    });
    connect(cmbDisplayRule, &QComboBox::activated, this, [this](int index) {
        forward([&] { model_.chooseDisplayRule(modelText(cmbDisplayRule->itemText(index))); });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { forward([&] { model_.ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancel(); }); });
    chainTabOrder({txtName, cmbFeatures, txtClick, cmbDisplayRule, cmdOK, cmdCancel});
}

void frmFeatView::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showEntries(cmbFeatures, model_.featureSetList().entries());
    showChoice(cmbFeatures, model_.featureSet());
    showText(txtClick, model_.click());
    showEntries(cmbDisplayRule, model_.displayRuleList().entries());
    showChoice(cmbDisplayRule, model_.displayRule());
    showEnabled(cmdOK, model_.okEnabled());
    showEnabled(cmdCancel, model_.cancelEnabled());
}

} // namespace editors::view
