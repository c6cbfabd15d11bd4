// Feeds arbitrary bytes to the conversion as a dump file: whatever the dump
// holds, the conversion must end, without reading out of bounds, with a
// closed database and log.
#include "support/MemoryDatabase.h"

#include <trx/Converter.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string base =
        (std::filesystem::temp_directory_path() / ("trx_dump_fuzz_" + std::to_string(getpid()))).string();
    const std::string dump = base + ".dmp", mdb = base + ".mdb", log = base + ".log";
    if (std::FILE* f = std::fopen(dump.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    trxtest::MemoryEngine engine;
    trx::Converter converter(nullptr);
    converter.setDatabaseFactory(
        [&](const std::string& p, std::string_view l, std::unique_ptr<jet::Database>& out) {
            return engine.create(p, l, out);
        });
    converter.convert({dump, mdb, log, false});
    std::remove(mdb.c_str());
    return 0;
}
