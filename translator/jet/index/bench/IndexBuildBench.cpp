// How long building a text index takes: encoding the keys of a column and
// laying out the pages, for tables of growing size.
#include "jet/index/Index.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::vector<std::string> randomNames(std::size_t count)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(4, 40);
    std::uniform_int_distribution<int> letter(0x41, 0xFF); // letters, accents, signs
    std::vector<std::string> names(count);
    for (std::string& name : names) {
        const int n = length(random);
        for (int i = 0; i < n; ++i) name.push_back(static_cast<char>(letter(random)));
    }
    return names;
}

void BM_EncodeTextKeys(benchmark::State& state)
{
    const std::vector<std::string> names = randomNames(static_cast<std::size_t>(state.range(0)));
    const std::vector<jet::index::KeyColumn> columns{{jet::index::KeyType::Text, false}};
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(jet::index::encodeKey(columns, {name}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeTextKeys)->Arg(100000);

void BM_BuildIndexPages(benchmark::State& state)
{
    const std::vector<std::string> names = randomNames(static_cast<std::size_t>(state.range(0)));
    const std::vector<jet::index::KeyColumn> columns{{jet::index::KeyType::Text, false}};
    std::vector<jet::index::Entry> entries;
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({jet::index::encodeKey(columns, {names[i]}),
                           static_cast<std::uint32_t>(100 + i / 40), static_cast<std::uint8_t>(i % 40)});
    for (auto _ : state) {
        std::uint32_t next = 1000;
        benchmark::DoNotOptimize(jet::index::buildIndexPages(
            entries, [&] { return next++; }, 2));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildIndexPages)->Arg(10000)->Arg(100000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
