// The text editor the translator's window opens a dump or log file in
// (started by common::StartEditor: an argument vector, no shell).
#pragma once

#include "common/ProgramStarter.h"

#include <string>

namespace trx {

// The setting that names the editor: a program and its leading arguments,
// separated by blanks (e.g. "gedit --new-window"). Empty or unset means
// "xdg-open", the desktop's program for the file.
inline constexpr const char* kEditorVariable = "TRX2MDB_EDITOR";

// Starts the editor on path without waiting for it. False when it cannot be
// started.
inline bool startEditor(const std::string& path)
{
    return common::StartEditor(path, kEditorVariable);
}

} // namespace trx
