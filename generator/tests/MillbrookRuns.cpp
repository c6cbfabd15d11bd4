#include "MillbrookRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CgmDecoder.h"

extern char** environ;

namespace millbrook {

namespace {
const std::string kPlenweb = PLENVIA_BINARY_DIR "/generator/driver/plenweb";
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "plenvia-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
}

TempFolder::~TempFolder()
{
    if (!dir_.empty() && !std::getenv("PLENVIA_KEEP_E2E")) std::filesystem::remove_all(dir_);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

RunResult RunSample(const Window& window, const std::vector<std::string>& extra)
{
    TempFolder streams;
    std::vector<std::string> words{kPlenweb,
                                   "-f",
                                   "samples/project/filelist.txt",
                                   "-m",
                                   "samples/project/millbrook.mdf",
                                   "-M",
                                   "samples/project/session.mrk",
                                   "-N",
                                   "maps.example.org",
                                   "-c",
                                   std::to_string(window.xlow) + "," + std::to_string(window.ylow) + "," +
                                       std::to_string(window.xhigh) + "," + std::to_string(window.yhigh)};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string outPath = streams.path("stdout"), errPath = streams.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The sample's paths are relative to the repository root.
    posix_spawn_file_actions_addchdir_np(&actions, PLENVIA_SOURCE_DIR);
    RunResult run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kPlenweb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

VdcMapping::VdcMapping(const Window& window, double printedScale)
    : centreX((window.xlow + window.xhigh) / 2.0 / kUorsPerMetre),
      centreY((window.ylow + window.yhigh) / 2.0 / kUorsPerMetre), scale(printedScale)
{}

double VdcMapping::x(double metres) const
{
    return std::trunc((metres - centreX) / scale);
}
double VdcMapping::y(double metres) const
{
    return std::trunc((metres - centreY) / scale);
}

std::vector<std::string> DecodedLines(const std::string& cgmPath, std::string& error)
{
    std::string text;
    if (!rtgdecode::decodeToClearText(ReadFile(cgmPath), text, error)) return {};
    // The binary form spells the pseudo flag ALL out as the 18 flags it
    // stands for; the clear text keeps the short form.
    const std::string allIndividual =
        "ASF LINETYPE INDIV LINEWIDTH INDIV LINECOLR INDIV MARKERTYPE INDIV MARKERSIZE INDIV "
        "MARKERCOLR INDIV TEXTFONTINDEX INDIV TEXTPREC INDIV CHAREXPAN INDIV CHARSPACE INDIV "
        "TEXTCOLR INDIV INTSTYLE INDIV FILLCOLR INDIV HATCHINDEX INDIV PATINDEX INDIV EDGETYPE "
        "INDIV EDGEWIDTH INDIV EDGECOLR INDIV;";
    std::vector<std::string> lines = Lines(text);
    for (std::string& line : lines)
        if (line == allIndividual) line = "ASF ALL INDIV;";
    return lines;
}

std::vector<std::string> ClearTextLines(const std::string& text)
{
    // Long elements go on over lines that start with a blank.
    std::vector<std::string> joined;
    for (const std::string& line : Lines(text)) {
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
        if (line == begin) inside = true;
        if (inside) picture.push_back(line);
        if (inside && line == "ENDPIC;") break;
    }
    return picture;
}

} // namespace millbrook
