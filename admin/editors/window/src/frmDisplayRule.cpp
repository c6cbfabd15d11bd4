// The display rule editor's view.

#include "frmDisplayRule.h"

#include "FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace editors::view {

// Builds the display rule form in two group boxes, one for files and fonts and one for display
// characteristics, and connects it to the model. Text edits, list choices and picked files all go
// to the model, and mirror brings its state back to the widgets. The four characteristic lists are
// handled alike, each paired with the RuleList value that names it to the model, so that value
// must match in the constructor and in mirror.
frmDisplayRule::frmDisplayRule(editors::frmDisplayRule& model, FileDialogs& fileDialogs, QWidget* parent)
    : EditorView(fileDialogs, parent), model_(model)
{
    setObjectName(QStringLiteral("frmDisplayRule"));
    auto* layout = new QVBoxLayout(this);

    txtName = makeLineEdit("txtName", 260);
    addLabelled(layout, "lblName", "Enter display rule name:", txtName);
    // No handler is connected to this box; it only carries the model's flag, which mirror sets.
    chkDefault = new QCheckBox(widgetText("Default"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkDefault->setEnabled(false);
    chkDefault->hide(); // the default mark is set by New only

    auto* files = new QGroupBox(widgetText("Files and fonts  "), this);
    files->setObjectName(QStringLiteral("fraFiles"));
    // The layout is installed on the group box, so widgets added to it become children of the box
    // and move and hide with it.
    auto* filesLayout = new QGridLayout(files);
    txtColorMap = makeLineEdit("txtColorMap", 260);
    cmdColorMapBrowse = makeButton("cmdColorMapBrowse", "...");
    txtFontMap = makeLineEdit("txtFontMap", 260);
    cmdFontMapBrowse = makeButton("cmdFontMapBrowse", "...");
    txtFontName = makeLineEdit("txtFontName", 260);
    // Kept as a member, unlike the other labels here, because mirror enables and disables it
    // together with its field.
    lblFontName = makeLabel("lblFontName", "Enter font name:", txtFontName);
    filesLayout->addWidget(makeLabel("lblColorMap", "Enter color map:", txtColorMap), 0, 0, 1, 2);
    filesLayout->addWidget(txtColorMap, 1, 0);
    // BrowseButton returns the button it was given after fixing its width, so the call can stand
    // in place of the button.
    filesLayout->addWidget(BrowseButton(cmdColorMapBrowse), 1, 1);
    filesLayout->addWidget(makeLabel("lblFontMap", "Enter font resource file:", txtFontMap), 2, 0, 1, 2);
    filesLayout->addWidget(txtFontMap, 3, 0);
    filesLayout->addWidget(BrowseButton(cmdFontMapBrowse), 3, 1);
    filesLayout->addWidget(lblFontName, 4, 0, 1, 2);
    // The font name has no browse button, so the second column stays empty in this row.
    filesLayout->addWidget(txtFontName, 5, 0);
    layout->addWidget(files);

    auto* display = new QGroupBox(widgetText("Display characteristics  "), this);
    display->setObjectName(QStringLiteral("fraDisplay"));
    auto* displayLayout = new QGridLayout(display);
    cmbColor = makeDropDown("cmbColor");
    cmbFill = makeDropDown("cmbFill");
    cmbWeight = makeDropDown("cmbWeight");
    cmbStyle = makeDropDown("cmbStyle");
    txtCharSize = makeLineEdit("txtCharSize");
    txtFontChar = makeLineEdit("txtFontChar");
    // Two labelled fields a row.
    const struct {
        const char* label;
        const char* text;
        // The common base type lets combo boxes and line edits stand in one table.
        QWidget* field;
    } cells[] = {{"lblColor", "Color:", cmbColor},
                 {"lblFill", "Fill Color:", cmbFill},
                 {"lblWeight", "Weight:", cmbWeight},
                 {"lblStyle", "Style:", cmbStyle},
                 {"lblCharSize", "Char. size:", txtCharSize},
                 {"lblFontChar", "Font char.:", txtFontChar}};
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        // Every pair of fields takes four columns, label and field twice. Field 3 gets row 1 and
        // column 2, with its label in column 2 and its combo box in column 3; field 4 starts row 2
        // at column 0.
        const int row = static_cast<int>(i / 2), column = static_cast<int>(i % 2 * 2);
        displayLayout->addWidget(makeLabel(cells[i].label, cells[i].text, cells[i].field), row, column);
        displayLayout->addWidget(cells[i].field, row, column + 1);
    }
    layout->addWidget(display);

    layout->addLayout(makeDialogButtons([this] { model_.ok(); }, [this] { model_.cancel(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // To add a characteristic list, extend this table as well as the cells above, the tab order
    // and mirror.
    const std::pair<QComboBox*, RuleList> lists[] = {{cmbColor, RuleList::Color},
                                                     {cmbFill, RuleList::Fill},
                                                     {cmbWeight, RuleList::Weight},
                                                     {cmbStyle, RuleList::Style}};
    for (const auto& [combo, list] : lists) {
        // The entries come from a static function and don't depend on the model's state, so they
        // are filled in once here.
        showEntries(combo, editors::frmDisplayRule::listEntries(list));
        // The capture copies the RuleList value, because the handler runs long after the loop and
        // its variables are gone.
        onChosen(combo,
                 [this, list = list](const std::string& entry) { model_.chooseListEntry(list, entry); });
    }
    onTextEdited(txtName, [this](const std::string& text) { model_.setName(text); });
    onTextEdited(txtColorMap, [this](const std::string& text) { model_.setColorMap(text); });
    onTextEdited(txtFontMap, [this](const std::string& text) { model_.setFontMap(text); });
    onTextEdited(txtFontName, [this](const std::string& text) { model_.setFontName(text); });
    onTextEdited(txtCharSize, [this](const std::string& text) { model_.setCharSize(text); });
    onTextEdited(txtFontChar, [this](const std::string& text) { model_.setFontChar(text); });
    onClicked(cmdColorMapBrowse, [this] {
        // The path goes to the model and not into the field, so the model can work on it before it
        // is shown. Cancelling gives no value and changes nothing.
        if (auto path = dialogs().openFile(model_.colorMapDialog())) model_.colorMapChosen(*path);
    });
    onClicked(cmdFontMapBrowse, [this] {
        if (auto path = dialogs().openFile(model_.fontMapDialog())) model_.fontMapChosen(*path);
    });
    // Only the font file field reacts to a double click; the color map is browsed for through its
    // button alone.
    onDoubleClick(txtFontMap, [this] { model_.fontMapDoubleClicked(); });

    // Each browse button follows its own field, and the hidden default box is left out so that it
    // takes no part in tabbing.
    chainTabOrder({txtName, txtColorMap, cmdColorMapBrowse, txtFontMap, cmdFontMapBrowse, txtFontName,
                   cmbColor, cmbFill, cmbWeight, cmbStyle, txtCharSize, txtFontChar, okButton(),
                   cancelButton()});
}

void frmDisplayRule::mirror()
{
    showText(txtName, model_.name());
    showEnabled(txtName, model_.nameEnabled());
    // Can be set directly, since nothing listens to the box and the change can't travel back to
    // the model.
    chkDefault->setChecked(model_.isDefault());
    showText(txtColorMap, model_.colorMap());
    showText(txtFontMap, model_.fontMap());
    showText(txtFontName, model_.fontName());
    // The field and its label take the same flag, so a disabled field never keeps an active
    // caption.
    showEnabled(txtFontName, model_.fontNameEnabled());
    showEnabled(lblFontName, model_.fontNameEnabled());
    showText(txtCharSize, model_.charSize());
    showText(txtFontChar, model_.fontChar());
    // Only the choice is refreshed; the entries stay as the constructor filled them.
    showChoice(cmbColor, model_.listChoice(RuleList::Color));
    showChoice(cmbFill, model_.listChoice(RuleList::Fill));
    showChoice(cmbWeight, model_.listChoice(RuleList::Weight));
    showChoice(cmbStyle, model_.listChoice(RuleList::Style));
    showDialogButtons(model_);
}

} // namespace editors::view
