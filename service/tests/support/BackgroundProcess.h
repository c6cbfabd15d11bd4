// The service tests' background processes (testsupport::BackgroundProcess)
// and the loopback ports they listen on.
#pragma once

#include "testsupport/BackgroundProcess.h"

#include <chrono>
#include <sys/types.h>

namespace servicetest {

using testsupport::BackgroundProcess;

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FreePort();

// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForPort(int port, int timeoutSeconds = 20);

// Waits up to `within` for the process to be gone (or only a zombie waiting
// for its reaper); true once it is.
bool WaitUntilGone(pid_t pid, std::chrono::milliseconds within);

} // namespace servicetest
