// The run driver of plenweb: the fixed order of one run, from the options
// to the picture, and the protocol the calling scripts rely on:
//  - success: exit status 0; with an output file, the map scale ("%8g\n")
//    and nothing else on standard output;
//  - failure: exit status 1; "-1.000000\n" on standard output; the step's
//    message (if any) and "Translation failed: %s\n" with the run's error
//    text on standard error.
// A run keeps nothing once it returns, so one process may run it again and
// again with the same results.
#pragma once

#include <array>
#include <cstdio>

#include "driver/RunOptions.h"

namespace driver {

// The clip rectangle in master units (x low, y low, x high, y high): each
// value divided by the UORs per master unit. Before any UORs are known (no
// -u and no design file read) the values are taken as they are.
std::array<double, 4> ClipExtentInMasterUnits(const RunOptions& options);

// Runs plenweb with its command line, writing what the program prints to
// `out` (standard output) and `err` (standard error; getopt's own
// diagnostics always go to the process's standard error). Returns the exit
// status.
int RunPlenweb(int argc, char** argv, std::FILE* out, std::FILE* err);

} // namespace driver
