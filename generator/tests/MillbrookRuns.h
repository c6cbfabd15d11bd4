// Test support for the end-to-end tests: runs the built plenweb on the
// Millbrook sample project (samples/project) from the repository root, as
// the web server's scripts would, and maps design-file points of the sample
// onto the VDC of the picture it writes.
#pragma once

#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace millbrook {

// One map request of the sample: its clip rectangle in design units (UORs).
struct Window {
    long xlow, ylow, xhigh, yhigh;
};

// The two windows scripts/run-sample.sh draws.
constexpr Window kWholeBlock{10000000, 20000000, 10400000, 20300000};
constexpr Window kDetail{10050000, 20100000, 10250000, 20250000};

constexpr double kUorsPerMetre = 1000; // the sample's control block

// The built plenweb.
inline const std::string kPlenweb = testsupport::buildPath("generator/driver/plenweb");

// The window as plenweb's -c takes it: "xlow,ylow,xhigh,yhigh".
std::string ClipArgument(const Window& window);

// A map request of the sample, to run from the repository root: plenweb
// with the sample's file list, MDF, session markers and site address
// "maps.example.org", and `clip` as -c unless it is empty.
std::vector<std::string> SampleRequest(const std::string& clip = ClipArgument(kWholeBlock));

// Runs the request of the window from the repository root, with `extra`
// arguments after it.
testsupport::ProgramResult RunSample(const Window& window, const std::vector<std::string>& extra);

// Where design-file points land in VDC: the centre of the window and the
// scale plenweb prints (master units per VDC unit), as the composition uses
// them: vdc = trunc((metres - centre) / scale).
struct VdcMapping {
    double centreX = 0, centreY = 0, scale = 0;
    VdcMapping(const Window& window, double printedScale);
    double x(double metres) const;
    double y(double metres) const;
};

// The binary picture decoded to clear text, one element a line, with the
// continuation lines of the clear-text encoding joined (so both forms
// compare line by line).
std::vector<std::string> DecodedLines(const std::string& cgmPath, std::string& error);
std::vector<std::string> ClearTextLines(const std::string& text);

// The elements of the picture named `name` (BEGPIC line to ENDPIC line).
std::vector<std::string> Picture(const std::vector<std::string>& lines, const std::string& name);

} // namespace millbrook
