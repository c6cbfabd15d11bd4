// Measures loading an MDF of many sections (10,000 by default): a realistic
// mix of data sources, feature sets, views, rules, thresholds and display
// sets. Usage: mdf_load_bench [sections] [rounds] [report-file]
// With a report file the loader writes its lines at detail level 4 (every
// section and field). Prints the best and the mean wall time of the rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mdf/MapDefinition.h"

namespace {

std::string MakeMdf(int sections)
{
    std::string text = "[PLX_MAPTYPE]\r\nname=bench\r\nframecolor=#102030\r\n";
    // Groups of six sections; forward links throughout (sets before sources).
    for (int i = 0; text.size() < std::string::size_type(-1) && i * 6 < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[DISPLAYSET Set" + n + "]\r\nthreshold=T" + n + "\r\ndisplay=View" + n + "\r\nhotspot=View" +
                n + "\r\n";
        text += "[FEATUREVIEW View" + n + "]\r\nfeatureset=Fs" + n + "\r\ndisplayrule=Rule" + n +
                "\r\nclick=http://%site_ip%/x?m=%mslink%\r\n";
        text += "[DATASOURCE Src" + n + "]\r\ntype=OXAdirect\r\nfentity=" + n + "\r\nseedfile=/seed/" + n +
                ".dgn\r\n";
        text += "[FEATURESET Fs" + n + "]\r\nconnect=Src" + n + "\r\nclass=1,2,3\r\nfeatures=" + n +
                ":7::3,-5\r\n";
        text += "[THRESHOLD T" + n + "]\r\ntype=PLX_BY_RANGE\r\nminwidth=10\r\nmaxwidth=1000\r\n";
        text += "[DISPLAYRULE Rule" + n + "]\r\ncolor=3\r\nweight=2\r\nstyle=1\r\nfillcolor=12\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const int sections = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string reportFile = argc > 3 ? argv[3] : "";
    const auto path = std::filesystem::temp_directory_path() / "plenvia-bench.mdf";
    {
        std::ofstream out(path, std::ios::binary);
        out << MakeMdf(sections);
    }

    double best = 1e30, total = 0;
    for (int round = 0; round < rounds; ++round) {
        report::ReportLog reportLog(reportFile);
        const auto start = std::chrono::steady_clock::now();
        auto map = mdf::LoadMapDefinition(path.string(), reportLog, reportFile.empty() ? 2 : 4);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!map) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        best = std::min(best, seconds);
        total += seconds;
    }
    std::filesystem::remove(path);
    std::printf("sections=%d rounds=%d report=%s best=%.1f ms mean=%.1f ms\n", sections, rounds,
                reportFile.empty() ? "none" : "level 4", best * 1000, total / rounds * 1000);
    return 0;
}
