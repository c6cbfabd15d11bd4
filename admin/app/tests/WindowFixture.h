// The main window on the offscreen platform, over a scripted user interface,
// scripted file dialogs and recorded program starts, with helpers that act
// on the child windows' controls the way a person does: typing into a
// field, choosing an entry, selecting list entries, pressing a button.
#pragma once

#include "AppFixture.h"
#include "ChildWindows.h"
#include "MdiClient.h"
#include "app/view/frmMain.h"
#include "testsupport/QtApplication.h"
#include "testsupport/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace apptest {

// An environment variable set for the life of the object, then put back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Hands every modal window that opens (a message box, a dialog) to a
// handler, which answers it the way a person would.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler) : handler_(std::move(handler))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_) return;
            last_ = modal;
            handler_(modal);
        });
        timer_.start();
    }
    // A message box's texts, answered with its default button.
    static std::function<void(QWidget*)> answerBoxes(std::vector<QString>& seen)
    {
        return [&seen](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen.push_back(box->windowTitle() + ": " + box->text());
                QAbstractButton* button = box->defaultButton();
                if (!button) button = box->buttons().front();
                button->click();
            }
        };
    }

private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

struct WindowFixture : MainFixture {
    QApplication& application = testsupport::qtApplication();
    testsupport::TempDir home{"window"};
    // The installation report of the settings dialog is written here.
    ScopedVariable runtime{"XDG_RUNTIME_DIR", home.str()};
    common::Registry registry{home / "registry.reg"};
    ScriptedDialogs editorDialogs;
    app::view::frmMain window{main, editorDialogs, registry};

    WindowFixture()
    {
        window.syncAll();
        window.resize(1100, 800);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    app::view::ChildWindows& children() { return window.children(); }

    // The child window of a definition or of the map properties.
    app::view::ChildWindow& child(editors::Kind kind, int slot)
    {
        app::view::ChildWindow* found = children().windowOf(kind, slot);
        if (!found) throw std::runtime_error("no such child window");
        return *found;
    }
    app::view::ChildWindow& layoutWindow() { return *children().layoutWindow(); }

    // A control of a child window's view (the window must be restored).
    template <class Widget>
    static Widget* control(app::view::ChildWindow& window, const char* name)
    {
        if (!window.view()) throw std::runtime_error("the window has no view");
        auto* widget = window.view()->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }

    // --- What a person does ---
    void trigger(app::Command command) { window.action(command)->trigger(); }
    static void type(app::view::ChildWindow& window, const char* field, const QString& text)
    {
        QLineEdit* edit = control<QLineEdit>(window, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void press(app::view::ChildWindow& window, const char* button)
    {
        QPushButton* pushButton = control<QPushButton>(window, button);
        ASSERT_TRUE(pushButton->isEnabled()) << button;
        pushButton->click();
    }
    static void choose(app::view::ChildWindow& window, const char* combo, const QString& entry)
    {
        QComboBox* box = control<QComboBox>(window, combo);
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << combo << " offers no " << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Selects the entries of a list whose text begins with one of the prefixes.
    static void select(app::view::ChildWindow& window, const char* list,
                       std::initializer_list<QString> prefixes)
    {
        QListWidget* widget = control<QListWidget>(window, list);
        for (const QString& prefix : prefixes) {
            bool found = false;
            for (int i = 0; i < widget->count(); ++i)
                if (widget->item(i)->text().startsWith(prefix)) {
                    widget->item(i)->setSelected(true);
                    found = true;
                }
            ASSERT_TRUE(found) << list << " has no " << prefix.toStdString();
        }
    }

    // --- What the window shows ---
    static bool restored(const app::view::ChildWindow& window)
    {
        return window.frame() && window.frame()->isVisible() && window.iconPlace() < 0;
    }
    std::set<QString> iconCaptions()
    {
        std::set<QString> captions;
        for (app::view::IconOwner* icon : window.client().icons()) captions.insert(icon->iconCaption());
        return captions;
    }
    int restoredCount()
    {
        int count = 0;
        for (app::view::ChildWindow* w : children().windows()) count += restored(*w) ? 1 : 0;
        return count;
    }
    // Enabled states of the commands, and of their toolbar buttons by key.
    std::vector<bool> enabled(std::initializer_list<app::Command> commands)
    {
        std::vector<bool> states;
        for (app::Command c : commands) states.push_back(window.action(c)->isEnabled());
        return states;
    }
    std::vector<bool> buttonsEnabled(std::initializer_list<const char*> keys)
    {
        std::vector<bool> states;
        for (const char* key : keys) states.push_back(window.toolbarButton(key)->isEnabled());
        return states;
    }
};

} // namespace apptest
