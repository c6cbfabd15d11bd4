// plx_bench: inserts N polylines (default one million, 5 points each, 16
// colours, 4 overlays, every tenth with a hotspot) and composes them into a
// binary CGM file. Prints the time of each phase and the memory per entry.
// Usage: plx_bench [count] [output.cgm]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/Plx.h"

namespace {

// The steady clock is not moved by changes of the system time, so a phase can't come out negative.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// On Linux this is the highest resident size so far, in kilobytes. It never goes down, so a
// reading shows the peak up to that moment and not the current use.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::string output = argc > 2 ? argv[2] : "/tmp/plx_bench.cgm";
    // Read before the context exists, so that the differences printed at the end leave out what
    // the process needed to start.
    const long before = PeakKilobytes();

    MapContext* context = nullptr;
    if (PLXInitialize(&context) != 0) return 1;
    const char* colours[16] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                               "8", "9", "10", "11", "12", "13", "14", "15"};
    const char* weights[4] = {"0", "1", "2", "4"};
    std::vector<PLXPoint> points(5);

    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        // Lays the lines out on a grid 1000 wide with a step of 10, using whole-number division
        // for the row: entry 1234 starts at x 2340, y 10.
        const double x = static_cast<double>(i % 1000) * 10, y = static_cast<double>(i / 1000) * 10;
        // A zigzag 8 wide and 3 high, which stays inside its 10 by 10 cell, so neighbours do not
        // overlap.
        for (int p = 0; p < 5; ++p) points[p] = {x + p * 2.0, y + (p % 2) * 3.0, 0};
        // Decides both the hotspot flag and whether a URL is passed, so the two agree.
        const bool hot = i % 10 == 0;
        if (PLXInsertPolyline(context, points.data(), 5, 1, hot, weights[i % 4], 0, "0", 0, colours[i % 16],
                              "!", hot ? "http://map/?id=1" : nullptr, "1", 0, "0", 0, "3", "!",
                              static_cast<int>(i % 4)) != 0) {
            std::fprintf(stderr, "insert failed: %s\n", PLXGetErrorText(context));
            return 1;
        }
    }
    const double insertSeconds = Seconds(start);
    const long afterInsert = PeakKilobytes();

    // Fits the default count: the last line of a million reaches x 9998 and y 9993. Larger counts
    // add rows beyond y 10000, outside this extent.
    const PLXPoint extent[2] = {{0, 0, 0}, {10000, 10000, 0}};
    start = std::chrono::steady_clock::now();
    const int rc = PLXWriteCGM(context, output.c_str(), extent, "255", "!");
    // The time is taken before the memory reading and the result check, so neither is counted as
    // composing.
    const double composeSeconds = Seconds(start);
    const long afterCompose = PeakKilobytes();
    if (rc != 0) {
        std::fprintf(stderr, "compose failed: %s\n", PLXGetErrorText(context));
        return 1;
    }
    start = std::chrono::steady_clock::now();
    // Last use of the context, since error texts are read from it up to here. Memory is not read
    // again, because a peak can't show what was released.
    PLXTerminate(context);
    const double releaseSeconds = Seconds(start);

    // Hotspots fall on entries 0, 10, 20 and so on, so the count is rounded up: 11 entries have 2.
    std::printf("entries            %ld polylines (5 points), %ld hotspots\n", count, (count + 9) / 10);
    std::printf("insert             %.3f s  (%.0f ns per entry)\n", insertSeconds,
                insertSeconds * 1e9 / count);
    std::printf("compose            %.3f s  (%.0f ns per entry)\n", composeSeconds,
                composeSeconds * 1e9 / count);
    std::printf("release            %.3f s\n", releaseSeconds);
    std::printf("peak memory        %.1f MiB after insert, %.1f MiB after compose\n", afterInsert / 1024.0,
                afterCompose / 1024.0);
    // Both figures start from the same first reading, so the second includes the list as well as
    // what composing added. The readings are in kilobytes, hence the factor 1024.
    std::printf("memory per entry   %.0f bytes (list), %.0f bytes (peak incl. compose)\n",
                (afterInsert - before) * 1024.0 / count, (afterCompose - before) * 1024.0 / count);
    return 0;
}
