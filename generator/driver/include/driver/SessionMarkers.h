// The session-marker pass: the elements stored in the marker file (-M),
// selected through the PLX_SESSION_MARKERS pseudo source.
#pragma once

#include "driver/RunOptions.h"

namespace driver {

// Runs after the last design file, when the marker file is open and a map
// definition is loaded. Returns 0.
int RunSessionMarkers(RunOptions& options);

} // namespace driver
