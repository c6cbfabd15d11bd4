// Colour resolution, the default table and colour-table design files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "resources/ColorTable.h"

using resources::ColorTableCache;
using resources::ResolveColor;

namespace {

using Rgb = std::array<int, 3>;

// One design-file element: level, type and a body of `words` 16-bit words,
// the body filled by `fill`.
void AddElement(std::vector<unsigned char>& file, int level, int type, int words, unsigned char fill = 0)
{
    file.push_back(static_cast<unsigned char>(level));
    file.push_back(static_cast<unsigned char>(type));
    file.push_back(static_cast<unsigned char>(words & 0xFF));
    file.push_back(static_cast<unsigned char>(words >> 8));
    file.insert(file.end(), 2 * words, fill);
}

// A colour-table element (type 5, level 1) whose entry i is (i, 255 - i, 7).
void AddColourTable(std::vector<unsigned char>& file)
{
    AddElement(file, 1, 5, 401);
    unsigned char* entries = &file[file.size() - 806 + 38];
    for (int i = 0; i < 256; ++i) {
        entries[3 * i] = static_cast<unsigned char>(i);
        entries[3 * i + 1] = static_cast<unsigned char>(255 - i);
        entries[3 * i + 2] = 7;
    }
}

void EndOfDesign(std::vector<unsigned char>& file)
{
    file.push_back(0xFF);
    file.push_back(0xFF);
}

struct Resolved {
    int result;
    Rgb rgb;
    std::string message;
};

Resolved Resolve(ColorTableCache& cache, const char* colour, const char* table)
{
    char message[256] = {};
    std::uint8_t rgb[3] = {1, 2, 3};
    const int rc = ResolveColor(cache, message, sizeof message, rgb, nullptr, colour, table);
    return {rc, {rgb[0], rgb[1], rgb[2]}, message};
}

} // namespace

TEST(DefaultColorTable, FixedAndRuleEntries)
{
    std::uint8_t e[256][3];
    resources::LoadDefaultColorTable(e);
    const std::vector<std::pair<int, Rgb>> cases = {
        {0, {0, 0, 0}},        {1, {255, 255, 255}}, {7, {255, 127, 0}},  {8, {0, 255, 255}},
        {15, {176, 176, 176}}, {16, {0, 240, 240}},  {23, {240, 122, 0}}, {24, {0, 240, 240}},
        {32, {0, 225, 225}},   {215, {60, 62, 0}},   {255, {30, 52, 0}}};
    for (const auto& [index, rgb] : cases)
        EXPECT_EQ((Rgb{e[index][0], e[index][1], e[index][2]}), rgb) << "entry " << index;
}

TEST(ResolveColor, DefaultTableNumbersAreShiftedByOne)
{
    ColorTableCache cache;
    const std::vector<std::pair<const char*, Rgb>> cases = {
        {"255", {0, 0, 0}}, {"0", {255, 255, 255}}, {"7", {0, 255, 255}}, {"15", {0, 240, 240}}};
    for (const auto& [text, rgb] : cases) {
        const Resolved r = Resolve(cache, text, nullptr);
        EXPECT_EQ(r.result, 0) << text;
        EXPECT_EQ(r.rgb, rgb) << text;
    }
    // "!" and no table are the same table, loaded once.
    resources::ColorTable* used = nullptr;
    std::uint8_t rgb[3];
    char message[256];
    ASSERT_EQ(ResolveColor(cache, message, sizeof message, rgb, &used, "3", "!"), 0);
    EXPECT_STREQ(used->name, "!");
    EXPECT_EQ(cache.First(), used);
    EXPECT_EQ(used->next, nullptr);
}

