// plenweb's command line: the options into RunOptions (with getopt, GNU
// form: argument attached or as the next word, getopt's own diagnostics on
// standard error), the usage text, the clip rectangle and the session name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/RunOptions.h"

namespace driver {

enum class ParseStatus {
    Ok,
    Invalid, // an unknown option or a missing argument: "Invalid Input" and the usage follow
    Failed,  // a step failed and printed its own message on standard error
};

// Parses argv into options (which must hold the defaults). Options apply
// in command-line order; -h prints the usage text and parsing goes on.
// Messages go to err (getopt's own go to standard error).
ParseStatus ParseOptions(int argc, char** argv, RunOptions& options, std::FILE* err);

// The usage text, exactly as the calling scripts know it.
const std::string& UsageText();

// "xlow,ylow,xhigh,yhigh": every ',' and every blank ends one value (an
// empty piece reads as 0); at most four values; missing ones stay 0. The
// parser refuses a rectangle with a value that is not finite.
ClipRectangle ParseClipRectangle(std::string_view text);

// The marker file's base name: after the last '\\' or '/', before the last
// '.' that follows it.
std::string SessionNameFromMarkerPath(std::string_view path);

} // namespace driver
