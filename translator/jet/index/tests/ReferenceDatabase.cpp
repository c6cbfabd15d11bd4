#include "ReferenceDatabase.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "testsupport/Program.h"

namespace jet::index::test {

namespace {

std::uint16_t u16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b.at(at)) |
                                      (static_cast<std::uint8_t>(b.at(at + 1)) << 8));
}

std::uint32_t u32(const std::string& b, std::size_t at)
{
    return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

std::string pageText(const Page& p)
{
    return std::string(reinterpret_cast<const char*>(p.data()), p.size());
}

constexpr std::uint8_t kDataPage = 0x01;
constexpr std::uint8_t kTdefPage = 0x02;
constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
// A row flagged 0x4000 holds no data: it is deleted, or (when an index still
// names it) it gives the place its data moved to, a row flagged 0x8000.
// mdb-export prints the moved data where it now is.
constexpr std::uint16_t kRowNoData = 0x4000;

// Parses mdb-export's CSV: commas, double quotes doubled inside quoted
// fields, line breaks allowed inside quotes.
std::vector<CsvRow> parseCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false, inQuotes = false, fieldStarted = false;
    auto endField = [&] {
        if (quoted || !field.empty())
            row.emplace_back(field);
        else
            row.emplace_back(std::nullopt);
        field.clear();
        quoted = inQuotes = fieldStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.push_back(c);
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = inQuotes = fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field.push_back(c);
            fieldStarted = true;
        }
    }
    if (fieldStarted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs a program with an argument vector and extra environment entries and
// returns what it wrote to standard output; throws when it fails.
std::string runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    testsupport::ProgramRun run;
    run.arguments = argv;
    run.environment = extraEnv;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    if (result.exitStatus != 0) throw std::runtime_error(argv[0] + " failed: " + result.standardError);
    return result.standardOutput;
}

} // namespace

ReferenceDatabase::ReferenceDatabase(const std::string& path) : path_(path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    Page page;
    while (in.read(reinterpret_cast<char*>(page.data()), page.size())) pages_.push_back(page);
}

bool ReferenceDatabase::readPage(std::uint32_t number, Page& out) const
{
    if (number >= pages_.size()) return false;
    out = pages_[number];
    return true;
}

std::vector<TableInfo> ReferenceDatabase::tables() const
{
    const std::vector<CsvRow> rows = exportTable(path_, "MSysObjects");
    const CsvRow& header = rows.at(0);
    std::size_t idCol = 0, nameCol = 0, typeCol = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "Id") idCol = i;
        if (header[i] == "Name") nameCol = i;
        if (header[i] == "Type") typeCol = i;
    }
    std::vector<TableInfo> tables;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.size() <= std::max({idCol, nameCol, typeCol}) || row[typeCol] != "1") continue;
        const std::string& name = row[nameCol].value();
        const auto tdef = static_cast<std::uint32_t>(std::stoll(row[idCol].value()) & 0xFFFFFF);
        tables.push_back(readTable(name, tdef));
    }
    return tables;
}

