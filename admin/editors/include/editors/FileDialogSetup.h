// How a "..." button's file dialog is set up. The model says what to ask;
// the view shows the dialog and hands the chosen path back to the model.
#pragma once

#include <string>

namespace editors {

struct FileDialogSetup {
    std::string title;
    // In Qt's form: "DGN Files (*.dgn);;All Files (*)". On Linux "All Files"
    // is "*", since a file name need not hold a dot.
    std::string filter;
    std::string defaultSuffix;
    // The folder the dialog starts in; empty for the dialog's own choice.
    std::string initialDirectory;
    // The file name the dialog starts with; empty for none.
    std::string fileName;
    bool fileMustExist = true;
};

} // namespace editors
