// plenmapd's program: options, start-up, the housekeeping loop (settings
// read again, cache cleanup, signals), shutdown.
//
//   plenmapd --listen ADDRESS --maps FOLDER [options]
//
// The process serves until SIGTERM or SIGINT (it then finishes the requests
// in hand); SIGHUP reads the map configurations and the settings again.
#pragma once

namespace service {

int RunService(int argc, char** argv);

} // namespace service
