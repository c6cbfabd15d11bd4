// Runs the design-file pass over a generated design file of many elements
// into a real translation list: once drawing everything without a map
// definition, once through selection functions that accept every element's
// first identity (the bookkeeping of a map definition without its rules).
//
//   gen_elements_pass_bench [elements=1000000] [path=/tmp/plenvia-bench.dgn]
#include "BenchDesignFile.h"
#include "elements/DesignFilePass.h"
#include "output/Plx.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace elements;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Run(const char* label, const std::string& path, bool withSelection, std::uint32_t count)
{
    MapContext* context = nullptr;
    PLXInitialize(&context);
    TranslationSettings settings;
    settings.context = context;
    settings.uorsPerMasterUnit = 0;
    settings.colorTableFile = "!";
    MarkerLists lists;
    DesignFilePass pass{settings, lists, withSelection, {}, {}};
    mdf::DisplayAttributes rule;
    rule.color = "3";
    long matched = 0;
    pass.hooks.select = [](std::string&, const double*) {
        return std::optional<SourceInfo>(SourceInfo{mdf::kSourceOxaDirect, 3});
    };
    pass.hooks.match = [&](const mdf::ElementIdentity&, ElementMatch& match) {
        match.draw = &rule;
        ++matched;
        return true;
    };
    const auto start = Clock::now();
    ReadDesignFile({"BENCH", path}, pass);
    const double seconds = Seconds(start);
    long display = 0, hot = 0;
    PLXGetEntryCounts(context, &display, &hot);
    std::printf("%-28s %.3f s  %.0f elements/s  %ld display entries  peak %ld KiB\n", label, seconds,
                count / seconds, display, PeakKiB());
    PLXTerminate(context);
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint32_t count = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const std::string path = argc > 2 ? argv[2] : "/tmp/plenvia-bench.dgn";
    if (!bench::WriteBenchDesignFile(path, count)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("start: peak %ld KiB\n", PeakKiB());
    Run("pass, no map definition:", path, false, count);
    Run("pass, selecting every element:", path, true, count);
    return 0;
}
