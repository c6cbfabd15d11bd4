// Test support for the main window, with or without its Qt view: file
// dialogs answered from a script, program starts recorded, and the main
// window's logic over a document, a scripted user interface and settings
// kept in memory.
#pragma once

#include "app/SettingsStore.h"
#include "app/Services.h"
#include "app/frmMain.h"
#include "document/MdfDocument.h"
#include "testsupport/ScriptedUi.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

// Answers each dialog with the next scripted path (none: cancelled); when
// the script runs out, dialogs are cancelled. Records every setup.
class ScriptedDialogs : public app::FileDialogs {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<editors::FileDialogSetup> opened, saved;

    std::optional<std::string> openFile(const editors::FileDialogSetup& setup) override;
    std::optional<std::string> saveFile(const editors::FileDialogSetup& setup) override;

private:
    std::optional<std::string> next();
};

// Records the argument vectors and answers with `startable`; with `really`
// set, starts the programs as the administrator does.
class RecordingPrograms : public app::Programs {
public:
    std::vector<std::vector<std::string>> started;
    bool startable = true;
    bool really = false;
    bool start(const std::vector<std::string>& arguments) override;
};

// The main window's logic without a window.
struct MainFixture {
    testsupport::ScriptedUi ui;
    editors::NoDataConnections connections;
    document::MdfDocument doc{ui, connections};
    app::MemorySettingsStore settings;
    ScriptedDialogs dialogs;
    RecordingPrograms programs;
    std::vector<std::string> editorFiles; // files opened in the text editor
    app::frmMain main{doc, settings, dialogs, programs, "/opt/plenvia/bin"};

    MainFixture();
};

} // namespace apptest
