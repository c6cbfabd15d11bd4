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

frmThreshold::frmThreshold(editors::frmThreshold& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmThreshold"));
    auto* layout = new QVBoxLayout(this);
    txtName = makeLineEdit("txtName", 240);
    layout->addWidget(makeLabel("lblName", "Enter threshold name:", txtName));
    layout->addWidget(txtName);

    // The type is always BY_RANGE: list and label are never shown.
    cmbType = makeDropDown("cmbType");
    QLabel* lblType = makeLabel("lblType", "Select threshold type:", cmbType);
    showEntries(cmbType, editors::frmThreshold::typeEntries());
    cmbType->hide();
    lblType->hide();

    fraRange = new QGroupBox(widgetText("Display by range "), this);
    fraRange->setObjectName(QStringLiteral("fraRange"));
    auto* range = new QVBoxLayout(fraRange);
    txtMin = makeLineEdit("txtMin");
    txtMax = makeLineEdit("txtMax");
    lblMin = makeLabel("lblMin", model_.minLabel(), txtMin);
    lblMax = makeLabel("lblMax", model_.maxLabel(), txtMax);
    range->addWidget(lblMin);
    range->addWidget(txtMin);
    range->addWidget(lblMax);
    range->addWidget(txtMax);
    layout->addWidget(fraRange);

    cmdOK = makeButton("cmdOK", "OK");
    cmdCancel = makeButton("cmdCancel", "Cancel");
    layout->addLayout(DialogButtonRow(cmdOK, cmdCancel));
    setDialogButtons(cmdOK, cmdCancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtName, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setName(modelText(text)); }); });
    connect(txtMin, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setMinimum(modelText(text)); }); });
    connect(txtMax, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setMaximum(modelText(text)); }); });
    connect(cmbType, &QComboBox::activated, this,
            [this](int index) { forward([&] { model_.chooseType(modelText(cmbType->itemText(index))); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { forward([&] { model_.ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancel(); }); });
    chainTabOrder({txtName, txtMin, txtMax, cmdOK, cmdCancel});
}

void frmThreshold::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showChoice(cmbType, model_.thresholdType());
    showVisible(fraRange, model_.rangeVisible());
    showText(lblMin, model_.minLabel());
    showText(lblMax, model_.maxLabel());
    showText(txtMin, model_.minimum());
    showText(txtMax, model_.maximum());
    showEnabled(cmdOK, model_.okEnabled());
    showEnabled(cmdCancel, model_.cancelEnabled());
}

} // namespace editors::view