TEST(ResolveColor, BadTexts)
{
    ColorTableCache cache;
    const std::string longName(256, 'a');
    const std::vector<std::tuple<const char*, const char*, std::string>> cases = {
        {"256", nullptr, "Bad color specified, expected number between 0 and 255, got 256"},
        {"1000", nullptr, "Bad color specified"},
        {"x", nullptr, "Bad color specified, expected number between 0 and 255, got x"},
        {"-1", nullptr, "Bad color specified, expected number between 0 and 255, got -1"},
        {"", nullptr, "Bad color specified"},
        {nullptr, nullptr, "Bad color specified"},
        {"3", longName.c_str(), "Bad colormap specified"},
    };
    for (const auto& [colour, table, message] : cases) {
        const Resolved r = Resolve(cache, colour, table);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.message, message);
    }
    EXPECT_EQ(cache.First(), nullptr);
}

TEST(ColorTableFile, FirstTypeFiveOnLevelOneIsTheTable)
{
    std::vector<unsigned char> file;
    AddElement(file, 1, 9, 10);           // control element
    AddElement(file, 2, 5, 401, 0x55);    // type 5 on another level: not the table
    AddElement(file, 0, 0, 20);           // first word 0: skipped unread
    AddElement(file, 1, 0x85, 401, 0x66); // deleted type 5 (top bit): skipped
    AddElement(file, 3, 3, 900);          // longer than the element buffer: stepped over
    AddColourTable(file);
    EndOfDesign(file);
    const std::string path = testfiles::Write("colours.dgn", file);

    ColorTableCache cache;
    Resolved r = Resolve(cache, "9", path.c_str()); // entry 10
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.rgb, (Rgb{10, 245, 7}));
    r = Resolve(cache, "255", path.c_str()); // entry 0
    EXPECT_EQ(r.rgb, (Rgb{0, 255, 7}));
    EXPECT_EQ(r.message, "");

    // Loaded once: a changed file is not read again.
    testfiles::Write("colours.dgn", {0xFF, 0xFF});
    EXPECT_EQ(Resolve(cache, "9", path.c_str()).rgb, (Rgb{10, 245, 7}));
}

TEST(ColorTableFile, MissingTableOrFileFallsBackToDefaultColours)
{
    std::vector<unsigned char> noTable;
    AddElement(noTable, 1, 9, 10);
    AddElement(noTable, 1, 3, 20);
    EndOfDesign(noTable);
    const std::string path = testfiles::Write("notable.dgn", noTable);
    const std::string missing = testfiles::Path("missing.dgn");

    ColorTableCache cache;
    Resolved r = Resolve(cache, "7", path.c_str());
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.rgb, (Rgb{0, 255, 255}));
    EXPECT_EQ(r.message, "No Color Map in specified file: " + path + " - default colors used\n");

    r = Resolve(cache, "7", missing.c_str());
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.rgb, (Rgb{0, 255, 255}));
    EXPECT_EQ(r.message,
              "Unable to open specified colour table file: " + missing + " - default colors used\n");

    // A file that ends inside the search (no end marker) falls back the same way.
    std::vector<unsigned char> truncated;
    AddElement(truncated, 1, 9, 10);
    truncated.erase(truncated.end() - 4, truncated.end());
    const std::string cut = testfiles::Write("cut.dgn", truncated);
    EXPECT_EQ(Resolve(cache, "0", cut.c_str()).rgb, (Rgb{255, 255, 255}));
}

TEST(ColorTableFile, NamesDifferingInCaseAreTwoTables)
{
    std::vector<unsigned char> file;
    AddColourTable(file);
    EndOfDesign(file);
    const std::string upper = testfiles::Write("CASE.dgn", file);
    const std::string lower = testfiles::Path("case.dgn"); // not on disk

    ColorTableCache cache;
    EXPECT_EQ(Resolve(cache, "9", upper.c_str()).rgb, (Rgb{10, 245, 7}));
    EXPECT_EQ(Resolve(cache, "9", lower.c_str()).rgb, (Rgb{192, 192, 192}));
    int tables = 0;
    for (auto* t = cache.First(); t; t = t->next) ++tables;
    EXPECT_EQ(tables, 2);
}

