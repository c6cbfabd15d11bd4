// libFuzzer target: damaged database files, read through the page reader
// (header, catalogue, every table's definition and rows, the free-page map)
// and reopened by the engine for appending, then closed (which writes the
// catalogue, the maps and the definitions back).
//
// Random bytes rarely pass the header check, so most inputs are damage to a
// whole, valid database instead: the first byte picks one of the bases (a
// database this engine writes with every column type, long values on one
// page and chained, indexes and a stored query; and the Access 97 reference
// files when PLENVIA_JET3_REFERENCE names them), and every following 5
// bytes overwrite one byte (a 32-bit position, taken modulo the file's size,
// and the new value). An input that starts like a Jet file is itself the
// whole file.
#include "jet/Database.h"
#include "jet/FileReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string folder;
std::vector<std::string> bases;

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void check(const jet::Status& s)
{
    if (!s) {
        std::fprintf(stderr, "jet_file_fuzz: cannot build the base database: %ld %s\n", s.number,
                     s.description.c_str());
        std::abort();
    }
}

std::string pattern(std::size_t n)
{
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7) % 26);
    return s;
}

// A small database with what the reader must follow: fixed and variable
// columns, nulls, a long value inline, on a page of its own and chained over
// several pages, two indexes and a stored query.
std::string buildEngineBase()
{
    const std::string path = folder + "/base.mdb";
    std::unique_ptr<jet::Database> db;
    check(jet::createDatabase(path, ";LANGID=0x0409;CP=1252;COUNTRY=0", db));
    check(db->execute("CREATE TABLE t (id long not null, name text(40), amount money, at datetime, "
                      "flag bit, note memo, blob longbinary)"));
    check(db->setFieldRequired("t", 0, true));
    std::unique_ptr<jet::Recordset> rs;
    check(db->openAppendRecordset("t", rs));
    for (int row = 0; row < 40; ++row) {
        check(rs->addNew());
        check(rs->setField("id", std::to_string(row)));
        if (row % 3) check(rs->setField("name", "name " + std::to_string(row * 17)));
        check(rs->setField("amount", std::to_string(row) + ".25"));
        check(rs->setField("at", "1997-05-12 10:30:15"));
        check(rs->setField("flag", row % 2 ? "True" : "False"));
        if (row == 1) check(rs->setField("note", pattern(30)));
        if (row == 2) check(rs->setField("note", pattern(1500)));
        if (row == 3) check(rs->setField("note", pattern(5000)));
        if (row == 4) check(rs->setField("blob", pattern(700)));
        check(rs->update());
    }
    check(rs->close());
    check(db->execute("CREATE UNIQUE INDEX PrimaryKey ON t (id) WITH PRIMARY"));
    check(db->execute("CREATE INDEX ByName ON t (name DESC, at)"));
    check(db->createQuery("Append TRX Data", "CREATE INDEX x ON t (amount)"));
    check(db->close());
    return path;
}

bool looksLikeJet(const std::uint8_t* data, std::size_t size)
{
    return size >= 19 && std::memcmp(data + 4, "Standard Jet DB", 15) == 0;
}

void readEverything(const std::string& path)
{
    std::unique_ptr<jet::FileReader> reader;
    if (!jet::FileReader::open(path, reader)) return;
    for (const jet::CatalogEntry& e : reader->catalog()) {
        if (e.type != 1) continue;
        jet::ReadTable t;
        if (!reader->table(e.name, t)) continue;
        std::vector<std::vector<jet::ReadValue>> rows;
        reader->readRows(t, rows);
    }
    std::vector<std::uint32_t> pages, bitmaps;
    reader->freePages(pages, &bitmaps);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/jet-file-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    bases.push_back(readWhole(buildEngineBase()));
    std::remove((folder + "/base.mdb").c_str());
#ifdef PLENVIA_JET3_REFERENCE
    if (DIR* dir = opendir(PLENVIA_JET3_REFERENCE)) {
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".mdb") names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            bases.push_back(readWhole(std::string(PLENVIA_JET3_REFERENCE) + "/" + name));
    }
#endif
    std::atexit([] { rmdir(folder.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::string file;
    if (looksLikeJet(data, size)) {
        file.assign(reinterpret_cast<const char*>(data), size);
    } else {
        file = bases[data[0] % bases.size()];
        for (std::size_t at = 1; at + 5 <= size; at += 5) {
            const std::uint32_t position = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                                           std::uint32_t(data[at + 2]) << 16 |
                                           std::uint32_t(data[at + 3]) << 24;
            file[position % file.size()] = char(data[at + 4]);
        }
    }
    const std::string path = folder + "/damaged-" + std::to_string(getpid()) + ".mdb";
    if (!writeWhole(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size())) return 0;
    readEverything(path);

    // The engine's own reading, for appending, and the rewrite on close.
    std::unique_ptr<jet::Database> db;
    if (jet::openDatabase(path, db)) {
        jet::TableDef def;
        if (db->tableDef("t", def)) {
            std::unique_ptr<jet::Recordset> rs;
            if (db->openAppendRecordset("t", rs) && rs->addNew()) {
                rs->setField("id", "1000");
                rs->setField("note", "appended");
                rs->update();
                rs->close();
            }
        }
        db->close();
        db.reset();
        readEverything(path);
    }
    std::remove(path.c_str());
    return 0;
}
