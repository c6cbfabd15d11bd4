// Option parsing of plenweb.

#include "driver/OptionParser.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <getopt.h>
#include <unistd.h>

#include "common/IniFile.h"
#include "driver/FileList.h"
#include "mdf/PaintSpec.h"

namespace driver {

namespace {

// Every option but -a and -h takes an argument.
constexpr const char* kOptionLetters = "f:i:o:m:M:p:P:k:K:c:u:C:t:ar:d:l:L:N:h";

// The C library's atoi, without its overflow: blanks, a sign, the leading
// digits (saturating).
long long LeadingInteger(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}

std::int32_t ToInt32(long long value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Stores an argument in a fixed-size field, or refuses it with a message.
bool StoreField(std::string& field, char option, const char* argument, std::FILE* err)
{
    const std::size_t length = std::string_view(argument).size();
    if (length > kPathFieldMax) {
        std::fprintf(err, "Argument of -%c is %zu characters long; at most %zu are allowed\n", option, length,
                     kPathFieldMax);
        return false;
    }
    field = argument;
    return true;
}

} // namespace

const std::string& UsageText()
{
    static const std::string kUsage =
        "Abstract\n"
        "  This file contains the main program for generation of a Web Map from\n"
        "  VTF direct data sources.\n\n"
        "Parameters\n"
        "   -f <VTF file list> (required) list of design files to translate.\n"
        "      one file per line <filename> <source> <segment> <GID>\n\n"
        "   -o <output file name> (required) File name to be output\n\n"
        "   -t <output type> (optional) type of file - defaults to CGM output\n\n"
        "   -M <marker file> (required)File containing marked elements, PLXMarkEle\n\n"
        "   -m <map definition file> (required)Specifies map creation criteria\n\n"
        "   -u <UORs per master unit> (required)\n\n"
        "   -c clip rectangle xlow,ylow,xhigh,yhigh in VTF UORS.  If absent entire file will \n"
        "      be processed\n\n"
        "   -a (ASCII) use clear text CGM encoding on output, default is binary\n"
        "      NOTE: used for debug purposes only - may produce invalid CGM output\n\n"
        "\t-r <report (log) file name>\n\n"
        "\t-h prints out this list of options\n\n"
        "Return\n"
        "\t0 - Success\n"
        "\t1 - Failure\n\n"
        "Output\n"
        "   Calculated scale value is output to stdout\n"
        "   Scale will be negative on error, with error message written to stderr\n";
    return kUsage;
}

ClipRectangle ParseClipRectangle(std::string_view text)
{
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    int count = 0;
    std::string piece;
    const auto endValue = [&] {
        if (count < 4) values[count++] = std::strtod(piece.c_str(), nullptr);
        piece.clear();
    };
    for (char c : text) {
        if (c == ',' || common::IsIniBlank(c))
            endValue();
        else
            piece += c;
    }
    endValue();
    return {values[0], values[1], values[2], values[3]};
}

std::string SessionNameFromMarkerPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos) base = base.substr(0, dot);
    return std::string(base);
}

ParseStatus ParseOptions(int argc, char** argv, RunOptions& options, std::FILE* err)
{
    bool invalid = false;
    optind = 0; // full re-initialisation of GNU getopt, so the parser can run again
    opterr = 1;
    int letter = 0;
    while ((letter = getopt(argc, argv, kOptionLetters)) != -1) {
        const char* argument = optarg;
        bool stored = true;
        std::string path;
        switch (letter) {
        case 'f':
            if (!ReadFileListFile(argument, options.fileList, err)) return ParseStatus::Failed;
            options.fileListFiles.push_back(argument);
            break;
        case 'i':
            options.fileList.clear();
            options.fileList.push_back(FileListEntry{"", argument, -1, -1, -1});
            break;
        case 'o':
            stored = StoreField(options.outputFile, 'o', argument, err);
            break;
        case 'm':
            stored = StoreField(options.mdfFile, 'm', argument, err);
            break;
        case 'M':
            stored = StoreField(options.markerFile, 'M', argument, err);
            break;
        case 'p':
            stored = StoreField(options.paintSpecFile, 'p', argument, err);
            break;
        case 'P':
            stored = StoreField(options.talvenPaintSpecFile, 'P', argument, err);
            break;
        case 'C':
            stored = StoreField(options.colorTableFile, 'C', argument, err);
            break;
        case 'r':
            stored = StoreField(path, 'r', argument, err);
            if (stored) options.report.SetPath(path);
            break;
        case 'l':
            stored = StoreField(path, 'l', argument, err);
            if (stored) options.markerLists.SetEntityListFile(path);
            break;
        case 'L':
            stored = StoreField(path, 'L', argument, err);
            if (stored) options.markerLists.SetFeatureListFile(path);
            break;
        case 'N':
            stored = StoreField(options.siteAddress, 'N', argument, err);
            break;
        case 'k':
            mdf::ReadPlainPaintSpecLine(options.paintSpecs, argument);
            break;
        case 'K':
            mdf::ReadTalvenPaintSpecLine(options.paintSpecs, argument);
            break;
        case 'c': {
            options.clip = true;
            options.clipRectangle = ParseClipRectangle(argument);
            // A corner that is not a finite number ("nan", "inf") is an
            // invalid option: no map can be made for it.
            const ClipRectangle& c = options.clipRectangle;
            if (!std::isfinite(c.xLow) || !std::isfinite(c.yLow) || !std::isfinite(c.xHigh) ||
                !std::isfinite(c.yHigh))
                invalid = true;
            break;
        }
        case 'u':
            if (argument[0] >= '0' && argument[0] <= '9')
                options.uorsPerMaster = ToInt32(LeadingInteger(argument));
            break;
        case 't':
            options.outputType = argument[0];
            break;
        case 'a':
            options.cgmEncoding = kClearTextCgm;
            break;
        case 'd': {
            // Kept as a signed 8-bit number; values beyond it keep their sign
            // (the loader then clamps to 0..5).
            const long long level = LeadingInteger(argument);
            options.detailLevel = static_cast<std::int8_t>(level > 127 ? 127 : level < -128 ? -128 : level);
            break;
        }
        case 'h':
            std::fputs(UsageText().c_str(), err);
            break;
        default:
            invalid = true;
            break; // getopt has printed its diagnostic
        }
        if (!stored) return ParseStatus::Failed;
    }
    return invalid ? ParseStatus::Invalid : ParseStatus::Ok;
}

} // namespace driver
