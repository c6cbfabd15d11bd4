// Starting another program from a window: an argument vector, never a
// shell, and no waiting. The text editors that open a log, a dump or a map
// definition, the translator started by the administrator.
#pragma once

#include <string>
#include <vector>

namespace common {

// The argument vector that opens path in a text editor: the words of the
// setting (a program and its leading arguments separated by blanks, e.g.
// "gedit --new-window"), then the path as one argument of its own. An empty
// or unset setting means "xdg-open", the desktop's program for the file.
std::vector<std::string> EditorCommand(const std::string& path, const char* setting);

// Starts arguments[0] (a path, or a name looked up on PATH) with the
// arguments, in a session of its own so that it outlives the caller, and
// does not wait for it (a small thread reaps it so it never lingers as a
// zombie). False when it cannot be started.
bool StartProgram(const std::vector<std::string>& arguments);

// StartProgram(EditorCommand(path, the value of the environment variable)).
bool StartEditor(const std::string& path, const char* settingVariable);

} // namespace common
