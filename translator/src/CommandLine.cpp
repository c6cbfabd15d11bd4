// The translator's command line.
#include "trx/CommandLine.h"

namespace trx {

std::optional<CommandLinePaths> parseCommandLine(const std::vector<std::string>& args)
{
    if (args.size() != 3) return std::nullopt;
    // A path holding a space or tab is refused, even when it arrives as a single argument.
    for (const std::string& word : args)
        if (word.empty() || word.find_first_of(" \t") != std::string::npos) return std::nullopt;
    return CommandLinePaths{args[0], args[1], args[2]};
}

std::string usageText(const std::string& programPath)
{
    std::string name = programPath;
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    std::size_t dot = name.rfind('.');
    // For /opt/Convert.bin the name becomes Convert and is shown as Convert.EXE; a dot in first
    // place is no extension, so .trx stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty()) name = "Trx2Mdb";
    return "Usage:  " + name + ".EXE  trx_file.DMP  output.MDB  output.LOG";
}

} // namespace trx
