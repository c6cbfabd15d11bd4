// Starting programs without a shell.

#include "common/ProgramStarter.h"

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds an argument list and spawns it directly, so no shell interprets the path or the setting.
// StartEditor reads the command from an environment variable, EditorCommand splits it and appends
// the path, and StartProgram launches the result without waiting for it to finish.
extern char** environ;

namespace common {

std::vector<std::string> EditorCommand(const std::string& path, const char* setting)
{
    std::vector<std::string> argv;
    if (setting) {
        std::string text(setting);
        std::size_t i = 0;
        while (i < text.size()) {
            // Splits at blanks and tabs only; quotes have no meaning here. "vi -R" yields vi and
            // -R, and a setting of blanks alone falls back to xdg-open.
            std::size_t start = text.find_first_not_of(" \t", i);
            if (start == std::string::npos) break;
            std::size_t end = text.find_first_of(" \t", start);
            if (end == std::string::npos) end = text.size();
            argv.push_back(text.substr(start, end - start));
            i = end;
        }
    }
    if (argv.empty()) argv.push_back("xdg-open");
    argv.push_back(path);
    return argv;
}

bool StartProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty()) return false;
    // posix_spawnp wants pointers to non-const characters, so argv points into this copy, which
    // must outlive the call.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own detaches the child from the caller's terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    int rc = posix_spawnp(&child, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    // Someone must collect the exit status, or the finished child would remain as a zombie.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

bool StartEditor(const std::string& path, const char* settingVariable)
{
    return StartProgram(EditorCommand(path, settingVariable ? std::getenv(settingVariable) : nullptr));
}

} // namespace common
