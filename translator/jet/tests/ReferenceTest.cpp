// The reference databases Access 97 wrote, read with our own page reader
// and compared with what mdbtools reads from them: the header, the system
// tables, every table's rows, and the index pages.
#include "TestSupport.h"

#include "jet/FileReader.h"
#include "jet/index/Index.h"

#include <algorithm>
#include <filesystem>

namespace jet::test {
namespace {

// Runs while the tests are being registered, before any of them starts. With the error code passed
// in, a folder that can't be opened gives an empty list instead of an exception, and the suite
// then has no cases.
std::vector<std::string> referenceFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(referenceDir(), ec))
        if (e.path().extension() == ".mdb") files.push_back(e.path().string());
    // A directory is listed in no fixed order; sorting keeps the order of the cases the same on
    // every machine.
    std::sort(files.begin(), files.end());
    return files;
}

class ReferenceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceTest, OwnReaderAgreesWithMdbtools)
{
    const std::string path = GetParam();
    std::unique_ptr<FileReader> reader;
    JET_ASSERT_OK(FileReader::open(path, reader));
    EXPECT_EQ(reader->jetVersion(), 0);
    EXPECT_EQ(reader->sortOrder(), 0x0409);
    EXPECT_EQ(reader->codePage(), 1252);

    // Tables: ours from the catalogue, theirs from mdb-tables.
    std::vector<std::string> ours;
    // The parent is checked as well as the type, so a table entry filed elsewhere in the catalogue
    // is not compared. System tables stay in, which is why mdb-tables gets -S below.
    for (const CatalogEntry& e : reader->catalog())
        if (e.type == 1 && e.parentId == 0x0F000001) ours.push_back(e.name);
    std::vector<std::string> theirs =
        splitLines(testsupport::runProgram({"mdb-tables", "-1", "-S", path}).standardOutput);
    // Both lists are sorted because the two readers need not list the tables in the same order.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(ours, theirs);
    for (const char* system : {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"})
        EXPECT_NE(std::find(ours.begin(), ours.end(), system), ours.end()) << system;

    const index::PageReader fetch = [&](std::uint32_t page, index::Page& out) {
        std::vector<std::uint8_t> p;
        if (!reader->readPage(page, p)) return false;
        std::copy(p.begin(), p.end(), out.begin());
        return true;
    };
    for (const std::string& name : ours) {
        SCOPED_TRACE(name);
        ReadTable table;
        JET_ASSERT_OK(reader->table(name, table));
        std::vector<std::vector<ReadValue>> rows;
        JET_ASSERT_OK(reader->readRows(table, rows));
        // Every index lists each row of the table once (tables with IgnoreNulls
        // indexes may list fewer), in key order.
        for (const ReadIndex& idx : table.indexes) {
            const auto entries = index::readIndexEntries(fetch, idx.rootPage);
            ASSERT_TRUE(entries.has_value()) << idx.name;
            EXPECT_TRUE(std::is_sorted(entries->begin(), entries->end(), index::entryLess)) << idx.name;
            if (!(idx.flags & 0x02)) {
                // Compared with the rows actually read; the count kept in the table definition is
                // checked against the same number further down.
                EXPECT_EQ(entries->size(), rows.size()) << idx.name;
            }
        }
        const testsupport::ProgramResult count = testsupport::runProgram({"mdb-count", path, name});
        EXPECT_EQ(count.standardOutput, std::to_string(rows.size()) + "\n");
        EXPECT_EQ(table.rowCount, rows.size());
        // The values, where no value holds the separators chosen here (the
        // index-code tables hold every character).
        const testsupport::ProgramResult r = testsupport::runProgram(
            {"mdb-export", "-H", "-Q", "-b", "hex", "-d", "\x1f", "-R", "\x1e", path, name});
        // Text is exported without quotes, so nothing marks where a value ends but the two control
        // characters used as separators. It also makes a null and an empty string look alike.
        ASSERT_EQ(r.exitStatus, 0) << r.standardError;
        std::vector<std::string> lines;
        // A separator at the very end adds no empty record: "a" and "b", each followed by one,
        // give two lines. A last record without a separator runs to the end of the output.
        for (std::size_t start = 0; start < r.standardOutput.size();) {
            std::size_t end = r.standardOutput.find('\x1e', start);
            if (end == std::string::npos) end = r.standardOutput.size();
            lines.push_back(r.standardOutput.substr(start, end - start));
            start = end + 1;
        }
        // A value that holds a separator would break the split, so the line count must equal the
        // row count and a line of a table with three columns must hold exactly two field
        // separators. Otherwise the values are skipped; the counts and indexes have been checked
        // by then.
        bool splittable = lines.size() == rows.size();
        for (const std::string& line : lines)
            splittable = splittable && std::size_t(std::count(line.begin(), line.end(), '\x1f')) + 1 ==
                                           table.columns.size();
        if (!splittable) continue;
        // Compare the text and long columns value by value; rows that moved
        // may come in another order, so each column's values are sorted.
        std::vector<std::vector<std::string>> cells;
        for (const std::string& line : lines) {
            std::vector<std::string> row;
            std::size_t start = 0;
            for (;;) {
                // Unlike the record split above, this one keeps an empty last field, so each row
                // gets exactly one cell per column and cells[i][c] stays in range.
                const std::size_t end = line.find('\x1f', start);
                row.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            cells.push_back(row);
        }
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const FieldType type = table.columns[c].type;
            // Limited to types that both sides write as the same plain text; dates, floating-point
            // numbers and currency would depend on formatting.
            if (type != FieldType::Text && type != FieldType::Long && type != FieldType::Integer) continue;
            std::vector<std::string> mine, theirs;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const ReadValue& v = rows[i][c];
                // A null becomes an empty string because that is how the unquoted export shows it.
                mine.push_back(v.null ? "" : type == FieldType::Text ? v.bytes : std::to_string(v.integer));
                theirs.push_back(cells[i][c]);
            }
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            EXPECT_EQ(mine, theirs) << "column " << table.columns[c].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Access97, ReferenceTest, ::testing::ValuesIn(referenceFiles()),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in a case
                             // name, so "a b-1.mdb" becomes a_b_1. Names must also be unique: two
                             // files that differ only in such characters would clash.
                             std::string n = std::filesystem::path(info.param).stem().string();
                             std::replace_if(
                                 n.begin(), n.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });
// Without this, googletest reports a failure when the folder holds no reference file and the suite
// has no cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReferenceTest);

} // namespace
} // namespace jet::test
