// Text to value conversion as the engine converts: numbers, dates, yes/no,
// texts, and what it refuses with which error.
#include "Errors.h"
#include "ValueConvert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jet {
namespace {

// Feeds tables of sample texts to convertText and parseDateTime and compares each outcome with an
// expected value or error number. The helper here builds a Column with a fixed name, so a case
// varies type and size alone. The converted value is read from the Cell member that suits the
// type: integer for whole numbers, currency and yes/no, real for floating point, bytes for texts.
// Across the tests 3421 marks a text that can't be read as the type, 3349 a number out of range
// and 3163 a text or binary that is too long.
Column column(FieldType type, int size = 0)
{
    Column c;
    c.name = "f";
    c.type = type;
    c.size = size;
    return c;
}

// For Currency the value counts ten-thousandths, so "1234.5678" is 12345678. When error is not 0
// the value is not compared, and the 0 in those rows is filler.
struct IntegerCase {
    FieldType type;
    const char* text;
    long error; // 0 = accepted
    std::int64_t value;
};

TEST(ConvertTest, IntegersCurrencyAndYesNo)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and for Currency 0.00015 is
    // 1.5 units and gives 2. The largest currency text equals the 64-bit maximum, which a double
    // can't hold exactly, so the conversion must not lose digits on the way.
    const IntegerCase cases[] = {
        {FieldType::Byte, "0", 0, 0},
        {FieldType::Byte, "255", 0, 255},
        {FieldType::Byte, "256", 3349, 0},
        {FieldType::Byte, "-1", 3349, 0},
        {FieldType::Integer, "-32768", 0, -32768},
        {FieldType::Integer, "32768", 3349, 0},
        {FieldType::Integer, " 12 ", 0, 12},
        {FieldType::Integer, "2.5", 0, 2},
        {FieldType::Integer, "3.5", 0, 4},
        {FieldType::Integer, "-2.5", 0, -2},
        {FieldType::Long, "2147483647", 0, 2147483647},
        {FieldType::Long, "2147483648", 3349, 0},
        {FieldType::Long, "1,000", 0, 1000},
        {FieldType::Long, "1e3", 0, 1000},
        {FieldType::Long, "+7", 0, 7},
        {FieldType::Long, "abc", 3421, 0},
        {FieldType::Long, "", 3421, 0},
        {FieldType::Long, "12abc", 3421, 0},
        {FieldType::Currency, "1234.5678", 0, 12345678},
        {FieldType::Currency, "-0.0001", 0, -1},
        {FieldType::Currency, "0.00005", 0, 0},
        {FieldType::Currency, "0.00015", 0, 2},
        {FieldType::Currency, "922337203685477.5807", 0, 9223372036854775807LL},
        {FieldType::Currency, "922337203685477.5808", 3349, 0},
        {FieldType::Currency, "$5", 0, 50000},
        {FieldType::Currency, "x", 3421, 0},
        {FieldType::Boolean, "True", 0, 1},
        {FieldType::Boolean, "no", 0, 0},
        {FieldType::Boolean, "-1", 0, 1},
        {FieldType::Boolean, "0", 0, 0},
        {FieldType::Boolean, "maybe", 3421, 0},
        {FieldType::Boolean, "", 3421, 0},
    };
    for (const IntegerCase& c : cases) {
        // A new Cell per case keeps an accepted value of one row out of the null check of a later
        // refused row.
        Cell cell;
        const Status s = convertText(column(c.type), c.text, cell);
        EXPECT_EQ(s.number, c.error) << int(c.type) << " '" << c.text << "'";
        if (c.error == 0) {
            EXPECT_FALSE(cell.null);
            EXPECT_EQ(cell.integer, c.value) << c.text;
        } else {
            EXPECT_TRUE(cell.null) << "a refused value leaves the field unset";
            EXPECT_EQ(s.description, errorText(c.error));
        }
    }
}

TEST(ConvertTest, RealNumbers)
{
    Cell cell;
    ASSERT_TRUE(convertText(column(FieldType::Double), "-1.5e-3", cell).ok());
    EXPECT_DOUBLE_EQ(cell.real, -0.0015);
    ASSERT_TRUE(convertText(column(FieldType::Single), "0.1", cell).ok());
    // A Single is rounded to float precision and then held in a double, so the result is 0.1f
    // widened and differs from the double 0.1.
    EXPECT_EQ(cell.real, double(0.1f));
    EXPECT_EQ(convertText(column(FieldType::Single), "1e39", cell).number, 3349);
    EXPECT_EQ(convertText(column(FieldType::Double), "1e309", cell).number, 3349);
    EXPECT_EQ(convertText(column(FieldType::Double), "1.2.3", cell).number, 3421);
}

