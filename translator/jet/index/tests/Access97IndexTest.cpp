// Compares our key encoder and page builder with the indexes Access 97
// wrote: for every index of every user table in the reference databases,
// the keys Access stored must be exactly the keys we encode from the rows'
// values (as mdb-export prints them), and the pages we build from those
// entries must be the pages Access wrote.
#include "HexText.h"
#include "ReferenceDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <random>

namespace jet::index::test {
namespace {

std::string dataPath(const std::string& file)
{
    return std::string(PLENVIA_JET3_REFERENCE) + "/" + file;
}

// Jet column type codes of the reference tables.
enum : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kInteger = 3,
    kLong = 4,
    kCurrency = 5,
    kSingle = 6,
    kDouble = 7,
    kDateTime = 8,
    kBinary = 9,
    kText = 10,
    kGuid = 15,
};

KeyType keyTypeOf(std::uint8_t jetType)
{
    if (const std::optional<KeyType> type = keyTypeOfColumn(jetType)) return *type;
    throw std::runtime_error("column type without index key: " + std::to_string(jetType));
}

// mdb-export prints currency with four decimals; the stored value is that
// number times 10000.
std::int64_t currencyUnits(const std::string& text)
{
    const bool negative = text[0] == '-';
    const std::size_t dot = text.find('.');
    std::int64_t whole = std::stoll(text.substr(negative ? 1 : 0, dot - (negative ? 1 : 0)));
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    fraction.resize(4, '0');
    const std::int64_t units = whole * 10000 + std::stoll(fraction);
    return negative ? -units : units;
}

std::string guidBytes(const std::string& text)
{
    std::string bytes;
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The value of one column of one row, as the key encoder takes it. Date/time
// values come from the stored row: mdb-export prints them with two-digit
// years and whole seconds, which is not the value.
std::optional<KeyValue> columnValue(const ReferenceDatabase& db, const ColumnInfo& column, RowId rowId,
                                    const std::optional<std::string>& printed)
{
    if (column.type == kDateTime) {
        const std::optional<std::string> raw = db.fixedColumn(column, rowId);
        if (!raw) return std::nullopt;
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<std::uint8_t>((*raw)[i]);
        return std::bit_cast<double>(bits);
    }
    if (!printed) return std::nullopt;
    const std::string& text = *printed;
    switch (column.type) {
    case kBoolean:
        return text == "1";
    case kByte:
    case kInteger:
    case kLong:
        return static_cast<std::int64_t>(std::stoll(text));
    case kCurrency:
        return currencyUnits(text);
    case kSingle:
    case kDouble:
        return std::strtod(text.c_str(), nullptr);
    case kText:
        return text;
    case kGuid:
        return guidBytes(text);
    }
    throw std::runtime_error("unexpected column type " + std::to_string(column.type));
}

// Pages of an index as Access numbered them, leaves first (left to right),
// then each level above, root last: the order our builder asks for pages.
std::vector<std::uint32_t> pagesBottomUp(const ReferenceDatabase& db, std::uint32_t root)
{
    std::vector<std::vector<std::uint32_t>> levels{{root}};
    for (;;) {
        std::vector<std::uint32_t> below;
        for (std::uint32_t number : levels.back()) {
            Page page;
            if (!db.readPage(number, page)) return {};
            const std::optional<DecodedIndexPage> d = decodeIndexPage(page);
            if (!d || d->type == 0x04) continue;
            below.insert(below.end(), d->childPages.begin(), d->childPages.end());
            if (d->tailPage) below.push_back(d->tailPage);
        }
        if (below.empty()) break;
        levels.push_back(below);
    }
    std::vector<std::uint32_t> order;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        order.insert(order.end(), level->begin(), level->end());
    return order;
}

struct Totals {
    int indexes = 0;
    int keys = 0;
    int keysMatched = 0;
    int pages = 0;
    int pagesIdentical = 0;
};

// One reference database, shown by its file name.
struct ReferenceFile {
    const char* name;
};

void PrintTo(const ReferenceFile& file, std::ostream* out)
{
    *out << file.name;
}

class Access97Index : public ::testing::TestWithParam<ReferenceFile> {};

TEST_P(Access97Index, KeysAndPagesMatchWhatAccessWrote)
{
    const ReferenceDatabase db(dataPath(GetParam().name));
    const std::vector<TableInfo> tables = db.tables();
    ASSERT_FALSE(tables.empty());
    Totals totals;

    for (const TableInfo& table : tables) {
        const std::vector<CsvRow> csv = exportTable(db.path(), table.name);
        const std::vector<RowId> ids = db.rowIds(table);
        ASSERT_EQ(ids.size() + 1, csv.size()) << table.name;
        ASSERT_EQ(ids.size(), table.rowCount) << table.name;
        std::map<RowId, std::size_t> csvRowOf;
        for (std::size_t i = 0; i < ids.size(); ++i) csvRowOf[ids[i]] = i + 1;

        for (std::size_t x = 0; x < table.indexes.size(); ++x) {
            const IndexInfo& index = table.indexes[x];
            SCOPED_TRACE(table.name + " index " + std::to_string(x));
            ++totals.indexes;

            // ---- what Access stored
            const PageReader reader = [&](std::uint32_t n, Page& p) { return db.readPage(n, p); };
            const std::optional<std::vector<Entry>> stored = readIndexEntries(reader, index.rootPage);
            ASSERT_TRUE(stored.has_value());
            ASSERT_EQ(stored->size(), table.rowCount);

            // ---- the same keys from the rows' values
            std::vector<KeyColumn> keyColumns;
            std::vector<const ColumnInfo*> columns;
            for (const auto& [number, ascending] : index.columns) {
                // A copy: clang 14 cannot capture a structured binding.
                const auto wanted = number;
                const auto c = std::find_if(table.columns.begin(), table.columns.end(),
                                            [&](const ColumnInfo& ci) { return ci.number == wanted; });
                ASSERT_NE(c, table.columns.end());
                columns.push_back(&*c);
                keyColumns.push_back({keyTypeOf(c->type), !ascending});
            }
            // mdb-export does not print binary columns (MSysQueries has
            // one in its index); those keys are left to the page check.
            const bool printable = std::none_of(columns.begin(), columns.end(),
                                                [](const ColumnInfo* c) { return c->type == kBinary; });
            for (const Entry& e : *stored) {
                if (!printable) break;
                const RowId rowId{e.page, e.row};
                ASSERT_TRUE(csvRowOf.count(db.dataOf(rowId)));
                const CsvRow& row = csv[csvRowOf[db.dataOf(rowId)]];
                std::vector<std::optional<KeyValue>> values;
                for (const ColumnInfo* c : columns) {
                    const std::size_t i = static_cast<std::size_t>(c - table.columns.data());
                    values.push_back(columnValue(db, *c, rowId, row.at(i)));
                }
                ++totals.keys;
                const std::string key = encodeKey(keyColumns, values);
                if (key == e.key)
                    ++totals.keysMatched;
                else
                    ADD_FAILURE() << "row " << hex(row.at(0).value_or("NULL")) << ": Access " << hex(e.key)
                                  << ", ours " << hex(key);
            }

            // ---- our pages from those entries, given the page numbers Access used
            std::vector<Entry> shuffled = *stored;
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
            std::deque<std::uint32_t> numbers;
            for (std::uint32_t n : pagesBottomUp(db, index.rootPage)) numbers.push_back(n);
            std::uint32_t spare = 100000;
            const BuiltIndex built = buildIndexPages(
                shuffled,
                [&] {
                    if (numbers.empty()) return spare++;
                    const std::uint32_t n = numbers.front();
                    numbers.pop_front();
                    return n;
                },
                table.tdefPage);
            EXPECT_EQ(built.rootPage, index.rootPage);
            // Jet counts distinct keys as rows come and never counts down;
            // the system tables have had rows deleted since.
            if (table.name.rfind("MSys", 0) == 0) {
                EXPECT_LE(built.uniqueKeyCount, index.uniqueKeyCount);
            } else {
                EXPECT_EQ(built.uniqueKeyCount, index.uniqueKeyCount);
            }

            std::map<std::uint32_t, Page> ours(built.pages.begin(), built.pages.end());
            const std::optional<std::vector<Entry>> reread = readIndexEntries(
                [&](std::uint32_t n, Page& p) {
                    const auto it = ours.find(n);
                    if (it == ours.end()) return false;
                    p = it->second;
                    return true;
                },
                built.rootPage);
            ASSERT_TRUE(reread.has_value());
            EXPECT_EQ(*reread, *stored);

            for (const auto& [number, page] : built.pages) {
                ++totals.pages;
                Page theirs;
                ASSERT_TRUE(db.readPage(number, theirs));
                // Access leaves old bytes behind the last entry; compare up
                // to it.
                const std::size_t used = page.size() - (page[2] | (page[3] << 8));
                if (std::memcmp(page.data(), theirs.data(), used) == 0)
                    ++totals.pagesIdentical;
                else
                    ADD_FAILURE() << "page " << number << " differs from Access's";
            }
        }
    }
    std::cout << GetParam().name << ": " << totals.indexes << " indexes, " << totals.keysMatched << " of "
              << totals.keys << " keys identical, " << totals.pagesIdentical << " of " << totals.pages
              << " pages identical\n";
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, Access97Index,
                         ::testing::Values(ReferenceFile{"indexTestV1997.mdb"},
                                           ReferenceFile{"compIndexTestV1997.mdb"},
                                           ReferenceFile{"testIndexCodesV1997.mdb"}));

} // namespace
} // namespace jet::index::test
