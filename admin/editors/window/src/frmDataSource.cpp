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

// Builds the data source form, sends edits to the model and lets mirror write the model's state
// back. File fields can be typed in or filled through the file dialogs, and three groups of
// widgets are switched on and off by the model. Connect strings need the most care: a typed one
// reaches the model as text, a picked one only as its position, because the text in the list is
// masked and could not serve as the real string.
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

    // A label over a field with its button at the right.
    const auto addFieldRows = [layout](int row, QLabel* label, QWidget* field, QPushButton* button) {
        // Each block takes two grid rows. Row 4 puts the label in row 4 across both columns, with
        // the field and its button in row 5, so the next blocks start at 6 and 8 and the OK row at
        // 10.
        layout->addWidget(label, row, 0, 1, 2);
        layout->addWidget(field, row + 1, 0);
        layout->addWidget(button, row + 1, 1);
    };
    txtDbname = makeLineEdit("txtDbname", 320);
    cmdDbname = makeButton("cmdDbname", "...");
    lblDbname = makeLabel("lblDbname", "Enter data source:", txtDbname);
    addFieldRows(4, lblDbname, txtDbname, BrowseButton(cmdDbname));

    cmbODBC = new QComboBox(this);
    cmbODBC->setObjectName(QStringLiteral("cmbODBC"));
    cmbODBC->setEditable(true);
    // Keeps typed text out of the list, whose positions must stay equal to those in the model's
    // connectList.
    cmbODBC->setInsertPolicy(QComboBox::NoInsert);
    cmbODBC->setMinimumWidth(320);
    cmdTest = makeButton("cmdTest", "Test");
    lblODBC = makeLabel("lblODBC", "Select ODBC connect string:", cmbODBC);
    addFieldRows(6, lblODBC, cmbODBC, cmdTest);

    txtSeed = makeLineEdit("txtSeed", 320);
    cmdSeed = makeButton("cmdSeed", "...");
    lblSeed = makeLabel("lblSeed", "Enter seed file:", txtSeed);
    addFieldRows(8, lblSeed, txtSeed, BrowseButton(cmdSeed));

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }), 10, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onChosen(cmbServer, [this](const std::string& entry) { model_.chooseServer(entry); });
    // Typing changes only the text; leaving the field checks and probes it.
    onTextEdited(txtDbname, [this](const std::string& text) { model_.setDbname(text); });
    // Kept apart from the edit handler so that the check runs once on a finished entry and not on
    // each keystroke.
    onFocusLeft(txtDbname, [this] { model_.dbnameLeft(); });
    onDoubleClick(txtDbname, [this] { model_.dbnameDoubleClicked(); });
    onClicked(cmdDbname, [this] {
        // A cancelled dialog yields no value, and the model is then left as it was.
        if (auto path = dialogs().openFile(model_.dbnameDialog())) model_.dbnameChosen(*path);
    });
    onTextEdited(cmbODBC->lineEdit(), [this](const std::string& text) { model_.setConnectText(text); });
    // Passes the index and not the entry's text, which would hand the masked string to the model.
    connect(cmbODBC, &QComboBox::activated, this,
            [this](int index) { forward([&] { model_.chooseConnectEntry(index); }); });
    onClicked(cmdTest, [this] { model_.test(); });
    onTextEdited(txtSeed, [this](const std::string& text) { model_.setSeedFile(text); });
    onClicked(cmdSeed, [this] {
        if (auto path = dialogs().openFile(model_.seedDialog())) model_.seedChosen(*path);
    });
    chainTabOrder({txtName, cmbServer, txtDbname, cmdDbname, cmbODBC, cmdTest, txtSeed, cmdSeed, okButton(),
                   cancelButton()});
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
    // Keeps the order of connectList, so an index means the same entry in both lists.
    for (const std::string& entry : model_.connectList()) shown.push_back(MaskedConnectString(entry));
    showEntries(cmbODBC, shown);
    {
        // Holds back the combo box's own signals while its index and text are set, so that the
        // update isn't taken for a choice. The braces end the blocking before the other widgets
        // are handled.
        const QSignalBlocker blocker(cmbODBC);
        // The index is set before the text, because changing it on an editable combo box also
        // replaces the edit text.
        if (cmbODBC->currentIndex() != model_.connectSelection())
            cmbODBC->setCurrentIndex(model_.connectSelection());
        // A chosen entry shows masked; what the person types shows as typed.
        const int chosen = model_.connectSelection();
        // With a selection of 2 the field shows shown[2]; with -1 it shows connectText unchanged.
        // A selection must therefore be below the size of connectList.
        const QString text =
            widgetText(chosen >= 0 ? shown[static_cast<std::size_t>(chosen)] : model_.connectText());
        // Setting the text moves the cursor to the end, so equal text is left alone and typing in
        // the middle isn't disturbed.
        if (cmbODBC->currentText() != text) cmbODBC->setEditText(text);
    }

    // The label, field and button of a block share one flag, so they can't get out of step.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDbname, lblDbname, cmdDbname})
        showEnabled(w, model_.dbnameEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{cmbODBC, lblODBC, cmdTest})
        showEnabled(w, model_.connectEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{txtSeed, lblSeed, cmdSeed})
        showEnabled(w, model_.seedEnabled());
    showEnabled(cmbPDX, model_.pdxEnabled());
    showEnabled(lblPDX, model_.pdxEnabled());
    showDialogButtons(model_);
}

} // namespace editors::view
