// What every editor view shares.

#include "editors/view/EditorView.h"

#include "FormLayout.h"
#include "qtui/Text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace editors::view {

// Carries actions from the widgets to the model and the model's values back to the widgets. A
// signal or filtered event ends in forward(), which runs the model action and then the owner's
// after-action, or sync() when none is set. sync() calls the form's mirror() with mirroring_
// raised, and forward() does nothing while that flag is up, so showing a value cannot start
// another action. After detach() both paths are closed. The make functions build the named
// controls, the on functions connect them, and the show functions are for use in mirror().
EditorView::EditorView(FileDialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {}

EditorView::~EditorView() = default;

void EditorView::sync()
{
    if (!attached_) return;
    mirroring_ = true;
    mirror();
    mirroring_ = false;
}

void EditorView::focusControl(const std::string& name)
{
    // isVisibleTo() asks whether the control would show if this view did, so a request also works
    // before the view itself is on screen.
    if (auto* control = findChild<QWidget*>(QString::fromStdString(name));
        control && control->isEnabled() && control->isVisibleTo(this))
        control->setFocus(Qt::OtherFocusReason);
}

void EditorView::forward(const std::function<void()>& action)
{
    // The first test keeps a late signal from reaching a model that is going away, the second
    // stops changes made by mirror() from coming back as the person's.
    if (!attached_ || mirroring_) return;
    action();
    if (afterAction_)
        afterAction_();
    else
        sync();
}

// Has to run before showDialogButtons() is used, as that reads ok_ and cancel_ without a null
// check.
QHBoxLayout* EditorView::makeDialogButtons(std::function<void()> ok, std::function<void()> cancel)
{
    ok_ = makeButton("cmdOK", "OK");
    cancel_ = makeButton("cmdCancel", "Cancel");
    onClicked(ok_, std::move(ok));
    onClicked(cancel_, std::move(cancel));
    return DialogButtonRow(ok_, cancel_);
}

void EditorView::keyPressEvent(QKeyEvent* event)
{
    // The keys a dialog gives its default and cancel buttons; the fields
    // leave Return and Escape to their window.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // Stays null for other keys, and for a form that made no dialog buttons; the event then
        // goes on to QWidget.
        QPushButton* button = nullptr;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            button = ok_;
        else if (event->key() == Qt::Key_Escape)
            button = cancel_;
        if (button) {
            // A disabled or hidden button is not clicked, yet the key is still accepted, so it
            // does not travel on to the parent window.
            if (button->isEnabled() && button->isVisible()) button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void EditorView::onDoubleClick(QWidget* widget, std::function<void()> action)
{
    // Installing the same filter twice on one widget leaves it installed once, so a field may have
    // both a double click and a focus action without its events being seen twice.
    widget->installEventFilter(this);
    doubleClicks_.emplace_back(widget, std::move(action));
}

void EditorView::onFocusLeft(QWidget* widget, std::function<void()> action)
{
    widget->installEventFilter(this);
    focusLeaves_.emplace_back(widget, std::move(action));
}

bool EditorView::eventFilter(QObject* watched, QEvent* event)
{
    auto run = [&](const auto& actions) {
        // The loop walks the member vector itself, so an action must not register further
        // handlers: growing the vector would invalidate the iteration. A widget registered more
        // than once has its actions run in the order they were added.
        for (const auto& [widget, action] : actions)
            if (widget == watched) forward(action);
    };
    if (event->type() == QEvent::MouseButtonDblClick) {
        run(doubleClicks_);
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this form counts: the window
        // being hidden, another window or a menu taking the focus does not.
        const QWidget* next = QApplication::focusWidget();
        // Qt names the new focus widget before it sends FocusOut, so this is the control being
        // entered; it is null when the focus leaves the program.
        if (next && next != watched && isAncestorOf(next)) run(focusLeaves_);
    }
    // The base class does not consume the event, so the widget still handles it after the action
    // has run.
    return QWidget::eventFilter(watched, event);
}

QLabel* EditorView::makeLabel(const char* name, const std::string& text, QWidget* buddy)
{
    auto* label = new QLabel(widgetText(text), this);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy) label->setBuddy(buddy);
    return label;
}

QLineEdit* EditorView::makeLineEdit(const char* name, int minimumWidth)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (minimumWidth > 0) edit->setMinimumWidth(minimumWidth);
    return edit;
}

QComboBox* EditorView::makeDropDown(const char* name)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    // The width follows the fixed minimum of 12 characters and not the longest entry, so long
    // names do not stretch the form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

QPushButton* EditorView::makeButton(const char* name, const std::string& caption)
{
    auto* button = new QPushButton(widgetText(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    // With auto-default on, a focused button would take Return as its own click, and Return on
    // Cancel would not mean OK.
    button->setAutoDefault(false);
    return button;
}

QLabel* EditorView::addLabelled(QBoxLayout* layout, const char* labelName, const std::string& text,
                                QWidget* field)
{
    QLabel* label = makeLabel(labelName, text, field);
    layout->addWidget(label);
    layout->addWidget(field);
    return label;
}

void EditorView::onTextEdited(QLineEdit* edit, std::function<void(const std::string&)> action)
{
    // textEdited is sent for the person's edits but not for setText(). With this view as the
    // context object, the connection ends when the view is destroyed.
    connect(edit, &QLineEdit::textEdited, this, [this, action = std::move(action)](const QString& text) {
        forward([&] { action(modelText(text)); });
    });
}

void EditorView::onChosen(QComboBox* combo, std::function<void(const std::string&)> action)
{
    // activated is sent only for a choice by the person, and also when the entry chosen is the one
    // already shown.
    connect(combo, &QComboBox::activated, this, [this, combo, action = std::move(action)](int index) {
        forward([&] { action(modelText(combo->itemText(index))); });
    });
}

void EditorView::onClicked(QAbstractButton* button, std::function<void()> action)
{
    // click() raises this signal too, so Return and Escape in keyPressEvent() take the same path
    // as the mouse.
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] { forward(action); });
}

QListWidget* EditorView::makeList(const char* name, bool multiple)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    // Catalogue entries keep their identifier behind a long run of blanks,
    // out of sight: no horizontal scrolling to it.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An entry wider than the list is simply cut off; eliding would draw dots after the run of
    // blanks.
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(true);
    return list;
}

