/*
 * Builds and runs plenweb command lines for the sample and turns the resulting pictures into lists
 * of lines that tests can compare. A window passes through ClipArgument into SampleRequest, and
 * RunSample adds the test's own arguments before starting the program. DecodedLines and
 * ClearTextLines both yield one element per entry, the form Picture searches for a single picture.
 */
#include "MillbrookRuns.h"

#include <cmath>

#include "CgmDecoder.h"

namespace millbrook {

std::string ClipArgument(const Window& window)
{
    return std::to_string(window.xlow) + "," + std::to_string(window.ylow) + "," +
           std::to_string(window.xhigh) + "," + std::to_string(window.yhigh);
}

std::vector<std::string> SampleRequest(const std::string& clip)
{
    std::vector<std::string> request{kPlenweb,
                                     "-f",
                                     "samples/project/filelist.txt",
                                     "-m",
                                     "samples/project/millbrook.mdf",
                                     "-M",
                                     "samples/project/session.mrk",
                                     "-N",
                                     "maps.example.org"};
    if (!clip.empty()) request.insert(request.end(), {"-c", clip});
    return request;
}

testsupport::ProgramResult RunSample(const Window& window, const std::vector<std::string>& extra)
{
    testsupport::ProgramRun run;
    run.arguments = SampleRequest(ClipArgument(window));
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    // The sample's paths are relative to the repository root.
    run.workingDirectory = testsupport::sourcePath(".");
    return testsupport::runProgram(run);
}

// Dividing by 2.0 keeps the half unit of an odd sum. For kDetail the centre is (10150, 20175) in
// metres. The scale must not be zero, since x and y divide by it.
VdcMapping::VdcMapping(const Window& window, double printedScale)
    : centreX((window.xlow + window.xhigh) / 2.0 / kUorsPerMetre),
      centreY((window.ylow + window.yhigh) / 2.0 / kUorsPerMetre), scale(printedScale)
{}

double VdcMapping::x(double metres) const
{
    // Truncation goes towards the centre on both sides: at scale 0.5, points 0.7 m either side
    // give 1 and -1, where floor would give -2.
    return std::trunc((metres - centreX) / scale);
}
double VdcMapping::y(double metres) const
{
    return std::trunc((metres - centreY) / scale);
}

std::vector<std::string> DecodedLines(const std::string& cgmPath, std::string& error)
{
    std::string text;
    // A failed decode returns an empty list, so callers should check for that before comparing
    // lines.
    if (!rtgdecode::decodeToClearText(testsupport::readFile(cgmPath), text, error)) return {};
    // The binary form spells the pseudo flag ALL out as the 18 flags it
    // stands for; the clear text keeps the short form.
    const std::string allIndividual =
        "ASF LINETYPE INDIV LINEWIDTH INDIV LINECOLR INDIV MARKERTYPE INDIV MARKERSIZE INDIV "
        "MARKERCOLR INDIV TEXTFONTINDEX INDIV TEXTPREC INDIV CHAREXPAN INDIV CHARSPACE INDIV "
        "TEXTCOLR INDIV INTSTYLE INDIV FILLCOLR INDIV HATCHINDEX INDIV PATINDEX INDIV EDGETYPE "
        "INDIV EDGEWIDTH INDIV EDGECOLR INDIV;";
    std::vector<std::string> lines = testsupport::splitLines(text);
    // Only an exact match of the whole line is shortened; any other set or order of flags stays
    // spelled out.
    for (std::string& line : lines)
        if (line == allIndividual) line = "ASF ALL INDIV;";
    return lines;
}

std::vector<std::string> ClearTextLines(const std::string& text)
{
    // Long elements go on over lines that start with a blank.
    std::vector<std::string> joined;
    for (const std::string& line : testsupport::splitLines(text)) {
        // The leading blank is kept as the separator: "LINE (0,0)" and " (5,5);" become "LINE
        // (0,0) (5,5);". A blank-led first line has nothing to join and stands alone.
        if (!line.empty() && line[0] == ' ' && !joined.empty())
            joined.back() += line;
        else
            joined.push_back(line);
    }
    return joined;
}

std::vector<std::string> Picture(const std::vector<std::string>& lines, const std::string& name)
{
    const std::string begin = "BEGPIC \"" + name + "\";";
    std::vector<std::string> picture;
    bool inside = false;
    for (const std::string& line : lines) {
        // Setting the flag before the push and testing for ENDPIC after it keeps both delimiter
        // lines. An unknown name gives an empty list.
        if (line == begin) inside = true;
        if (inside) picture.push_back(line);
        if (inside && line == "ENDPIC;") break;
    }
    return picture;
}

} // namespace millbrook
