// Running the map generator for one request: an argument vector started with
// posix_spawn (never a shell), in the map's folder, with an environment the
// service builds, under a time limit. The program runs in a process group of
// its own, so a run that overstays its limit is killed with everything it
// started; nothing of a run outlives the call.
#pragma once

#include <string>
#include <vector>

namespace service {

struct GeneratorCall {
    std::vector<std::string> arguments; // arguments[0]: the program's absolute path
    std::string workingDirectory;
    std::vector<std::string> environment; // the complete environment, "NAME=value"
    int timeLimitMilliseconds = 10000;
};

struct GeneratorResult {
    enum class Outcome { Finished, TimedOut, NotStarted };
    Outcome outcome = Outcome::NotStarted;
    int exitStatus = -1;        // the exit code, or 128 + signal
    std::string standardOutput; // the first 64 KiB of each stream
    std::string standardError;
    double milliseconds = 0;
};

GeneratorResult RunGenerator(const GeneratorCall& call);

// The service's own environment with the given changes ("NAME=value" sets,
// "NAME" alone removes).
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

} // namespace service