void EditorView::chainTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Links neighbours pair by pair: for a, b, c it sets a to b, then b to c.
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void EditorView::showText(QLineEdit* edit, const std::string& text)
{
    const QString shown = widgetText(text);
    // setText() would move the cursor to the end, so a field whose text already matches is left
    // alone.
    if (edit->text() != shown) {
        const QSignalBlocker blocker(edit);
        edit->setText(shown);
    }
}

void EditorView::showText(QLabel* label, const std::string& text)
{
    const QString shown = widgetText(text);
    if (label->text() != shown) label->setText(shown);
}

void EditorView::showEntries(QComboBox* combo, const std::vector<std::string>& entries)
{
    // The counts are compared first, so the loop cannot index past the end of entries.
    bool same = combo->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == widgetText(entries[static_cast<std::size_t>(i)]);
    if (same) return;
    const QSignalBlocker blocker(combo);
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    for (const std::string& entry : entries) combo->addItem(widgetText(entry));
    // Qt selects the first item added to an empty drop-down, so the choice is cleared here. A
    // caller that fills the list has to call showChoice() afterwards to get its choice back.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(editText);
}

void EditorView::showChoice(QComboBox* combo, const std::string& entry)
{
    const int index = entry.empty() ? -1 : combo->findText(widgetText(entry), Qt::MatchExactly);
    if (combo->currentIndex() != index) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

void EditorView::showEntries(QListWidget* list, const std::vector<std::string>& entries)
{
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == widgetText(entries[static_cast<std::size_t>(i)]);
    if (same) return;
    const QSignalBlocker blocker(list);
    // Clearing also drops the selection, so showSelected() belongs after this call.
    list->clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries) texts.append(widgetText(entry));
    list->addItems(texts);
}

void EditorView::showSelected(QListWidget* list, const std::vector<bool>& selected)
{
    const QSignalBlocker blocker(list);
    // Stops at the shorter of the two; items beyond the end of the flags keep their selection.
    for (int i = 0; i < list->count() && i < static_cast<int>(selected.size()); ++i) {
        QListWidgetItem* item = list->item(i);
        const bool wanted = selected[static_cast<std::size_t>(i)];
        if (item->isSelected() != wanted) item->setSelected(wanted);
    }
}

void EditorView::showEnabled(QWidget* widget, bool enabled)
{
    if (widget->isEnabled() != enabled) widget->setEnabled(enabled);
}

void EditorView::showVisible(QWidget* widget, bool visible)
{
    // isHidden() is the widget's own state, whereas isVisible() is also false while a parent is
    // hidden and would report a difference that is not there.
    if (widget->isHidden() == visible) widget->setVisible(visible);
}

std::string EditorView::modelText(const QString& text)
{
    return qtui::ToCp1252(text);
}

QString EditorView::widgetText(const std::string& text)
{
    return qtui::FromCp1252(text);
}

} // namespace editors::view
