// Key bytes for each column type, with values whose keys Access 97 wrote
// in the reference databases.
#include "jet/index/Index.h"

#include "HexText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace jet::index {
namespace {

using test::hex;

struct KeyCase {
    const char* name;
    KeyColumn column;
    std::optional<KeyValue> value;
    const char* keyHex;
};

// The case is shown by its name. (It is printed rather than given as the
// test's name because CTest, when it lists a value-parameterised test, keeps
// the printed value behind a custom name but puts it in place of a number.)
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class SingleColumnKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SingleColumnKey, EncodesAsJet3)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(hex(encodeKey({c.column}, {c.value})), c.keyHex);
}

const KeyColumn asc(KeyType t)
{
    return {t, false};
}
const KeyColumn desc(KeyType t)
{
    return {t, true};
}

INSTANTIATE_TEST_SUITE_P(
    Jet3, SingleColumnKey,
    ::testing::Values(
        KeyCase{"LongOne", asc(KeyType::Long), std::int64_t{1}, "7f80000001"},
        KeyCase{"LongMinus23", asc(KeyType::Long), std::int64_t{-23}, "7f7fffffe9"},
        KeyCase{"LongDesc", desc(KeyType::Long), std::int64_t{1}, "807ffffffe"},
        KeyCase{"LongNull", asc(KeyType::Long), std::nullopt, "00"},
        KeyCase{"LongNullDesc", desc(KeyType::Long), std::nullopt, "ff"},
        KeyCase{"Integer", asc(KeyType::Integer), std::int64_t{-32400}, "7f0170"},
        KeyCase{"ByteHigh", asc(KeyType::Byte), std::int64_t{255}, "7fff"},
        KeyCase{"ByteDesc", desc(KeyType::Byte), std::int64_t{1}, "80fe"},
        KeyCase{"True", asc(KeyType::Boolean), true, "7f00"},
        KeyCase{"False", asc(KeyType::Boolean), false, "7fff"},
        KeyCase{"NullBooleanIsFalse", asc(KeyType::Boolean), std::nullopt, "7fff"},
        KeyCase{"FalseDesc", desc(KeyType::Boolean), false, "8000"},
        KeyCase{"Currency", asc(KeyType::Currency), std::int64_t{32450000}, "7f8000000001ef25d0"},
        KeyCase{"DoubleZero", asc(KeyType::Double), 0.0, "7f8000000000000000"},
        KeyCase{"DoubleNegative", asc(KeyType::Double), -1.0, "7f400fffffffffffff"},
        KeyCase{"SingleOne", asc(KeyType::Single), 1.0, "7fbf800000"},
        KeyCase{"DoubleFromWholeNumber", asc(KeyType::Double), std::int64_t{-1}, "7f400fffffffffffff"},
        KeyCase{"DateDesc", desc(KeyType::DateTime), 1.0, "80400fffffffffffff"},
        KeyCase{"TextPlain", asc(KeyType::Text), std::string("AA"), "7f606000"},
        KeyCase{"TextCaseFolds", asc(KeyType::Text), std::string("aA"), "7f606000"},
        KeyCase{"TextEmpty", asc(KeyType::Text), std::string(), "7f00"},
        KeyCase{"TextNull", asc(KeyType::Text), std::nullopt, "00"},
        KeyCase{"TextDesc", desc(KeyType::Text), std::string("a"), "809fff"},
        KeyCase{"TextAccent", asc(KeyType::Text), std::string("\xC0"), "7f600300"},
        KeyCase{"TextAccentAfterBaseLetters", asc(KeyType::Text),
                std::string("AA\xC9"
                            "AA"),
                "7f6060666060022400"},
        KeyCase{"TextLigature", asc(KeyType::Text), std::string("\xC6"), "7f606600"},
        KeyCase{"TextIgnoredNul", asc(KeyType::Text), std::string("a\0b", 3), "7f606100"},
        KeyCase{"BinaryShort", asc(KeyType::Binary), std::string("\0\0\0\x01", 4),
                "7f000000010000000004"}, // as in MSysQueries' index
        KeyCase{"BinaryTwoSegments", asc(KeyType::Binary), std::string(9, '\x11'),
                "7f1111111111111111091100000000000000"
                "01"},
        KeyCase{"BinaryDesc", desc(KeyType::Binary), std::string(9, '\x11'),
                "80eeeeeeeeeeeeeeee09eeffffffffffffff"
                "fe"}));

TEST(CompoundKey, ConcatenatesColumnsWithTheirOwnOrder)
{
    // Text ascending then Long descending, as in Access's Table12_asc_desc.
    const std::vector<KeyColumn> columns{asc(KeyType::Text), desc(KeyType::Long)};
    EXPECT_EQ(hex(encodeKey(columns, {std::nullopt, std::int64_t{49}})), "00807fffffce");
    EXPECT_EQ(hex(encodeKey(columns, {std::string("a"), std::nullopt})), "7f6000ff");
}

TEST(CompoundKey, RejectsMisuse)
{
    EXPECT_THROW(encodeKey({asc(KeyType::Long)}, {}), std::invalid_argument);
    EXPECT_THROW(encodeKey({asc(KeyType::Long)}, {std::string("x")}), std::invalid_argument);
    EXPECT_THROW(encodeKey({asc(KeyType::Byte)}, {std::int64_t{256}}), std::invalid_argument);
    EXPECT_THROW(encodeKey({asc(KeyType::Integer)}, {std::int64_t{40000}}), std::invalid_argument);
}

TEST(General97Text, SortsLikeAccess)
{
    // Digits before letters, case folded, accented letters after their base
    // letter and before the next one.
    const std::vector<std::string> ordered{"", "0", "9", "a", "\xC0", "A\xC0", "ab", "b"};
    for (std::size_t i = 1; i < ordered.size(); ++i)
        EXPECT_LT(encodeGeneral97Text(ordered[i - 1]), encodeGeneral97Text(ordered[i]))
            << hex(ordered[i - 1]) << " vs " << hex(ordered[i]);
}

} // namespace
} // namespace jet::index
