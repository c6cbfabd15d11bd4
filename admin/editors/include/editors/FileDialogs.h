// The file dialogs a window asks for: the model describes the dialog
// (FileDialogSetup) and takes the chosen path back. The Qt views show
// QFileDialog; tests answer from a script.
#pragma once

#include "editors/FileDialogSetup.h"

#include <optional>
#include <string>

namespace editors {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An open-file dialog: the chosen path, or none when it was cancelled.
    virtual std::optional<std::string> openFile(const FileDialogSetup& setup) = 0;
    // A save-file dialog (the folder must exist; an existing file is
    // confirmed before it is overwritten): the chosen path, or none.
    virtual std::optional<std::string> saveFile(const FileDialogSetup& setup) = 0;
};

} // namespace editors
