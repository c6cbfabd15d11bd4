// A server a test starts and must stop: started by argument vector in a
// process group of its own, its output in files, stopped (and its whole
// group killed) when the object goes, so no test leaves a process behind.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace servicetest {

class BackgroundProcess {
public:
    BackgroundProcess() = default;
    // Starts arguments[0] (a path). Output goes to outputFile (both streams).
    // Throws std::runtime_error when it cannot be started.
    BackgroundProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                      const std::vector<std::string>& environment = {});
    ~BackgroundProcess();
    BackgroundProcess(BackgroundProcess&& other) noexcept;
    BackgroundProcess& operator=(BackgroundProcess&& other) noexcept;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

    // Sends signal, waits up to timeoutSeconds for the end; then kills the
    // group. Returns the exit status (128 + signal when a signal ended it).
    int stop(int signal, int timeoutSeconds = 10);
    // SIGKILL to the process alone (not its group), reaped at once: a crash.
    void kill();

private:
    pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FreePort();

// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForPort(int port, int timeoutSeconds = 20);

} // namespace servicetest
