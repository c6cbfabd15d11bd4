// The session-marker pass: the elements stored in the marker file, through
// the PLX_SESSION_MARKERS pseudo source (the reading is gen_elements').

#include "driver/SessionMarkers.h"

#include "PassWiring.h"

namespace driver {

int RunSessionMarkers(RunOptions& options)
{
    if (options.markerStream == nullptr || !options.mapDefinition) return 0;
    return RunSessionMarkerPass(options);
}

} // namespace driver
