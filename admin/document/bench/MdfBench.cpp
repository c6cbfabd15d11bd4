// WriteMdf and ReadMdf of large map definitions, built through the editors
// as a user (or the reader) builds them: TALVEN data sources over one
// configuration with a 50-feature catalogue, TALVEN and session-marker
// feature sets, views, rules, thresholds, display sets and autoscale rules.
//
// Usage: mdf_bench [definitions...]   (default: 1000 2500 5000 10000)
//        mdf_bench --views N           (N views listed in N display sets)
//
// Prints per size: the file's bytes, the best of three WriteMdf and ReadMdf
// wall times, and the heap the read document holds (live bytes counted by
// this program's operator new), so that linear growth shows in the rows.

#include "BenchSupport.h"
#include "HeapCount.h"
#include "document/MdfDocument.h"
#include "document/MdfReader.h"
#include "document/MdfWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editors;
using benchsupport::QuietUi;
using benchsupport::Seconds;

// Views listed in as many display sets, each display set selecting two.
std::string MakeViewsMdf(int views)
{
    std::string t = "[PLX_MAPTYPE]\r\nname=Views\r\ndescription=Many views\r\n"
                    "[FEATURESET Marks]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire\r\n"
                    "[THRESHOLD All]\r\ntype=PLX_BY_RANGE\r\nminwidth=0\r\nmaxwidth= \r\n";
    for (int v = 0; v < views; ++v)
        t += "[FEATUREVIEW View" + std::to_string(v) + "]\r\nfeatureset=Marks\r\n";
    for (int d = 0; d < views; ++d)
        t += "[DISPLAYSET Set" + std::to_string(d) + "]\r\nthreshold=All\r\ndisplay=View" +
             std::to_string(d) + ",View" + std::to_string((d + 1) % views) + "\r\n";
    return t;
}

struct Result {
    std::size_t bytes = 0;
    int definitions = 0;
    double readSeconds = 1e30, writeSeconds = 1e30;
    long long heldBytes = 0, peakBytes = 0;
    bool sameText = false;
    int boxes = 0;
};

Result Measure(const std::string& text, const std::filesystem::path& folder)
{
    Result result;
    result.bytes = text.size();
    const std::string input = (folder / "input.mdf").string(), output = (folder / "output.mdf").string();
    {
        std::ofstream out(input, std::ios::binary);
        out << text;
    }
    const document::WriteStamp stamp{"12/23/97", "bench"};
    std::string firstWrite;
    for (int round = 0; round < 3; ++round) {
        QuietUi ui;
        NoDataConnections connections;
        const long long before = benchsupport::LiveHeapBytes();
        benchsupport::SetPeakHeapBytes(before);
        auto start = std::chrono::steady_clock::now();
        {
            document::MdfDocument doc(ui, connections);
            doc.setPath(input);
            const bool complete = document::ReadMdf(doc, input);
            result.readSeconds = std::min(result.readSeconds, Seconds(start));
            result.heldBytes = benchsupport::LiveHeapBytes() - before;
            result.peakBytes = benchsupport::PeakHeapBytes() - before;
            result.boxes = ui.boxes + (complete ? 0 : 1000000);
            result.definitions = 0;
            for (Kind kind : kStorageOrder) result.definitions += doc.slotCount(kind);

            start = std::chrono::steady_clock::now();
            if (!document::WriteMdf(doc, output, stamp)) std::fprintf(stderr, "write failed\n");
            result.writeSeconds = std::min(result.writeSeconds, Seconds(start));
        }
        if (round == 0) {
            std::ifstream in(output, std::ios::binary);
            firstWrite.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    // The written file reads back into the same definitions: written again,
    // the same bytes.
    {
        QuietUi ui;
        NoDataConnections connections;
        document::MdfDocument doc(ui, connections);
        document::ReadMdf(doc, output);
        result.sameText = document::MdfText(doc, stamp) == firstWrite;
    }
    return result;
}

void Print(const Result& r)
{
    std::printf("%11d %10zu %10.3f %10.3f %12.1f %12.1f %8.0f %s%s\n", r.definitions, r.bytes, r.readSeconds,
                r.writeSeconds, r.heldBytes / 1048576.0, r.peakBytes / 1048576.0,
                static_cast<double>(r.heldBytes) / r.definitions,
                r.sameText ? "round trip equal" : "ROUND TRIP DIFFERS", r.boxes ? " (messages!)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "plenvia-mdf-bench";
    std::filesystem::create_directories(folder);
    const benchsupport::TalvenProject project = benchsupport::WriteTalvenProject(folder);

    std::printf("%11s %10s %10s %10s %12s %12s %8s\n", "definitions", "bytes", "read s", "write s",
                "held MiB", "peak MiB", "B/def");
    if (argc == 3 && std::string(argv[1]) == "--views") {
        Print(Measure(MakeViewsMdf(std::atoi(argv[2])), folder));
    } else {
        std::vector<int> sizes;
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
        if (sizes.empty()) sizes = {1000, 2500, 5000, 10000};
        for (int size : sizes) Print(Measure(benchsupport::LargeMapMdf(size, project), folder));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
