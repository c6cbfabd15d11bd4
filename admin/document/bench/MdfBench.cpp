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

#include "document/MdfDocument.h"
#include "document/MdfReader.h"
#include "document/MdfWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

// --- Live heap bytes: every allocation of the program goes through here ---

namespace {
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void* Allocate(std::size_t size)
{
    // The size is kept in front of the block so that delete can count it.
    void* block = std::malloc(size + 16);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const long long live = gLive += static_cast<long long>(size);
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {}
    return static_cast<char*>(block) + 16;
}

void Release(void* pointer) noexcept
{
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - 16;
    gLive -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* pointer) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    Release(pointer);
}

namespace {

using namespace editors;

// A console that swallows every box: a bench file raises none.
class QuietUi : public common::UserInterface {
public:
    int boxes = 0;
    common::Answer messageBox(const common::MessageBoxRequest& request) override
    {
        ++boxes;
        if (boxes == 1)
            std::fprintf(stderr, "unexpected box: %s: %s\n", request.title.c_str(), request.text.c_str());
        return common::Answer::Yes;
    }
    std::optional<std::string> inputBox(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    void beep() override {}
    void setWaitPointer(bool) override {}
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Project {
    std::string config, seed;
};

Project MakeProject(const std::filesystem::path& folder, const std::string& sampleSeed)
{
    std::filesystem::create_directories(folder / "field/rules");
    std::ofstream dta(folder / "field/rules/feature.dta", std::ios::binary);
    dta << "TALVEN features\r\n";
    for (int i = 1; i <= 50; ++i) dta << (100 + i) << "=Feature " << i << "\r\n";
    const std::string seed = (folder / "seed.dgn").string();
    std::filesystem::copy_file(sampleSeed, seed, std::filesystem::copy_options::overwrite_existing);
    const std::string config = (folder / "talven.ini").string();
    std::ofstream ini(config, std::ios::binary);
    ini << "[Field View]\r\nSearchPath=" << (folder / "field").string() << ";\r\n";
    return {config, seed};
}

// The map definition text of `total` definitions in the proportions of a
// large map: per 20 definitions 1 rule, 0.2 data sources, 5 feature sets,
// 6 views, 0.8 thresholds, 6 display sets, 1 autoscale rule.
std::string MakeMdf(int total, const Project& project)
{
    const int groups = std::max(1, total / 20);
    const int sources = std::max(1, groups / 5);
    std::string classes;
    for (int i = 1; i <= 63; ++i) classes += (i > 1 ? "," : "") + std::to_string(i);
    std::string t = "[PLX_MAPTYPE]\r\nname=Bench\r\ndescription=A large map\r\n";
    for (int s = 0; s < sources; ++s)
        t += "[DATASOURCE Source" + std::to_string(s) + "]\r\ntype=TLVdirect\r\ndbname=" + project.config +
             "\r\nseedfile=" + project.seed + "\r\ndisplayrule=DEFAULT\r\n";
    t += "[DISPLAYRULE DEFAULT]\r\ncolor=1\r\n";
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        t += "[DISPLAYRULE Rule" + n + "]\r\ncolor=" + std::to_string(g % 256) + "\r\nweight=2\r\n";
        for (int f = 0; f < 5; ++f) {
            const std::string set = "Set" + n + "_" + std::to_string(f);
            if (f < 3)
                t += "[FEATURESET " + set + "]\r\nconnect=Source" + std::to_string(g % sources) +
                     "\r\nclass=" + classes + "\r\nfeatures=" + std::to_string(101 + f) + "," +
                     std::to_string(120 + g % 30) + "\r\n";
            else
                t += "[FEATURESET " + set + "]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire" + n +
                     ",water\r\n";
        }
        for (int v = 0; v < 6; ++v)
            t += "[FEATUREVIEW View" + n + "_" + std::to_string(v) + "]\r\nfeatureset=Set" + n + "_" +
                 std::to_string(v % 5) + "\r\ndisplayrule=Rule" + n +
                 "\r\nclick=http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%\r\n";
        if (g % 5 != 4)
            t += "[THRESHOLD Range" + n + "]\r\ntype=PLX_BY_RANGE\r\nminwidth=" + std::to_string(g) +
                 "\r\nmaxwidth=" + (g % 2 ? std::string(" ") : std::to_string(g * 10 + 100)) + "\r\n";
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
        const long long before = gLive.load();
        gPeak = before;
        auto start = std::chrono::steady_clock::now();
        {
            document::MdfDocument doc(ui, connections);
            doc.setPath(input);
            const bool complete = document::ReadMdf(doc, input);
            result.readSeconds = std::min(result.readSeconds, Seconds(start));
            result.heldBytes = gLive.load() - before;
            result.peakBytes = gPeak.load() - before;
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
    const std::string sampleSeed = std::string(PLENVIA_SOURCE_DIR) + "/samples/project/dgn/seed.dgn";
    const Project project = MakeProject(folder, sampleSeed);

    std::printf("%11s %10s %10s %10s %12s %12s %8s\n", "definitions", "bytes", "read s", "write s",
                "held MiB", "peak MiB", "B/def");
    if (argc == 3 && std::string(argv[1]) == "--views") {
        Print(Measure(MakeViewsMdf(std::atoi(argv[2])), folder));
    } else {
        std::vector<int> sizes;
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
        if (sizes.empty()) sizes = {1000, 2500, 5000, 10000};
        for (int size : sizes) Print(Measure(MakeMdf(size, project), folder));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
