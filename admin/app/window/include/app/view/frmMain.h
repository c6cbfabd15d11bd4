// plxadmin's main window: a QMainWindow over QMdiArea, with the menus and
// the toolbar built from app/Commands.h (object names are the control names
// and the toolbar keys), the child windows of the document's editors, and
// the main window's logic (app::frmMain) behind every command. After every
// command and every action in a child window the window mirrors the logic:
// the title, the enabled commands, the recent files, the child windows.
//
//     app::view::frmMain window(logic, editorDialogs, registry);
//     window.placeOnScreen();
//     window.show();
#pragma once

#include "app/frmMain.h"
#include "common/Registry.h"
#include "editors/FileDialogs.h"

#include <QMainWindow>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace editors::view {
class frmCAD;
}
namespace settings::view {
class SystemSettings;
}

namespace app::view {

class ChildWindows;
class MdiClient;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // editorDialogs: the dialogs of the editors' "..." buttons.
    frmMain(app::frmMain& logic, editors::FileDialogs& editorDialogs, const common::Registry& registry,
            QWidget* parent = nullptr);
    ~frmMain() override;

    app::frmMain& logic() { return logic_; }

    // Start-up step 6: the stored placement, pulled onto this screen.
    void placeOnScreen();
    // The window's placement in twips, as it is stored.
    Placement placement() const;

    // Mirrors the logic: title, commands, recent files, child windows.
    void syncAll();

    // A command as its menu item runs it (also the toolbar's buttons by key).
    void run(Command command);
    void pressToolbarButton(const QString& key);
    void openRecent(int position);

    // --- For tests and the benchmark ---
    ChildWindows& children() { return *children_; }
    MdiClient& client() { return *client_; }
    QAction* action(Command command) const;
    QAction* toolbarButton(const char* key) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void rebuildWindowMenu();
    void showAbout();
    void exitProgram();

    app::frmMain& logic_;
    const common::Registry& registry_;
    MdiClient* client_;
    std::unique_ptr<ChildWindows> children_;
    std::unique_ptr<editors::view::frmCAD> cad_;
    std::unique_ptr<settings::view::SystemSettings> systemSettings_;
    std::map<Command, QAction*> actions_;
    std::map<std::string, QAction*> buttons_;
    QAction* recent_[kRecentEntries] = {};
    QAction* recentSeparator_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* windowListStart_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    bool closingByProgram_ = false;
    bool sessionEnding_ = false;
};

} // namespace app::view
