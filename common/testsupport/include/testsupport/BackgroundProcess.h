// A program a test starts and must end: started by argument vector in a
// process group of its own, both output streams appended to a file, ended
// (and its whole group killed) when the object goes, so that no test leaves
// a process behind.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class BackgroundProcess {
public:
    BackgroundProcess() = default;
    // Starts arguments[0] (a path). Both output streams are appended to
    // outputFile; `environment` changes the inherited one as
    // ProgramRun::environment does. Throws std::runtime_error when it
    // cannot be started.
    BackgroundProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                      const std::vector<std::string>& environment = {});
    ~BackgroundProcess();
    BackgroundProcess(BackgroundProcess&& other) noexcept;
    BackgroundProcess& operator=(BackgroundProcess&& other) noexcept;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

    // Sends `signal`, waits up to timeoutSeconds for the end, then kills the
    // group. Returns the exit status (128 + signal when a signal ended it).
    int stop(int signal, int timeoutSeconds = 10);
    // SIGKILL to the process alone (not its group), reaped at once, as a
    // crash would end it. Returns the exit status as stop does.
    int kill();

private:
    pid_t pid_ = -1;
};

} // namespace testsupport
