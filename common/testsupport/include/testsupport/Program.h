// Runs a program the way a user or a script does: an argument vector (never a
// shell), a working folder, an environment, standard input; collects the exit
// status and both output streams.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    // arguments[0] is the program: a path, or a name looked up on PATH.
    std::vector<std::string> arguments;
    // Empty: the test's own working folder.
    std::string workingDirectory;
    // "NAME=value" sets or replaces a variable of the inherited environment;
    // "NAME" alone removes it.
    std::vector<std::string> environment;
    std::string standardInput;
    // The program is killed (SIGKILL) after this many seconds; 0 waits forever.
    int timeoutSeconds = 0;
};

struct ProgramResult {
    // The exit code, or 128 + the signal number when a signal ended the
    // program (as a shell reports it); -1 when it could not be started.
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
    bool timedOut = false;
};

ProgramResult runProgram(const ProgramRun& run);
ProgramResult runProgram(const std::vector<std::string>& arguments);

} // namespace testsupport
