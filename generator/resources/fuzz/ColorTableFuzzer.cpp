// libFuzzer target: the colour-table reader must take design files of any
// bytes without crashing or reading past what it was given. Each input is
// written to a file of its own (tables are cached by path) and resolved
// through a fresh cache, so the first type-5 level-1 element search, the
// stepping over of long, deleted and zero-header elements and the fallback
// to the default table are all exercised. The sample seed file
// (samples/project/dgn/seed.dgn) is a good first corpus entry.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>

#include "resources/ColorTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static long run = 0;
    const std::string path =
        "/tmp/plenvia-colortable-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(run++) + ".dgn";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::uint8_t entries[256][3];
    char message[256];
    const bool found = resources::LoadColorTableFile(path.c_str(), entries, message, sizeof message) == 0;

    // The search handed the same bytes in pieces (of a size taken from the
    // input) finds the same table.
    resources::ColorTableSearch search;
    const std::size_t piece = size ? 1 + data[0] % 61 : 1;
    for (std::size_t at = 0; at < size && !search.Done(); at += piece)
        search.Feed(at, data + at, std::min(piece, size - at));
    search.End(size);
    if (search.Result() == resources::ColorTableSearch::State::Lost ||
        (search.Result() == resources::ColorTableSearch::State::Found) != found ||
        (found && std::memcmp(search.Entries(), entries, 768) != 0))
        std::abort();

    resources::ColorTableCache cache;
    std::uint8_t rgb[3];
    resources::ColorTable* used = nullptr;
    for (const char* colour : {"0", "1", "254", "255", "256", "-1", "7x"})
        resources::ResolveColor(cache, message, sizeof message, rgb, &used, colour, path.c_str());
    std::remove(path.c_str());
    return 0;
}
