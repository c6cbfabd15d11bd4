// The base of every editor's view: the controls of one form inside its child
// window. A view mirrors its model after every action (sync) and forwards
// the person's actions to the model, then lets its owner mirror every
// window, since one editor's action can change others (publishing a name,
// a delete check restoring the windows that refer to a definition).
//
// Widgets are changed only where the model's value differs from what they
// show, so the cursor stays where the person types; signals raised while
// mirroring are not forwarded. Return presses OK and Escape presses Cancel,
// as in a dialog.
#pragma once

#include "editors/FileDialogs.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors::view {

class EditorView : public QWidget {
    Q_OBJECT

public:
    ~EditorView() override;

    // Mirrors the model.
    void sync();
    // The model's pending focus request (a control name), taken; empty for none.
    virtual std::string takeFocusRequest() = 0;
    // Puts the focus in the control of that name, when it can take it.
    void focusControl(const std::string& name);

    // Its window became the active child window.
    virtual void activated() {}

    // The model is about to be destroyed: nothing is forwarded any more.
    void detach() { attached_ = false; }
    bool attached() const { return attached_; }

    // Run after every forwarded action; by default the view mirrors itself.
    void setAfterAction(std::function<void()> afterAction) { afterAction_ = std::move(afterAction); }

protected:
    explicit EditorView(FileDialogs& dialogs, QWidget* parent = nullptr);

    // The kind's widgets from the model.
    virtual void mirror() = 0;

    // Runs a model action for the person (unless mirroring or detached), then
    // the owner's after-action.
    void forward(const std::function<void()>& action);
    bool mirroring() const { return mirroring_; }

    // The form's OK and Cancel buttons (cmdOK, cmdCancel), which Return and
    // Escape press, their clicks forwarded to `ok` and `cancel`. Returns the
    // row that holds them, for the form to place.
    QHBoxLayout* makeDialogButtons(std::function<void()> ok, std::function<void()> cancel);
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    void keyPressEvent(QKeyEvent* event) override;

    FileDialogs& dialogs() { return dialogs_; }

    // A double click in a field, and a field losing the focus to another
    // control of this form (not to another window, a menu or another
    // program), run their model action as the person's.
    void onDoubleClick(QWidget* widget, std::function<void()> action);
    void onFocusLeft(QWidget* widget, std::function<void()> action);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- Building (object names are the control names; texts code page 1252) ---
    QLabel* makeLabel(const char* name, const std::string& text, QWidget* buddy = nullptr);
    QLineEdit* makeLineEdit(const char* name, int minimumWidth = 0);
    QComboBox* makeDropDown(const char* name);
    QPushButton* makeButton(const char* name, const std::string& caption);
    QListWidget* makeList(const char* name, bool multiple);
    // A label (its buddy the field) above its field, both added to the
    // column `layout`; returns the label.
    QLabel* addLabelled(QBoxLayout* layout, const char* labelName, const std::string& text, QWidget* field);

    // --- Forwarding: each runs the action through forward ---
    // Every edit of the field's text, in the model's code page.
    void onTextEdited(QLineEdit* edit, std::function<void(const std::string&)> action);
    // Every entry the person chooses in the list, by its text in the model's
    // code page.
    void onChosen(QComboBox* combo, std::function<void(const std::string&)> action);
    // Every click of the button.
    void onClicked(QAbstractButton* button, std::function<void()> action);

    // The tab order of the form's controls, in the order given.
    static void chainTabOrder(std::initializer_list<QWidget*> controls);

    // --- Mirroring helpers: each changes the widget only when it differs ---
    static void showText(QLineEdit* edit, const std::string& text);
    static void showText(QLabel* label, const std::string& text);
    static void showEntries(QComboBox* combo, const std::vector<std::string>& entries);
    // Chooses the entry with that text; none (-1) when the text is empty or not offered.
    static void showChoice(QComboBox* combo, const std::string& entry);
    static void showEntries(QListWidget* list, const std::vector<std::string>& entries);
    static void showSelected(QListWidget* list, const std::vector<bool>& selected);
    static void showEnabled(QWidget* widget, bool enabled);
    static void showVisible(QWidget* widget, bool visible);
    // OK and Cancel enabled as the model's okEnabled() and cancelEnabled().
    template <class Model>
    void showDialogButtons(const Model& model)
    {
        showEnabled(ok_, model.okEnabled());
        showEnabled(cancel_, model.cancelEnabled());
    }

    // Widget text to the model's code page and back.
    static std::string modelText(const QString& text);
    static QString widgetText(const std::string& text);

private:
    FileDialogs& dialogs_;
    std::function<void()> afterAction_;
    bool attached_ = true;
    bool mirroring_ = false;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<std::pair<QObject*, std::function<void()>>> doubleClicks_, focusLeaves_;
};

} // namespace editors::view