namespace {

using resources::ColorTableSearch;

// What LoadColorTableFile makes of the bytes: the table, or nothing.
std::optional<std::vector<unsigned char>> TableOfFile(const std::vector<unsigned char>& bytes)
{
    const std::string path = testfiles::Write("search.dgn", bytes);
    std::uint8_t entries[256][3];
    char message[256];
    if (resources::LoadColorTableFile(path.c_str(), entries, message, sizeof message) != 0)
        return std::nullopt;
    return std::vector<unsigned char>(&entries[0][0], &entries[0][0] + 768);
}

// The search handed the bytes in pieces of `piece` bytes, each piece given
// twice and the next overlapping the one before by `overlap` bytes.
ColorTableSearch SearchInPieces(const std::vector<unsigned char>& bytes, std::size_t piece,
                                std::size_t overlap)
{
    ColorTableSearch search;
    for (std::size_t at = 0; at < bytes.size() && !search.Done(); at += piece) {
        const std::size_t from = at >= overlap ? at - overlap : 0;
        const std::size_t to = std::min(bytes.size(), at + piece);
        search.Feed(from, bytes.data() + from, to - from);
        search.Feed(from, bytes.data() + from, to - from);
    }
    search.End(bytes.size());
    return search;
}

// Files the search must read as LoadColorTableFile always has.
std::vector<std::pair<std::string, std::vector<unsigned char>>> SearchCases()
{
    std::vector<std::pair<std::string, std::vector<unsigned char>>> cases;
    std::vector<unsigned char> f;
    AddElement(f, 1, 9, 10);
    AddElement(f, 2, 5, 401, 0x55);    // another level
    AddElement(f, 0, 0, 20);           // first word 0
    AddElement(f, 1, 0x85, 401, 0x66); // deleted
    AddElement(f, 3, 3, 900);          // too long to be the table
    AddElement(f, 1, 5, 300, 0x44);    // too short to be the table
    AddColourTable(f);
    EndOfDesign(f);
    cases.emplace_back("table after elements stepped over", f);

    f.clear();
    AddElement(f, 1, 9, 10);
    AddElement(f, 0x81, 5, 401, 0x21); // a complex component is looked at like any element
    EndOfDesign(f);
    cases.emplace_back("component on level 1", f);

    f.clear();
    AddElement(f, 1, 9, 10);
    AddElement(f, 1, 3, 20);
    EndOfDesign(f);
    AddColourTable(f); // after the end-of-design word
    cases.emplace_back("table after the end word", f);

    f.clear();
    AddElement(f, 1, 9, 10);
    AddColourTable(f);
    f.resize(f.size() - 100);
    cases.emplace_back("table cut by the end of the file", f);

    f.clear();
    AddElement(f, 1, 9, 10);
    AddElement(f, 3, 3, 5000);
    f.resize(f.size() - 3000); // an element stepped over ends beyond the file
    cases.emplace_back("long element beyond the end", f);

    f.clear();
    AddElement(f, 1, 9, 10);
    for (int i = 0; i < 50; ++i) AddElement(f, 4, 4, 1 + i * 37 % 700);
    AddColourTable(f);
    cases.emplace_back("table after many elements, no end word", f);
    cases.emplace_back("nothing", std::vector<unsigned char>{});
    cases.emplace_back("half a header", std::vector<unsigned char>{0x01});
    return cases;
}

} // namespace

TEST(ColorTableSearch, PiecesOfAnySizeFindWhatReadingTheFileFinds)
{
    for (const auto& [name, bytes] : SearchCases()) {
        const auto expected = TableOfFile(bytes);
        for (std::size_t piece : {1, 3, 4, 5, 37, 805, 806, 1519, 1520, 4096, 1 << 20})
            for (std::size_t overlap : {0, 1, 500}) {
                const ColorTableSearch search = SearchInPieces(bytes, piece, overlap);
                const std::string at = name + ", pieces of " + std::to_string(piece) + " overlapping by " +
                                       std::to_string(overlap);
                ASSERT_EQ(search.Result(),
                          expected ? ColorTableSearch::State::Found : ColorTableSearch::State::NotFound)
                    << at;
                if (expected) {
                    EXPECT_EQ(
                        std::vector<unsigned char>(&search.Entries()[0][0], &search.Entries()[0][0] + 768),
                        *expected)
                        << at;
                }
            }
    }
}

