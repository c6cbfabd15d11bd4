// The data source editor's view. Connect strings are listed and shown with
// their passwords masked; the model holds the full texts.

#include "frmDataSource.h"

#include "FormLayout.h"
#include "editors/DataConnections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace editors::view {

frmDataSource::frmDataSource(editors::frmDataSource& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmDataSource"));
    auto* layout = new QGridLayout(this);
    txtName = makeLineEdit("txtName", 320);
    layout->addWidget(makeLabel("lblName", "Enter data source name:", txtName), 0, 0, 1, 2);
    layout->addWidget(txtName, 1, 0);
    cmbServer = makeDropDown("cmbServer");
    showEntries(cmbServer, editors::frmDataSource::serverEntries());
    layout->addWidget(makeLabel("lblServer", "Select data server:", cmbServer), 2, 0, 1, 2);
    layout->addWidget(cmbServer, 3, 0);
    // Plenvia Data Objects is never offered: its list stays hidden.
    cmbPDX = makeDropDown("cmbPDX");
    lblPDX = makeLabel("lblPDX", "PDX server:", cmbPDX);
    cmbPDX->hide();
    lblPDX->hide();

    txtDbname = makeLineEdit("txtDbname", 320);
    cmdDbname = makeButton("cmdDbname", "...");
    lblDbname = makeLabel("lblDbname", "Enter data source:", txtDbname);
    layout->addWidget(lblDbname, 4, 0, 1, 2);
    layout->addWidget(txtDbname, 5, 0);
    layout->addWidget(BrowseButton(cmdDbname), 5, 1);

    cmbODBC = new QComboBox(this);
    cmbODBC->setObjectName(QStringLiteral("cmbODBC"));
    cmbODBC->setEditable(true);
    cmbODBC->setInsertPolicy(QComboBox::NoInsert);
    cmbODBC->setMinimumWidth(320);
    cmdTest = makeButton("cmdTest", "Test");
    lblODBC = makeLabel("lblODBC", "Select ODBC connect string:", cmbODBC);
    layout->addWidget(lblODBC, 6, 0, 1, 2);
    layout->addWidget(cmbODBC, 7, 0);
    layout->addWidget(cmdTest, 7, 1);

    txtSeed = makeLineEdit("txtSeed", 320);
    cmdSeed = makeButton("cmdSeed", "...");
    lblSeed = makeLabel("lblSeed", "Enter seed file:", txtSeed);
    layout->addWidget(lblSeed, 8, 0, 1, 2);
    layout->addWidget(txtSeed, 9, 0);
    layout->addWidget(BrowseButton(cmdSeed), 9, 1);

    cmdOK = makeButton("cmdOK", "OK");
    cmdCancel = makeButton("cmdCancel", "Cancel");
    layout->addLayout(DialogButtonRow(cmdOK, cmdCancel), 10, 0, 1, 2);
    setDialogButtons(cmdOK, cmdCancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtName, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setName(modelText(text)); }); });
    connect(cmbServer, &QComboBox::activated, this, [this](int index) {
        forward([&] { model_.chooseServer(modelText(cmbServer->itemText(index))); });
    });
    // Typing changes only the text; leaving the field checks and probes it.
    connect(txtDbname, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setDbname(modelText(text)); }); });
    onFocusLeft(txtDbname, [this] { model_.dbnameLeft(); });
    onDoubleClick(txtDbname, [this] { model_.dbnameDoubleClicked(); });
    connect(cmdDbname, &QPushButton::clicked, this, [this] {
        forward([&] {
            if (auto path = dialogs().openFile(model_.dbnameDialog())) model_.dbnameChosen(*path);
        });
    });
    connect(cmbODBC->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setConnectText(modelText(text)); }); });
    connect(cmbODBC, &QComboBox::activated, this,
            [this](int index) { forward([&] { model_.chooseConnectEntry(index); }); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { forward([&] { model_.test(); }); });
    connect(txtSeed, &QLineEdit::textEdited, this,
            [this](const QString& text) { forward([&] { model_.setSeedFile(modelText(text)); }); });
    connect(cmdSeed, &QPushButton::clicked, this, [this] {
        forward([&] {
            if (auto path = dialogs().openFile(model_.seedDialog())) model_.seedChosen(*path);
        });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { forward([&] { model_.ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancel(); }); });
    chainTabOrder(
        {txtName, cmbServer, txtDbname, cmdDbname, cmbODBC, cmdTest, txtSeed, cmdSeed, cmdOK, cmdCancel});
}

void frmDataSource::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    showChoice(cmbServer, model_.serverType());
    showText(txtDbname, model_.dbname());
    showText(txtSeed, model_.seedFile());

    std::vector<std::string> shown;
    shown.reserve(model_.connectList().size());
    for (const std::string& entry : model_.connectList()) shown.push_back(MaskedConnectString(entry));
    showEntries(cmbODBC, shown);
    {
        const QSignalBlocker blocker(cmbODBC);
        if (cmbODBC->currentIndex() != model_.connectSelection())
            cmbODBC->setCurrentIndex(model_.connectSelection());
        // A chosen entry shows masked; what the person types shows as typed.
        const int chosen = model_.connectSelection();
        const QString text =
            widgetText(chosen >= 0 ? shown[static_cast<std::size_t>(chosen)] : model_.connectText());
        if (cmbODBC->currentText() != text) cmbODBC->setEditText(text);
    }

    for (QWidget* w : std::initializer_list<QWidget*>{txtDbname, lblDbname, cmdDbname})
        showEnabled(w, model_.dbnameEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{cmbODBC, lblODBC, cmdTest})
        showEnabled(w, model_.connectEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{txtSeed, lblSeed, cmdSeed})
        showEnabled(w, model_.seedEnabled());
    showEnabled(cmbPDX, model_.pdxEnabled());
    showEnabled(lblPDX, model_.pdxEnabled());
    showEnabled(cmdOK, model_.okEnabled());
    showEnabled(cmdCancel, model_.cancelEnabled());
}

} // namespace editors::view
