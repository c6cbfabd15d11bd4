// The text editor the window opens a dump or log file in: an argument
// vector, started without a shell.
#pragma once

#include <string>
#include <vector>

namespace trx {

// The setting that names the editor: a program and its leading arguments,
// separated by blanks (e.g. "gedit --new-window"). Empty or unset means
// "xdg-open", the desktop's program for the file.
inline constexpr const char* kEditorVariable = "TRX2MDB_EDITOR";

// The argument vector that opens path: the setting's words, then the path
// as one argument of its own.
std::vector<std::string> editorCommand(const std::string& path, const char* setting);

// Starts the editor on path without waiting for it (the child is detached
// so that it never becomes a zombie). False when it cannot be started.
bool startEditor(const std::string& path);

} // namespace trx
