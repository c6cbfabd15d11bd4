// The service tests' background processes (testsupport::BackgroundProcess)
// and the loopback ports they listen on.
#pragma once

#include "testsupport/BackgroundProcess.h"

namespace servicetest {

using testsupport::BackgroundProcess;

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FreePort();

// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForPort(int port, int timeoutSeconds = 20);

} // namespace servicetest
