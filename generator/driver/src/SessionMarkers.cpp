// Session-marker pass, first stage: the marker records are not read yet;
// the report says so instead of passing over them silently.

#include "driver/SessionMarkers.h"

namespace driver {

int RunSessionMarkers(RunOptions& options)
{
    options.Report("Session markers not drawn (marker reading not available in this build):",
                   options.markerFile);
    return 0;
}

}  // namespace driver