TableInfo ReferenceDatabase::readTable(const std::string& name, std::uint32_t tdefPage) const
{
    // The definition may run over several pages, each after an 8-byte header.
    std::string d = pageText(pages_.at(tdefPage));
    if (static_cast<std::uint8_t>(d[0]) != kTdefPage)
        throw std::runtime_error("not a table definition page: " + name);
    for (std::uint32_t next = u32(d, 4); next != 0;) {
        const std::string more = pageText(pages_.at(next));
        d += more.substr(8);
        next = u32(more, 4);
    }

    TableInfo t;
    t.name = name;
    t.tdefPage = tdefPage;
    t.rowCount = u32(d, 12);
    const std::uint16_t columnCount = u16(d, 25);
    const std::uint32_t logicalIndexCount = u32(d, 27);
    const std::uint32_t realIndexCount = u32(d, 31);
    std::size_t at = 43;

    std::vector<std::uint32_t> uniqueCounts;
    for (std::uint32_t i = 0; i < realIndexCount; ++i, at += 8) uniqueCounts.push_back(u32(d, at + 4));

    for (std::uint16_t i = 0; i < columnCount; ++i, at += 18) {
        ColumnInfo c;
        c.type = static_cast<std::uint8_t>(d.at(at));
        c.number = u16(d, at + 1);
        c.fixedOffset = u16(d, at + 14);
        c.length = u16(d, at + 16);
        t.columns.push_back(c);
    }
    for (ColumnInfo& c : t.columns) {
        const std::size_t n = static_cast<std::uint8_t>(d.at(at));
        c.name = d.substr(at + 1, n);
        at += 1 + n;
    }
    for (std::uint32_t i = 0; i < realIndexCount; ++i) {
        IndexInfo idx;
        for (int k = 0; k < 10; ++k, at += 3) {
            const std::uint16_t column = u16(d, at);
            if (column != 0xFFFF) idx.columns.emplace_back(column, d.at(at + 2) == 1);
        }
        idx.rootPage = u32(d, at + 4);
        idx.uniqueKeyCount = uniqueCounts[i];
        at += 9;
        t.indexes.push_back(idx);
    }
    (void)logicalIndexCount; // names and kinds of the logical indexes are not needed
    return t;
}

std::vector<RowId> ReferenceDatabase::rowIds(const TableInfo& table) const
{
    std::vector<RowId> ids;
    for (std::uint32_t p = 0; p < pages_.size(); ++p) {
        const std::string b = pageText(pages_[p]);
        if (static_cast<std::uint8_t>(b[0]) != kDataPage || u32(b, 4) != table.tdefPage) continue;
        const std::uint16_t count = u16(b, 8);
        for (std::uint16_t r = 0; r < count; ++r) {
            if (!(u16(b, 10 + 2 * r) & kRowNoData)) ids.emplace_back(p, static_cast<std::uint8_t>(r));
        }
    }
    return ids;
}

std::optional<std::string> ReferenceDatabase::fixedColumn(const ColumnInfo& column, RowId row) const
{
    // A row: column count byte, fixed columns, ..., null mask at its end
    // (bit set: value present). Rows are stored from the end of the page
    // down, so a row ends where the previous one begins.
    row = dataOf(row);
    const std::string b = pageText(pages_.at(row.first));
    const std::size_t start = u16(b, 10 + 2 * row.second) & kRowOffsetMask;
    const std::size_t end = row.second == 0 ? b.size() : (u16(b, 10 + 2 * (row.second - 1)) & kRowOffsetMask);
    const std::size_t columnsInRow = static_cast<std::uint8_t>(b.at(start));
    const std::size_t maskStart = end - (columnsInRow + 7) / 8;
    const bool present =
        static_cast<std::uint8_t>(b.at(maskStart + column.number / 8)) & (1u << (column.number % 8));
    if (!present) return std::nullopt;
    return b.substr(start + 1 + column.fixedOffset, column.length);
}

RowId ReferenceDatabase::dataOf(RowId row) const
{
    const std::string b = pageText(pages_.at(row.first));
    const std::uint16_t offset = u16(b, 10 + 2 * row.second);
    if (!(offset & kRowNoData)) return row;
    // One byte row number, three bytes page number.
    const std::size_t start = offset & kRowOffsetMask;
    return {u32(b, start) >> 8, static_cast<std::uint8_t>(b.at(start))};
}

std::vector<CsvRow> exportTable(const std::string& path, const std::string& table)
{
    // ISO-8859-1 both ways makes mdb-export hand the stored code page 1252
    // bytes through unchanged, the five bytes 1252 leaves undefined included.
    const std::string out =
        runProgram({"mdb-export", path, table}, {"MDB_JET3_CHARSET=ISO-8859-1", "MDBICONV=ISO-8859-1"});
    return parseCsv(out);
}

} // namespace jet::index::test
