// Writing speed of the CGM writer: one million polylines of 10 points in the
// binary and clear-text encodings, against fwrite of the same binary bytes in
// buffer-sized pieces. Usage: rtg_write_bench [FOLDER] [POLYLINES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cgm/Rtg.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long fileSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// Polylines taken in turn, so that the timing is the library's, not the
// making of points.
constexpr long kPoolSize = 4096;
RtgPoint pool[kPoolSize][10];

void fillPool()
{
    for (long i = 0; i < kPoolSize; ++i)
        for (int k = 0; k < 10; ++k)
            pool[i][k] = RtgIntPoint(static_cast<int32_t>((i * 7 + k * 131) % 64000 - 32000),
                                     static_cast<int32_t>((i * 13 + k * 37) % 64000 - 32000));
}

// Writes the metafile; returns the seconds taken, or a negative value.
double writeMetafile(const std::string& path, int encoding, long polylines)
{
    const auto start = Clock::now();
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmFile(path.c_str(), encoding);
    if (h < 0 || RTG_SetActiveHandle(h)) return -1;
    RTG_BeginMF("bench");
    RTG_BeginPicture("bench");
    RTG_BeginPictureBody();
    for (long i = 0; i < polylines; ++i)
        if (RTG_Line({10, pool[i % kPoolSize]})) return -1;
    RTG_EndPicture();
    RTG_EndMF();
    if (RTG_CloseCgmFile(h)) return -1;
    RTG_Terminate();
    return seconds(start);
}

// fwrite of `path`'s bytes to `copy` in 8191-byte pieces.
double fwriteBaseline(const std::string& path, const std::string& copy)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return -1;
    std::vector<char> data(static_cast<size_t>(fileSize(path)));
    size_t got = std::fread(data.data(), 1, data.size(), in);
    std::fclose(in);
    if (got != data.size()) return -1;
    const auto start = Clock::now();
    FILE* out = std::fopen(copy.c_str(), "wb");
    if (!out) return -1;
    std::setvbuf(out, nullptr, _IONBF, 0);
    for (size_t at = 0; at < data.size(); at += 8191)
        std::fwrite(data.data() + at, 1, std::min<size_t>(8191, data.size() - at), out);
    std::fclose(out);
    return seconds(start);
}

void report(const char* what, const std::string& path, double s)
{
    const double mb = static_cast<double>(fileSize(path)) / 1e6;
    std::printf("%-28s %9.1f MB in %6.3f s = %8.1f MB/s\n", what, mb, s, mb / s);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const long polylines = argc > 2 ? std::atol(argv[2]) : 1000000;
    const std::string binary = folder + "/rtg_bench.cgm", text = folder + "/rtg_bench.txt",
                      copy = folder + "/rtg_bench_copy.cgm";
    std::printf("%ld polylines of 10 points\n", polylines);
    fillPool();
    // Best of three runs each, on a shared machine.
    double b = 1e9, t = 1e9, f = 1e9;
    for (int run = 0; run < 3; ++run) {
        b = std::min(b, writeMetafile(binary, RTG_ENCODING_BINARY, polylines));
        t = std::min(t, writeMetafile(text, RTG_ENCODING_CLEARTEXT, polylines));
        f = std::min(f, fwriteBaseline(binary, copy));
    }
    if (b < 0 || t < 0 || f < 0) {
        std::fprintf(stderr, "rtg_write_bench: a write failed\n");
        return 1;
    }
    report("binary (RTG_Line)", binary, b);
    report("clear text (RTG_Line)", text, t);
    report("fwrite of the binary bytes", copy, f);
    std::remove(binary.c_str());
    std::remove(text.c_str());
    std::remove(copy.c_str());
    return 0;
}
