// Damaged database files: whatever byte is wrong, reading the file (the page
// reader, and the engine reopening it for appending) ends in success or in
// the engine's error for a damaged database, 3343 naming the file, never in a
// read outside what was read (the sanitizer build would stop there).
#include "TestSupport.h"

#include "jet/Database.h"
#include "jet/FileReader.h"

#include <gtest/gtest.h>

using namespace jet;
using namespace jet::test;

namespace {

constexpr std::size_t kPage = 2048;

// A small database with fixed and variable columns, a long value on a page
// of its own, an index and a stored query.
std::string buildSmall(const TempDir& dir)
{
    const std::string path = dir / "small.mdb";
    std::unique_ptr<Database> db;
    EXPECT_TRUE(createDatabase(path, kLocale, db).ok());
    EXPECT_TRUE(db->execute("CREATE TABLE t (id long not null, name text(20), note memo)").ok());
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({{"id", std::to_string(i)},
                        {"name", "n" + std::to_string(i)},
                        {"note", std::string(i * 300, 'x')}});
    appendRows(*db, "t", rows);
    EXPECT_TRUE(db->execute("CREATE UNIQUE INDEX PrimaryKey ON t (id) WITH PRIMARY").ok());
    EXPECT_TRUE(db->createQuery("q", "CREATE INDEX x ON t (name)").ok());
    EXPECT_TRUE(db->close().ok());
    return testsupport::readFile(path);
}

// Everything a reader does with a file: 0 or the first error met.
long readAll(const std::string& path)
{
    std::unique_ptr<FileReader> reader;
    if (Status s = FileReader::open(path, reader); !s) return s.number;
    for (const CatalogEntry& e : reader->catalog()) {
        if (e.type != 1) continue;
        ReadTable t;
        if (Status s = reader->readTable(std::uint32_t(e.id), e.name, t); !s) return s.number;
        std::vector<std::vector<ReadValue>> rows;
        if (Status s = reader->readRows(t, rows); !s) return s.number;
    }
    std::vector<std::uint32_t> pages;
    return reader->freePages(pages).number;
}

long reopenAndClose(const std::string& path)
{
    std::unique_ptr<Database> db;
    if (Status s = openDatabase(path, db); !s) return s.number;
    return db->close().number;
}

} // namespace

TEST(DamagedFile, ADamagedColumnNumberInTheCatalogueIsDamageNotACrash)
{
    testsupport::TempDir dir{"jet"};
    const std::string original = buildSmall(dir);
    const std::string path = dir / "damaged.mdb";
    // Page 2 holds MSysObjects' definition; its first column descriptor
    // starts after the 43-byte block and 8 bytes per real index (their
    // count at byte 31), its column number 1 byte into the descriptor.
    std::string bytes = original;
    const auto* definition = reinterpret_cast<const unsigned char*>(original.data()) + 2 * kPage;
    const std::size_t realIndexes = definition[31] | definition[32] << 8;
    const std::size_t columnNumber = 2 * kPage + 43 + 8 * realIndexes + 1;
    bytes[columnNumber] = char(0xC8);
    bytes[columnNumber + 1] = char(0x00);
    testsupport::writeFile(path, bytes);
    std::unique_ptr<FileReader> reader;
    const Status s = FileReader::open(path, reader);
    EXPECT_EQ(s.number, 3343);
    EXPECT_EQ(s.description, "Unrecognized database format '" + path + "'.");
}

// A sample of bytes of every page, denser on the pages of the system
// tables' definitions (2 to 5), each set to a value a damage could leave.
TEST(DamagedFile, AnyDamagedByteGivesSuccessOr3343)
{
    testsupport::TempDir dir{"jet"};
    const std::string original = buildSmall(dir);
    const std::string path = dir / "damaged.mdb";
    ASSERT_EQ(original.size() % kPage, 0u);
    int damaged = 0, cases = 0;
    for (std::size_t at = 0; at < original.size(); ++at) {
        const std::size_t page = at / kPage;
        if (at % (page >= 2 && page <= 5 ? 3 : 37) != 0) continue;
        const unsigned char was = static_cast<unsigned char>(original[at]);
        const int value = at % 2 ? 0xFF : (was + 1) & 0xFF;
        if (was == value) continue;
        std::string bytes = original;
        bytes[at] = char(value);
        testsupport::writeFile(path, bytes);
        ++cases;
        const long read = readAll(path);
        ASSERT_TRUE(read == 0 || read == 3343) << "byte " << at << " = " << value << ": " << read;
        damaged += read == 3343;
        const long reopened = reopenAndClose(path);
        ASSERT_TRUE(reopened == 0 || reopened == 3343) << "byte " << at << " = " << value << ": " << reopened;
    }
    // Most single bytes go unnoticed (text, free space); some must not.
    EXPECT_GT(damaged, 0);
    EXPECT_GT(cases, 2000);
}

TEST(DamagedFile, AFileCutShortIsDamage)
{
    testsupport::TempDir dir{"jet"};
    const std::string original = buildSmall(dir);
    const std::string path = dir / "cut.mdb";
    for (std::size_t pages = 0; pages * kPage < original.size(); ++pages) {
        testsupport::writeFile(path, original.substr(0, pages * kPage));
        const long read = readAll(path);
        EXPECT_TRUE(read == 3343) << pages << " pages: " << read;
    }
}
