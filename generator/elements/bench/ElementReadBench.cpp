// Reads a generated design file of many elements with the element reader
// and decoder, and compares with copying the same file to /dev/null.
//
//   gen_elements_read_bench [elements=1000000] [path=/tmp/plenvia-bench.dgn]
#include "BenchDesignFile.h"
#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"
#include "elements/Linkage.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace elements;
using Clock = std::chrono::steady_clock;

namespace {

// Times three stages over one file: generating it, copying it in 64 KiB blocks, and reading it
// element by element with decoding and a linkage scan. The copy gives a baseline for plain file
// input, and the ratio printed at the end sets the reader against it. The counters and the
// checksum gathered in the read loop are printed too.
double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double CopyToDevNull(const std::string& path)
{
    // The clock starts before the files are opened and is read after they are closed, as in the
    // read stage, so the two times compare like with like.
    const auto start = Clock::now();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    static char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint32_t count = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const std::string path = argc > 2 ? argv[2] : "/tmp/plenvia-bench.dgn";

    auto start = Clock::now();
    if (!bench::WriteBenchDesignFile(path, count)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %u elements to %s in %.3f s\n", count, path.c_str(), Seconds(start));

    const double copySeconds = CopyToDevNull(path);

    start = Clock::now();
    std::FILE* handle = std::fopen(path.c_str(), "rb");
    ElementStream file(handle);
    // Both objects are allocated once and reused for every element, which keeps them off the stack
    // and their allocation out of the loop.
    auto element = std::make_unique<RawElement>();
    auto decoded = std::make_unique<DecodedElement>();
    std::uint64_t elements = 0, drawable = 0, linkages = 0, checksum = 0;
    // Any status other than Element ends the loop, so a smaller count than was written shows that
    // reading stopped early.
    while (ReadElement(file, *element) == ReadStatus::Element) {
        ++elements;
        if (!IsDrawableType(*element)) continue;
        ++drawable;
        if (DecodeElement(*element, false, *decoded) != DecodeStatus::Ok) continue;
        // Uses the decoded values, so that the work has a visible result. A negative range value
        // just wraps in the unsigned sum.
        checksum += std::uint64_t(decoded->range[0]) + decoded->vertexCount;
        const LinkageArea area = decoded->Linkages();
        for (int n = 0; auto link = ReadLinkage(area, n); ++n)
            if (link->kind == 'D') ++linkages;
    }
    std::fclose(handle);
    const double readSeconds = Seconds(start);

    rusage usage{};
    // The peak covers the whole process, including the writing and copying stages; Linux reports
    // it in KiB.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read %llu elements (%llu drawn, %llu database linkages) in %.3f s: %.0f elements/s\n",
                (unsigned long long)elements, (unsigned long long)drawable, (unsigned long long)linkages,
                readSeconds, elements / readSeconds);
    std::printf("copying the file to /dev/null: %.3f s (reader/copy = %.1f)\n", copySeconds,
                readSeconds / copySeconds);
    std::printf("peak resident memory: %ld KiB (checksum %llu)\n", usage.ru_maxrss,
                (unsigned long long)checksum);
    return 0;
}
