// plenweb's run called in the test's own process, as a map service would
// call it per request: from the repository root (the sample's paths are
// relative to it), with standard output and error caught in files of the
// test's folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/RunDriver.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace driver::test {

struct InProcessRun {
    int status = -1;
    std::string out, err;
};

// Calls plenweb's run (by default RunPlenweb itself; a test may wrap it to
// watch the call) with "plenweb" and the arguments as its command line.
inline InProcessRun
RunInProcess(std::vector<std::string> arguments, const testsupport::TempDir& dir,
             const std::function<int(int, char**, std::FILE*, std::FILE*)>& run = RunPlenweb)
{
    arguments.insert(arguments.begin(), "plenweb");
    std::vector<char*> argv;
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::FILE* out = std::fopen((dir / "stdout").c_str(), "w");
    std::FILE* err = std::fopen((dir / "stderr").c_str(), "w");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(testsupport::sourcePath("."));
    InProcessRun result;
    result.status = run(static_cast<int>(arguments.size()), argv.data(), out, err);
    std::filesystem::current_path(here);
    std::fclose(out);
    std::fclose(err);
    result.out = testsupport::readFile(dir / "stdout");
    result.err = testsupport::readFile(dir / "stderr");
    std::filesystem::remove(dir / "stdout");
    std::filesystem::remove(dir / "stderr");
    return result;
}

} // namespace driver::test
