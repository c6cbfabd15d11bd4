// The Jet 3 row layout: null mask, variable offsets, and the jump table of
// rows longer than 256 bytes, checked against the layout rules and by
// reading rows back.
#include "RowDecoder.h"
#include "RowEncoder.h"

#include <gtest/gtest.h>

namespace jet {
namespace {

// Column 0 is a long and column 1 a boolean, so text number i is column i + 2.
TableSchema table(int texts)
{
    TableSchema t;
    Column id;
    id.name = "id";
    id.type = FieldType::Long;
    t.columns.push_back(id);
    Column flag;
    flag.name = "flag";
    flag.type = FieldType::Boolean;
    t.columns.push_back(flag);
    for (int i = 0; i < texts; ++i) {
        Column c;
        c.name = "t" + std::to_string(i);
        c.type = FieldType::Text;
        c.size = 255;
        t.columns.push_back(c);
    }
    // Must come after the last column is added: varData relies on number, varIndex and varCount,
    // none of which is filled in here.
    layOutColumns(t);
    return t;
}

// Each text repeats one letter chosen by its column, so column 2 is all "c" and a mixed-up offset
// shows. With nullEvery 3, columns 3, 6, 9 and so on are left in Cell's default state; 0 leaves
// none out.
std::vector<Cell> cells(const TableSchema& t, std::size_t textLength, int nullEvery)
{
    std::vector<Cell> c(t.columns.size());
    c[0].null = false;
    c[0].integer = 42;
    c[1].null = false;
    c[1].integer = 1;
    for (std::size_t i = 2; i < c.size(); ++i) {
        if (nullEvery && i % std::size_t(nullEvery) == 0) continue;
        c[i].null = false;
        c[i].bytes = std::string(textLength, char('a' + i % 26));
    }
    return c;
}

// The views point into c, which must outlive them and keep its strings unchanged. Slots follow
// varIndex, not the column number.
std::vector<std::string_view> varData(const TableSchema& t, const std::vector<Cell>& c)
{
    std::vector<std::string_view> v(std::size_t(t.varCount));
    for (const Column& col : t.columns)
        if (!col.fixed) v[col.varIndex] = c[std::size_t(col.number)].bytes;
    return v;
}

TEST(RowFormatTest, ShortRowLayout)
{
    const TableSchema t = table(2);
    std::vector<Cell> c = cells(t, 3, 0);
    // The bytes "ddd" stay in the cell and varData still passes them on, so the row comes out
    // right only if the encoder goes by the null flag.
    c[3].null = true;
    std::string row;
    // The text fills bytes 5 to 7, so the data ends at 8, which is also the offset of the null t1.
    // The boolean has no byte of its own: mask 7 sets the bits of id, flag and t0 and leaves t1's
    // clear.
    ASSERT_TRUE(encodeRow(t, c, varData(t, c), row));
    // count, id (4), "ccc", eod, offsets of t1 and t0, var count, mask
    const std::string expected = std::string("\x04\x2a\x00\x00\x00"
                                             "ccc"
                                             "\x08\x08\x05\x02\x07",
                                             13);
    EXPECT_EQ(row, expected);
}

TEST(RowFormatTest, LongRowsRoundTripThroughTheJumpTable)
{
    for (std::size_t length : {10u, 50u, 60u, 120u, 250u}) {
        for (int nullEvery : {0, 3}) {
            const TableSchema t = table(16);
            const std::vector<Cell> c = cells(t, length, nullEvery);
            std::string row;
            if (!encodeRow(t, c, varData(t, c), row)) {
                // Sixteen texts of 60 bytes make 960 and must be accepted; 120 and 250 give 1920
                // and 4000 and may be refused.
                EXPECT_GT(length * 16, 1900u) << "only oversized rows may be refused";
                continue;
            }
            // A row of 256 bytes needs no jump and one of 257 needs one. The number only labels
            // failures.
            const std::size_t jumps = (row.size() - 1) / 256;
            SCOPED_TRACE(testing::Message()
                         << "length " << length << " row " << row.size() << " jumps " << jumps);
            std::vector<Cell> back;
            ASSERT_TRUE(decodeRow(t, row, back));
            for (std::size_t i = 0; i < c.size(); ++i) {
                EXPECT_EQ(back[i].null, c[i].null) << i;
                if (!c[i].null) {
                    EXPECT_EQ(back[i].bytes, c[i].bytes) << i;
                }
            }
            EXPECT_EQ(back[0].integer, 42);
            EXPECT_EQ(back[1].integer, 1);
        }
    }
}

} // namespace
} // namespace jet
