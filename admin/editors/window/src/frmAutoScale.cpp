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

frmAutoScale::frmAutoScale(editors::frmAutoScale& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmAutoScale"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 260);
    layout->addWidget(makeLabel("lblName", "Enter autoscale rule name:", txtName));
    layout->addWidget(txtName);
    cmbRuleType = makeDropDown("cmbRuleType");
    showEntries(cmbRuleType, editors::frmAutoScale::ruleTypeEntries());
    layout->addWidget(makeLabel("lblRuleType", "Select rule type:", cmbRuleType));
    layout->addWidget(cmbRuleType);
    txtRange = makeLineEdit("txtRange");
    lblRange = makeLabel("lblRange", model_.rangeLabel(), txtRange);
    layout->addWidget(lblRange);
    layout->addWidget(txtRange);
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

    cmdOK = makeButton("cmdOK", "OK");
    cmdCancel = makeButton("cmdCancel", "Cancel");
    layout->addLayout(DialogButtonRow(cmdOK, cmdCancel));
    setDialogButtons(cmdOK, cmdCancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtName, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setName(modelText(text)); }); });
    connect(txtRange, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setNumber(modelText(text)); }); });
    connect(txtMin, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setMinimum(modelText(text)); }); });
    connect(txtMax, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setMaximum(modelText(text)); }); });
    connect(cmbRuleType, &QComboBox::activated, this, [this](int index) {
        forward([&] { model_.chooseRuleType(modelText(cmbRuleType->itemText(index))); });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { forward([&] { model_.ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancel(); }); });
    chainTabOrder({txtName, cmbRuleType, txtRange, txtMin, txtMax, cmdOK, cmdCancel});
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
    showEnabled(cmdOK, model_.okEnabled());
    showEnabled(cmdCancel, model_.cancelEnabled());
}

} // namespace editors::view