TEST(ColorTableSearch, OnlyBytesOfAPossibleTableMustBeHandedOver)
{
    std::vector<unsigned char> f;
    AddElement(f, 1, 9, 10);        // 24 bytes
    AddElement(f, 3, 3, 900);       // too long: bytes 24 to 1828
    AddElement(f, 1, 5, 300, 0x44); // too short: bytes 1828 to 2432
    AddColourTable(f);              // bytes 2432 to 3238
    EndOfDesign(f);

    // Elements that cannot be the table are decided by their header: their
    // bodies may be left out (a reader that seeks past them).
    ColorTableSearch skipped;
    skipped.Feed(0, f.data(), 28);
    skipped.Feed(1828, f.data() + 1828, 4);
    skipped.Feed(2432, f.data() + 2432, f.size() - 2432);
    EXPECT_EQ(skipped.Result(), ColorTableSearch::State::Found);

    // The table's own bytes may not.
    ColorTableSearch gap;
    gap.Feed(0, f.data(), 28);
    gap.Feed(1828, f.data() + 1828, 4);
    gap.Feed(2432, f.data() + 2432, 4);
    gap.Feed(3000, f.data() + 3000, f.size() - 3000);
    EXPECT_EQ(gap.Result(), ColorTableSearch::State::Lost);

    // Nor the end of a file it has not seen.
    ColorTableSearch early;
    early.Feed(0, f.data(), 100);
    early.End(f.size());
    EXPECT_EQ(early.Result(), ColorTableSearch::State::Lost);
}

TEST(ColorTableSearch, APreparedSearchIsUsedInsteadOfReadingTheFile)
{
    std::vector<unsigned char> withTable, without;
    AddElement(withTable, 1, 9, 10);
    AddColourTable(withTable);
    EndOfDesign(withTable);
    AddElement(without, 1, 9, 10);
    EndOfDesign(without);
    const std::string tablePath = testfiles::Path("prepared-table.dgn");
    const std::string plainPath = testfiles::Path("prepared-plain.dgn");
    const std::string lostPath = testfiles::Write("prepared-lost.dgn", withTable);

    ColorTableSearch found, notFound, lost;
    found.Feed(0, withTable.data(), withTable.size());
    notFound.Feed(0, without.data(), without.size());
    notFound.End(without.size()); // the end word is the last two bytes
    lost.Feed(0, withTable.data(), 10);
    ColorTableCache cache;
    // None of the first two files exists: their colours come from the searches.
    cache.Prepare(tablePath.c_str(), found);
    cache.Prepare(plainPath.c_str(), notFound);
    cache.Prepare(lostPath.c_str(), lost); // not finished: ignored

    Resolved r = Resolve(cache, "9", tablePath.c_str());
    EXPECT_EQ(r.rgb, (Rgb{10, 245, 7}));
    EXPECT_EQ(r.message, "");
    r = Resolve(cache, "7", plainPath.c_str());
    EXPECT_EQ(r.rgb, (Rgb{0, 255, 255}));
    EXPECT_EQ(r.message, "No Color Map in specified file: " + plainPath + " - default colors used\n");
    // Taken once: the table is now loaded, and no message comes again.
    r = Resolve(cache, "7", plainPath.c_str());
    EXPECT_EQ(r.message, "");
    // The unfinished search was not kept: the file itself is read.
    EXPECT_EQ(Resolve(cache, "9", lostPath.c_str()).rgb, (Rgb{10, 245, 7}));
}
