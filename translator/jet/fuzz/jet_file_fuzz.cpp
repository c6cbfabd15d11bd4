// libFuzzer target: any bytes as a database file, read through the page
// reader (header, catalogue, every table's definition and rows).
#include "jet/FileReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char path[] = "/tmp/jet-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    std::unique_ptr<jet::FileReader> reader;
    if (jet::FileReader::open(path, reader)) {
        for (const jet::CatalogEntry& e : reader->catalog()) {
            if (e.type != 1) continue;
            jet::ReadTable t;
            if (!reader->table(e.name, t)) continue;
            std::vector<std::vector<jet::ReadValue>> rows;
            reader->readRows(t, rows);
        }
    }
    unlink(path);
    return 0;
}
