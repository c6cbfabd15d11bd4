// The installation report: the product's registry entries, the Perl
// interpreter of the server's scripts, and the web server's version, MIME
// types, script map and virtual roots, each section closed by warnings for
// what the map server needs and does not find. The settings dialog writes it
// into the user's private report folder and shows it; plxdiag prints it.
#pragma once

#include "common/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// A web server component's version from its "MajorVersion" and
// "MinorVersion": major + minor / 10 in single precision, " 4" or " 2.1"
// (a blank and the shortest decimal form) when above 0, else "N/A".
std::string versionText(std::int32_t major, std::int32_t minor);

enum class CgmMimeCheck { NotFound, Found, MayBeIncorrect };
// The CGM check over the MIME map's value names, in their order: the last
// name beginning "image/cgm," decides; "image/cgm,cgm,,;" may be incorrect.
CgmMimeCheck checkCgmMime(const std::vector<std::string>& mimeNames);

// The logging list's index for a stored "Logging" text: the number it
// begins with (0 for a text that does not begin with one); -1, no level,
// for an empty text or a number outside 0 to 5.
int loggingIndexFor(std::string_view stored);
// The logging list's entry at an index; empty for -1.
std::string loggingEntry(int index);

// The report's lines, in order, read from the registry now. loggingEntry is
// the logging list's entry the settings dialog selected (empty when none).
std::vector<std::string> installationReport(const common::Registry& registry, std::string_view loggingEntry);

// The lines as the report file holds them: each ended by a line feed.
std::string reportText(const std::vector<std::string>& lines);

// --- The report file ---

// The user's private report folder: $XDG_RUNTIME_DIR/plxadmin when that
// variable names an absolute path, else $XDG_CACHE_HOME/plxadmin, else
// $HOME/.cache/plxadmin. Empty when none of them is set.
std::string defaultReportFolder();

// Creates the folder (and missing parents) with mode 0700, or checks that the
// existing one is a real folder of the user's own and makes it 0700. False,
// with error, when it cannot be made private.
bool preparePrivateFolder(const std::string& folder, std::string* error = nullptr);

// Writes the report into folder/PLXDiag.txt through a temporary file created
// exclusively beside it and renamed over it, in a private folder. Returns the
// file's path, or nothing (error set) when the folder or the file cannot be
// written.
std::optional<std::string> writeReport(const std::string& folder, const std::vector<std::string>& lines,
                                       std::string* error = nullptr);

} // namespace settings
