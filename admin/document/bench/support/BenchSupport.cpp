// What the administrator's benchmarks share (see BenchSupport.h).
#include "BenchSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace benchsupport {

common::Answer QuietUi::messageBox(const common::MessageBoxRequest& request)
{
    // Only the first box is printed; later ones are just counted, so a box raised per definition
    // cannot flood stderr.
    if (++boxes == 1)
        std::fprintf(stderr, "unexpected box: %s: %s\n", request.title.c_str(), request.text.c_str());
    return answer_;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    // The steady clock is not moved by changes to the system time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. It is a high-water mark that never falls, so a later reading
    // includes earlier peaks.
    return usage.ru_maxrss / 1024.0;
}

TalvenProject WriteTalvenProject(const std::filesystem::path& folder)
{
    // Opening an output file creates no folders, so the path must exist before the catalogue is
    // written.
    std::filesystem::create_directories(folder / "field/rules");
    {
        // The inner block closes the stream, so the catalogue is complete on disk before the
        // function returns.
        std::ofstream dta(folder / "field/rules/feature.dta", std::ios::binary);
        dta << "TALVEN features\r\n";
        for (int i = 1; i <= 50; ++i) dta << (100 + i) << "=Feature " << i << "\r\n";
    }
    const std::string seed = (folder / "seed.dgn").string();
    // Without overwrite_existing a second run in the same folder would throw on the seed file
    // already there.
    std::filesystem::copy_file(std::string(PLENVIA_SOURCE_DIR) + "/samples/project/dgn/seed.dgn", seed,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string config = (folder / "talven.ini").string();
    std::ofstream(config, std::ios::binary)
        << "[Field View]\r\nSearchPath=" << (folder / "field").string() << ";\r\n";
    return {config, seed};
}

std::string LargeMapMdf(int total, const TalvenProject& project)
{
    // For a total of 1000 this gives 50 groups and 10 sources, which come to 1001 definitions with
    // the DEFAULT rule. A total below 20 still gets one full group of 20 and one source.
    const int groups = std::max(1, total / 20);
    const int sources = std::max(1, groups / 5);
    std::string classes;
    for (int i = 1; i <= 63; ++i) classes += (i > 1 ? "," : "") + std::to_string(i);
    std::string t = "[PLX_MAPTYPE]\r\nname=Bench\r\ndescription=A large map\r\n";
    for (int s = 0; s < sources; ++s)
        t += "[DATASOURCE Source" + std::to_string(s) + "]\r\ntype=TLVdirect\r\ndbname=" + project.config +
             "\r\nseedfile=" + project.seed + "\r\ndisplayrule=DEFAULT\r\n";
    // Each source above names this rule, so it is written even though it lies outside the groups.
    t += "[DISPLAYRULE DEFAULT]\r\ncolor=1\r\n";
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        // The color wraps after 255, so group 256 has color 0 again.
        t += "[DISPLAYRULE Rule" + n + "]\r\ncolor=" + std::to_string(g % 256) + "\r\nweight=2\r\n";
        for (int f = 0; f < 5; ++f) {
            const std::string set = "Set" + n + "_" + std::to_string(f);
            // Three sets read a data source and two use session markers. The features 101 to 103
            // and 120 to 149 stay inside the catalogue that WriteTalvenProject writes.
            if (f < 3)
                t += "[FEATURESET " + set + "]\r\nconnect=Source" + std::to_string(g % sources) +
                     "\r\nclass=" + classes + "\r\nfeatures=" + std::to_string(101 + f) + "," +
                     std::to_string(120 + g % 30) + "\r\n";
            else
                t += "[FEATURESET " + set + "]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire" + n +
                     ",water\r\n";
        }
        // Six views share five sets, so view 5 uses set 0 again.
        for (int v = 0; v < 6; ++v)
            t += "[FEATUREVIEW View" + n + "_" + std::to_string(v) + "]\r\nfeatureset=Set" + n + "_" +
                 std::to_string(v % 5) + "\r\ndisplayrule=Rule" + n +
                 "\r\nclick=http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%\r\n";
        // Each fifth group goes without a threshold. Odd groups have a blank maximum: group 2
        // spans 2 to 120, group 3 starts at 3 with none.
        if (g % 5 != 4)
            t += "[THRESHOLD Range" + n + "]\r\ntype=PLX_BY_RANGE\r\nminwidth=" + std::to_string(g) +
                 "\r\nmaxwidth=" + (g % 2 ? std::string(" ") : std::to_string(g * 10 + 100)) + "\r\n";
        // The threshold is that of the first group in each five, which always has one: group 14
        // uses Range10. The second view wraps round, so set 5 lists views 5 and 0.
        for (int d = 0; d < 6; ++d)
            t += "[DISPLAYSET Show" + n + "_" + std::to_string(d) + "]\r\nthreshold=Range" +
                 std::to_string(g - g % 5) + "\r\ndisplay=View" + n + "_" + std::to_string(d) + ",View" + n +
                 "_" + std::to_string((d + 1) % 6) + "\r\nhotspot=View" + n + "_" + std::to_string(d) +
                 "\r\n";
        t += "[AUTOSCALE Scale" + n +
             "]\r\ntype=PLX_SESSION_FIT\r\nmargin=10\r\nminwindow=50\r\nmaxwindow=4000\r\n";
    }
    return t;
}

} // namespace benchsupport
