// The translator's command line: dump file, database and log file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trx {

struct CommandLinePaths {
    std::string dumpPath;
    std::string databasePath;
    std::string logPath;
};

// The three paths when the arguments (without the program name) are exactly
// three non-empty words without blanks; nullopt otherwise (the usage text is
// due). The one command-line string of the original platform held exactly
// two blanks, so a path with a blank could never be given; the same paths
// are accepted here and no others.
std::optional<CommandLinePaths> parseCommandLine(const std::vector<std::string>& args);

// "Usage:  Trx2Mdb.EXE  trx_file.DMP  output.MDB  output.LOG", with the
// program's file name (without folder and extension) taken from argv[0].
std::string usageText(const std::string& programPath);

} // namespace trx
