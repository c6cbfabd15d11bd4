// jetdump: prints what a Jet 3 database holds, for diagnosis.
//   jetdump FILE               header, page types, catalogue
//   jetdump FILE TABLE         the table's definition and rows
//   jetdump FILE --page N      one page in hex
#include "jet/FileReader.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Prints one value without a line break, so that main can put tabs between cells. Null is settled
// first, because the other members are read only for a value that is present.
void printValue(const jet::ReadColumn& c, const jet::ReadValue& v)
{
    if (v.null) {
        std::printf("NULL");
        return;
    }
    switch (c.type) {
    case jet::FieldType::Single:
    case jet::FieldType::Double:
        // Seventeen significant digits tell any two different doubles apart, so 0.1 shows as
        // 0.10000000000000001.
        std::printf("%.17g", v.real);
        break;
    case jet::FieldType::DateTime:
        // The number is printed as it is held, not turned into a calendar date.
        std::printf("date:%.10f", v.real);
        break;
    case jet::FieldType::Currency:
        std::printf("%lld.%04lld", (long long)(v.integer / 10000),
                    (long long)((v.integer < 0 ? -v.integer : v.integer) % 10000));
        break;
    case jet::FieldType::Text:
    case jet::FieldType::Memo:
        // Up to 80 bytes print whole; a longer value shows its first 77 and its full size, so 200
        // bytes end in ...(200). The temporary string lives until printf returns, which keeps its
        // c_str() valid.
        std::printf("\"%s\"",
                    v.bytes.size() > 80
                        ? (v.bytes.substr(0, 77) + "...(" + std::to_string(v.bytes.size()) + ")").c_str()
                        : v.bytes.c_str());
        break;
    case jet::FieldType::Binary:
    case jet::FieldType::LongBinary:
        std::printf("0x");
        // The cast keeps a byte such as 0x80 from printing as ffffff80 where char is signed.
        for (std::size_t i = 0; i < v.bytes.size() && i < 32; ++i)
            std::printf("%02x", (unsigned char)v.bytes[i]);
        // A 40-byte value gets 64 hex digits and then ...(40).
        if (v.bytes.size() > 32) std::printf("...(%zu)", v.bytes.size());
        break;
    default:
        std::printf("%lld", (long long)v.integer);
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: jetdump FILE [TABLE | --page N]\n");
        // Exit status 2 means wrong usage, 1 an error reported by the reader.
        return 2;
    }
    std::unique_ptr<jet::FileReader> reader;
    if (jet::Status s = jet::FileReader::open(argv[1], reader); !s) {
        std::fprintf(stderr, "jetdump: error %ld: %s\n", s.number, s.description.c_str());
        return 1;
    }
    // Tested before the table branch, which would take --page for a table name. The page number is
    // read as decimal.
    if (argc >= 4 && std::string(argv[2]) == "--page") {
        std::vector<std::uint8_t> page;
        if (jet::Status s = reader->readPage(std::uint32_t(std::stoul(argv[3])), page); !s) {
            std::fprintf(stderr, "jetdump: error %ld: %s\n", s.number, s.description.c_str());
            return 1;
        }
        // Each output line starts with the hex offset of its 16 bytes, so the second begins with
        // 0010.
        for (std::size_t i = 0; i < page.size(); i += 16) {
            std::printf("%04zx ", i);
            for (std::size_t k = 0; k < 16; ++k) std::printf(" %02x", page[i + k]);
            std::printf("\n");
        }
        return 0;
    }
    if (argc == 2) {
        std::printf("Jet version code %d, sort order 0x%04x, code page %u, key 0x%08x, %u pages\n",
                    reader->jetVersion(), reader->sortOrder(), reader->codePage(), reader->databaseKey(),
                    reader->pageCount());
        // Pages are counted by their first byte, and the map lists the types in ascending order. A
        // page that cannot be read is left out, so the counts may add up to less than the page
        // count.
        std::map<int, int> types;
        for (std::uint32_t p = 0; p < reader->pageCount(); ++p) {
            std::vector<std::uint8_t> page;
            if (reader->readPage(p, page)) ++types[page[0]];
        }
        for (auto [t, n] : types) std::printf("page type 0x%02x: %d\n", t, n);
        std::printf("catalogue:\n");
        for (const auto& e : reader->catalog())
            std::printf("  id %d parent %d type %d flags 0x%08x %s\n", e.id, e.parentId, e.type,
                        unsigned(e.flags), e.name.c_str());
        return 0;
    }
    jet::ReadTable table;
    if (jet::Status s = reader->table(argv[2], table); !s) {
        std::fprintf(stderr, "jetdump: error %ld: %s\n", s.number, s.description.c_str());
        return 1;
    }
    // The definition is printed before the rows are read, so it still appears when readRows fails.
    std::printf("table %s: TDEF page %u (%zu pages), %u rows, %zu data pages\n", table.name.c_str(),
                table.tdefPage, table.tdefPages.size(), table.rowCount, table.dataPages.size());
    for (const auto& c : table.columns)
        std::printf("  column %d %s type %d length %d flags 0x%02x fixed %d var %d\n", c.number,
                    c.name.c_str(), int(c.type), c.length, c.flags, c.fixedOffset, c.varIndex);
    for (const auto& i : table.indexes) {
        std::printf("  index %s%s flags 0x%02x root %u (", i.name.c_str(), i.primary ? " primary" : "",
                    i.flags, i.rootPage);
        for (const auto& [col, desc] : i.columns) std::printf(" %d%s", col, desc ? " desc" : "");
        std::printf(" )\n");
    }
    // The whole table is held in memory before its first row is printed.
    std::vector<std::vector<jet::ReadValue>> rows;
    if (jet::Status s = reader->readRows(table, rows); !s) {
        std::fprintf(stderr, "jetdump: error %ld: %s\n", s.number, s.description.c_str());
        return 1;
    }
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) std::printf("\t");
            // Values pair with columns by position, and the column's type picks the format.
            printValue(table.columns[i], row[i]);
        }
        std::printf("\n");
    }
    return 0;
}