// The value counts days from 1899-12-30, with the time of day as a fraction: 1899-12-31 is 1 and
// 10:30 alone is 0.4375.
struct DateCase {
    const char* text;
    double value; // NAN = refused
};

TEST(ConvertTest, DatesAndTimes)
{
    const double t1030 = (10 * 3600 + 30 * 60) / 86400.0;
    // Before day 0 the time moves the value away from zero: 1899-12-29 06:00 is -1.25, not -0.75.
    // The two-digit year 29 means 2029 and 30 means 1930. Month comes first in slashed dates, but
    // 13/05/1997 can't be read that way and is taken as 13 May.
    const DateCase cases[] = {
        {"1997-05-12", 35562},
        {"1997-05-12 10:30", 35562 + t1030},
        {"1997-05-12 10:30:00", 35562 + t1030},
        {"5/12/1997", 35562},
        {"05/12/97", 35562},
        {"12-May-1997", 35562},
        {"12-MAY-97", 35562},
        {"May 12, 1997", 35562},
        {"1997/05/12 10:30:00 AM", 35562 + t1030},
        {"5/12/1997 10:30 PM", 35562 + t1030 + 0.5},
        {"12:00:00 AM", 0},
        {"10:30", t1030},
        {"1899-12-30", 0},
        {"1899-12-31", 1},
        {"1899-12-29 06:00", -1.25},
        {"1900-01-01", 2},
        {"2000-02-29", 36585},
        {"2001-02-29", NAN},
        {"13/05/1997", 35563},
        {"1997-13-01", NAN},
        {"25:00", NAN},
        {"10:61", NAN},
        {"", NAN},
        {"yesterday", NAN},
        {"1/1/29", 47119},
        {"1/1/30", 10959},
        {"9999-12-31 23:59:59", 2958465 + 86399 / 86400.0},
        {"1997-05-12 10:30:00.5", 35562 + t1030 + 0.5 / 86400},
    };
    for (const DateCase& c : cases) {
        double v = 0;
        const bool ok = parseDateTime(c.text, v);
        if (std::isnan(c.value)) {
            EXPECT_FALSE(ok) << c.text;
        } else {
            ASSERT_TRUE(ok) << c.text;
            // Doubles near 2958465 lie about 4.7e-10 apart, so an exact comparison would be too
            // strict, while 1e-9 of a day still tells half seconds apart.
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
        }
    }
    Cell cell;
    EXPECT_EQ(convertText(column(FieldType::DateTime), "not a date", cell).number, 3421);
}

TEST(ConvertTest, TextsAndBinary)
{
    Cell cell;
    ASSERT_TRUE(convertText(column(FieldType::Text, 5), "", cell).ok());
    EXPECT_FALSE(cell.null);
    EXPECT_EQ(cell.bytes, "");
    // The literal is split because a hex escape takes in every hex digit that follows, so
    // "\xAC1234" would be one escape. The input has 7 bytes yet fits size 5.
    ASSERT_TRUE(convertText(column(FieldType::Text, 5),
                            "\xE2\x82\xAC"
                            "1234",
                            cell)
                    .ok()); // 5 characters, the euro one byte
    EXPECT_EQ(cell.bytes, "\x80"
                          "1234");
    Cell untouched;
    const Status s = convertText(column(FieldType::Text, 5), "123456", untouched);
    EXPECT_EQ(s.number, 3163);
    EXPECT_EQ(s.description, "The field is too small to accept the amount of data you attempted to add.  "
                             "Try inserting or pasting less data.");
    EXPECT_TRUE(untouched.null);
    EXPECT_EQ(convertText(column(FieldType::Binary, 2), "abc", cell).number, 3163);
    ASSERT_TRUE(convertText(column(FieldType::Memo), std::string(100000, 'm'), cell).ok());
    EXPECT_EQ(cell.bytes.size(), 100000u);
}

} // namespace
} // namespace jet
