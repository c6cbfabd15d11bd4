// Number fields: how typed text reads and how it is written back.

#include <gtest/gtest.h>

#include <locale>
#include <cmath>
#include <limits>

#include "common/Numbers.h"

namespace common {
namespace {

TEST(Numbers, ReadingAndNormalising)
{
    struct Case {
        const char* text;
        double value;
        const char* normalised;
    };
    const Case cases[] = {
        {"12.50", 12.5, "12.5"},
        {"1 000", 1000, "1000"},
        {"12abc", 12, "12"},
        {"&H1F", 31, "31"},
        {"&h1f", 31, "31"},
        {"&O17", 15, "15"},
        {"&O19", 1, "1"}, // 9 is no octal digit
        {"&X1", 0, "0"},
        {"1E3", 1000, "1000"},
        {"1D3", 1000, "1000"},
        {"1e-3", 0.001, "0.001"},
        {"2.5E+2", 250, "250"},
        {"1E", 1, "1"}, // an exponent without digits is not read
        {".5", 0.5, "0.5"},
        {"-3", -3, "-3"},
        {"- 3", -3, "-3"},
        {"+4", 4, "4"},
        {"\t7\n", 7, "7"},
        {"1,5", 1, "1"}, // a comma is no decimal point
        {"12.5.6", 12.5, "12.5"},
        {"abc", 0, "0"},
        {"", 0, "0"},
        {"-", 0, "0"},
        {"-0", 0, "0"},
        {".", 0, "0"},
        {"0.1", 0.1, "0.1"},
        {"1e21", 1e21, "1e+21"},
        {"123456789012", 123456789012.0, "123456789012"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
        EXPECT_EQ(NormaliseNumber(c.text), c.normalised) << c.text;
    }
}

TEST(Numbers, WrittenFormReadsBackTheSameValue)
{
    for (double v : {0.1, 1.0 / 3, 2.0 / 3 * 1e-7, 12345.678, -0.25, 5e-324, 1.7976931348623157e308}) {
        const std::string text = FormatNumber(v);
        EXPECT_EQ(ReadNumber(text), v) << text;
        EXPECT_EQ(text.find(','), std::string::npos);
    }
}

TEST(Numbers, OutOfRangeSaturates)
{
    EXPECT_EQ(ReadNumber("1E999"), std::numeric_limits<double>::max());
    EXPECT_EQ(ReadNumber("-1E999"), -std::numeric_limits<double>::max());
    EXPECT_EQ(ReadNumber("1E-999"), 0.0);
}

// A decimal-comma locale for the program's streams (the machine needs no
// installed locale for this one).
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(Numbers, LocaleDoesNotChangeTheForm)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(NormaliseNumber("12.50"), "12.5");
    EXPECT_EQ(NormaliseNumber("1 000"), "1000");
    EXPECT_DOUBLE_EQ(ReadNumber("0.25"), 0.25);
    std::locale::global(previous);
}

} // namespace
} // namespace common
