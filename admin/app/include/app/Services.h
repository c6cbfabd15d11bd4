// What the main window's logic asks of the desktop: file dialogs and
// starting programs. The window implements them with Qt's dialogs and
// common::StartProgram; tests answer from a script and record.
#pragma once

#include "editors/FileDialogSetup.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An open-file dialog (the file must exist): the chosen path, or none
    // when it was cancelled.
    virtual std::optional<std::string> openFile(const editors::FileDialogSetup& setup) = 0;
    // A save-file dialog (the folder must exist; a file that exists is
    // confirmed before it is overwritten): the chosen path, or none.
    virtual std::optional<std::string> saveFile(const editors::FileDialogSetup& setup) = 0;
};

class Programs {
public:
    virtual ~Programs() = default;
    // Starts arguments[0] with the rest as its arguments, without a shell
    // and without waiting. False when it cannot be started.
    virtual bool start(const std::vector<std::string>& arguments) = 0;
};

// common::StartProgram.
class SystemPrograms : public Programs {
public:
    bool start(const std::vector<std::string>& arguments) override;
};

} // namespace app
