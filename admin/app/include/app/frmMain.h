// The main window's logic, without the window: the application state around
// the MdfDocument (the installation directory, the title, which commands are
// enabled, the recent files, the placement) and the commands of the File,
// Edit, Tools and Help menus. The Qt view (window/) builds the menus and the
// toolbar from Commands.h, runs these commands and mirrors the state after
// each; the child windows follow the document's editors.
//
// Every question and message goes through the document's UserInterface;
// file dialogs and program starts through the injected services.
#pragma once

#include "app/Commands.h"
#include "app/Placement.h"
#include "app/RecentFiles.h"
#include "app/Services.h"
#include "app/SettingsStore.h"
#include "common/Registry.h"
#include "common/SingleInstance.h"
#include "common/UserInterface.h"
#include "document/MdfDocument.h"

#include <optional>
#include <string>

namespace app {

// Why the main window is closing.
enum class CloseReason {
    Program, // the program closes it (Exit)
    User,    // the user's close command (the close box, Alt+F4)
    System,  // anything else, such as the session ending
};

class frmMain {
public:
    // programDirectory: the folder of the running program, without a
    // trailing separator.
    frmMain(document::MdfDocument& document, SettingsStore& settings, FileDialogs& dialogs,
            Programs& programs, std::string programDirectory);

    document::MdfDocument& document() { return document_; }
    common::UserInterface& ui() { return document_.ui(); }

    // --- Start-up ---
    // Step 2: the installation directory from the registry's PathName, or
    // the program's own folder with the warning that it is missing.
    void findInstallationDirectory(const common::Registry& registry);
    void setInstallationDirectory(std::string directory) { installationDirectory_ = std::move(directory); }
    const std::string& installationDirectory() const { return installationDirectory_; }
    const std::string& programDirectory() const { return programDirectory_; }
    // Steps 3 and 5: an empty document, every command refreshed, the recent
    // files read.
    void start();
    // Step 6: the stored placement pulled onto a screen of that size.
    Placement startupPlacement(const ScreenSize& screen) const;

    // --- State the window mirrors ---
    const std::string& title() const { return title_; }
    bool enabled(Command command) const;
    const RecentFiles& recentFiles() const { return recent_; }

    // --- Commands ---
    // Runs a command of the File, Edit, Tools or Help menu. The window's own
    // commands (the Window menu, About, Edit System Parameters) are the
    // view's and do nothing here; Exit answers through exit().
    void run(Command command);
    // A toolbar button by its key; an unknown key shows "Unknown Button Option!".
    void pressToolbarButton(const std::string& key);

    void newDocument();
    // False when the command stopped before a file was read.
    bool open();
    void openRecent(int position);
    void properties();
    // True when the file was written.
    bool save();
    bool saveAs();
    // The save-changes question of Exit: true when the program may end.
    bool exit();
    void add(editors::Kind kind);
    void convertTrxToMdb();
    void helpContents();

    // The pointer over the empty background of the main window, in twips
    // from its top left corner, and a double click there: near the corner
    // the document's file opens in the text editor.
    void backgroundMouseMoved(long x, long y);
    void backgroundDoubleClicked();

    // The main window is closing: stores the placement first, then decides.
    // True when it may close.
    bool closing(CloseReason reason, const Placement& placement);

    // CloseDocument: the document emptied, every child window closed, the
    // "[New]" title.
    void closeDocument();

private:
    // The save-changes question; true to go on (No, or Yes and the save
    // happened).
    bool saveChangesAnswered();
    void readFile(const std::string& path);
    bool saveAs(const std::string& presetName);
    bool writeTo(const std::string& path);
    editors::FileDialogSetup mdfDialog(const char* title) const;
    void setTitlePath(const std::string& path);

    document::MdfDocument& document_;
    SettingsStore& settings_;
    FileDialogs& dialogs_;
    Programs& programs_;
    RecentFiles recent_;
    std::string programDirectory_;
    std::string installationDirectory_;
    std::string title_;
    long mouseX_ = 0, mouseY_ = 0;
};

// Start-up step 1: true when this copy may go on; otherwise it has shown
// "Plenvia Web Map Administrator is already running." (or why the check
// could not be made) and the program ends.
bool SingleInstanceAllowed(common::SingleInstance& instance, common::UserInterface& ui);

// The texts of the About box, from the program's version information.
struct AboutTexts {
    std::string caption;   // "About Plenvia Web Map Administrator"
    std::string title;     // shown in bold
    std::string version;   // "Version 1.0  (Build: 11)"
    std::string copyright; // the two legal notices
    std::string trademarks;
};
AboutTexts About();

// The message of a document-opening result of 32 or less.
std::string OpenResultMessage(int result);

} // namespace app
