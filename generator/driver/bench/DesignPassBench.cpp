// Runs the design-file pass over a generated design file of many elements
// into a real translation list: once drawing everything without a map
// definition, once through a map definition whose one feature set takes
// every element of the file's data source.
//
//   gen_driver_pass_bench [elements=1000000] [path=/tmp/plenvia-bench.dgn]
#include "BenchDesignFile.h"
#include "driver/DesignFilePass.h"
#include "output/Plx.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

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

const char* kMdf = "[DATASOURCE Bench]\r\ntype=OXAdirect\r\nfentity=3\r\n"
                   "[FEATURESET All]\r\nconnect=Bench\r\nfeatures=\r\n"
                   "[FEATUREVIEW All]\r\nfeatureset=All\r\ndisplayrule=Red\r\n"
                   "[THRESHOLD Always]\r\ntype=PLX_BY_RANGE\r\nminwidth=\r\nmaxwidth=\r\n"
                   "[DISPLAYSET Main]\r\nthreshold=Always\r\ndisplay=All\r\n"
                   "[DISPLAYRULE Red]\r\ncolor=3\r\n";

void Run(const char* label, const std::string& path, const std::string& mdfPath, std::uint32_t count)
{
    driver::RunOptions options;
    MapContext* context = nullptr;
    PLXInitialize(&context);
    options.context.reset(context);
    options.colorTableFile = "!";
    if (!mdfPath.empty()) options.mapDefinition = mdf::LoadMapDefinition(mdfPath, options.report, 2);
    driver::FileListEntry entry{"BENCH", path};
    const auto start = Clock::now();
    driver::RunDesignFilePass(entry, options);
    const double seconds = Seconds(start);
    long display = 0, hot = 0;
    PLXGetEntryCounts(context, &display, &hot);
    std::printf("%-28s %.3f s  %.0f elements/s  %ld display entries  peak %ld KiB\n", label, seconds,
                count / seconds, display, PeakKiB());
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint32_t count = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const std::string path = argc > 2 ? argv[2] : "/tmp/plenvia-bench.dgn";
    if (!elements::bench::WriteBenchDesignFile(path, count)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const std::string mdfPath = path + ".mdf";
    std::ofstream(mdfPath, std::ios::binary) << kMdf;
    std::printf("start: peak %ld KiB\n", PeakKiB());
    Run("pass, no map definition:", path, "", count);
    Run("pass, selecting every element:", path, mdfPath, count);
    std::remove(mdfPath.c_str());
    return 0;
}
