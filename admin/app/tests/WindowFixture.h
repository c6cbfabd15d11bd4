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
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace apptest {

struct WindowFixture : MainFixture {
    QApplication& application = testsupport::qtApplication();
    testsupport::TempDir home{"window"};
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
