// Paint specification lines of both forms, and the file form.

#include <gtest/gtest.h>

#include "mdf/PaintSpec.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace mdf {
namespace {

// Member order matters, because the case table fills this by position. A plain line puts its
// second number in key3 and leaves key2 at -1, while a Talven line fills all three keys.
struct Expected {
    char form;
    std::int32_t key1, key2, key3;
    std::int16_t color, style, weight, fill;
};

// The source line goes into each failure message, since all cases of the table run through the
// same checks.
void ExpectRecord(const PaintSpec& paint, const Expected& e, const std::string& line)
{
    EXPECT_EQ(paint.form, e.form) << line;
    EXPECT_EQ(paint.key1, e.key1) << line;
    EXPECT_EQ(paint.key2, e.key2) << line;
    EXPECT_EQ(paint.key3, e.key3) << line;
    EXPECT_EQ(paint.color, e.color) << line;
    EXPECT_EQ(paint.style, e.style) << line;
    EXPECT_EQ(paint.weight, e.weight) << line;
    EXPECT_EQ(paint.fillColor, e.fill) << line;
}

TEST(PaintSpec, LinesOfBothForms)
{
    struct Case {
        bool talven;
        std::string line;
        bool added;
        Expected record;
    };
    // A field that is missing or out of range leaves -1 in the record, as 512, 8, 32 and 600 do in
    // the last case. A bad or missing key drops the whole line instead: 0 and 32768 add nothing. A
    // minus sign is passed over, so "12,-7" gives key3 7.
    const Case cases[] = {
        {false, "12,7,300,2,5,40", true, {'M', 12, -1, 7, 300, 2, 5, 40}},
        {false, "12,7,3,9", true, {'M', 12, -1, 7, 3, -1, -1, -1}},
        {false, "0,7", false, {}},
        {false, "32768,7", false, {}},
        {false, "12,-7", true, {'M', 12, -1, 7, -1, -1, -1, -1}},
        {false, "12 13,7", true, {'M', 13, -1, 7, -1, -1, -1, -1}}, // a later number replaces
        {false, "12,7,1,2,3,4,5", true, {'M', 12, -1, 7, 1, 2, 3, 4}},
        {false, "12,7,1,2,3,,400", true, {'M', 12, -1, 7, 1, 2, 3, -1}}, // a seventh field is not read
        {false, "12", false, {}},
        {true, "1,2,3", true, {'F', 1, 2, 3, -1, -1, -1, -1}},
        {true, "1,2", false, {}},
        {true, "1,2,3,4,5,6,7,8", true, {'F', 1, 2, 3, 4, 5, 6, 7}},
        {true, "1,2,3,4,5,6,,9", true, {'F', 1, 2, 3, 4, 5, 6, -1}}, // nor an eighth
        {true, "1,2,3,512,8,32,600", true, {'F', 1, 2, 3, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        PaintSpecTable table;
        if (c.talven)
            ReadTalvenPaintSpecLine(table, c.line);
        else
            ReadPlainPaintSpecLine(table, c.line);
        // This has to be an ASSERT, because table[0] is read next and an empty table has no such
        // element.
        ASSERT_EQ(table.size(), c.added ? 1u : 0u) << c.line;
        if (c.added) ExpectRecord(table[0], c.record, c.line);
    }
    // The extra Talven fields have defaults of their own: the third starts at 255, not at -1.
    PaintSpecTable table;
    ReadTalvenPaintSpecLine(table, "1,2,3");
    EXPECT_EQ(table[0].talvenExtra1, -1);
    EXPECT_EQ(table[0].talvenExtra2, -1);
    EXPECT_EQ(table[0].talvenExtra3, 255);
}

TEST(PaintSpec, FileLinesAreReadInPiecesOf99Characters)
{
    testsupport::TempDir dir;
    // The third line is 103 characters long: its first 99 are one line,
    // the rest another.
    const std::string path = dir / "paint.txt";
    // 4 characters and 95 spaces make exactly 99, so the cut falls just before "13,8". Read as one
    // line, 13 would replace 7 as the key and no fourth record would appear.
    testsupport::writeFile(path, "1,2,3\n4,5\n12,7" + std::string(95, ' ') + "13,8\n");
    PaintSpecTable table;
    ASSERT_TRUE(ReadPaintSpecFile(path, PaintSpecForm::Plain, table));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].key1, 1);
    EXPECT_EQ(table[1].key1, 4);
    EXPECT_EQ(table[2].key1, 12);
    EXPECT_EQ(table[2].key3, 7);
    EXPECT_EQ(table[3].key1, 13);
    EXPECT_EQ(table[3].key3, 8);
    // A missing file and a folder both give false, so a caller can't tell the two apart by the
    // result.
    EXPECT_FALSE(ReadPaintSpecFile(dir / "none.txt", PaintSpecForm::Talven, table));
    EXPECT_FALSE(ReadPaintSpecFile(dir.str(), PaintSpecForm::Plain, table)); // a folder
}

} // namespace
} // namespace mdf
