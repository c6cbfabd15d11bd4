// Byte-level tests of the binary encoding: command headers and partitions,
// padding, parameter types at the precisions the library supports, strings,
// structured data records, metafile defaults and aspect source flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CgmTestSupport.h"

using namespace rtgtest;

namespace {

std::string binary(const std::function<void()>& calls)
{
    return writeMetafile(RTG_ENCODING_BINARY, calls);
}

std::string word(int v)
{
    return bytes({(v >> 8) & 0xFF, v & 0xFF});
}

std::string header(int elementClass, int id, int length)
{
    return word((elementClass << 12) | (id << 5) | length);
}

RtgColor colour(int direct, int a, int b = 0, int c = 0)
{
    RtgColor k;
    k.direct = direct;
    k.value[0] = a;
    k.value[1] = b;
    k.value[2] = c;
    return k;
}

#define EXPECT_BYTES(actual, expected) EXPECT_EQ(hex(actual), hex(expected))

} // namespace

TEST(BinaryEncoding, ElementWithoutParametersIsTheBareHeader)
{
    EXPECT_BYTES(binary([] { EXPECT_EQ(RTG_EndPicture(), 0); }), bytes({0x00, 0xA0}));
    EXPECT_BYTES(binary([] {
                     RTG_EndMF();
                     RTG_BeginPictureBody();
                     RTG_EndStructure();
                 }),
                 bytes({0x00, 0x40, 0x00, 0x80, 0x02, 0xE0}));
}

TEST(BinaryEncoding, ThirtyBytesUseTheShortFormAndThirtyOneTheLongForm)
{
    const std::string s29(29, 'a'), s30(30, 'b');
    EXPECT_BYTES(binary([&] { RTG_MFDescription(s29.c_str()); }), header(1, 2, 30) + bytes({29}) + s29);
    // 31 bytes: long form with length 31, and a pad byte after the odd length.
    EXPECT_BYTES(binary([&] { RTG_MFDescription(s30.c_str()); }),
                 bytes({0x10, 0x5F, 0x00, 0x1F, 30}) + s30 + bytes({0}));
}

TEST(BinaryEncoding, OddParameterLengthIsPaddedOutsideTheDeclaredLength)
{
    EXPECT_BYTES(binary([] { RTG_MaxColorIndex(255); }), bytes({0x11, 0x21, 0xFF, 0x00}));
    EXPECT_BYTES(binary([] { RTG_BeginPicture("ab"); }), bytes({0x00, 0x63, 2, 'a', 'b', 0}));
}

TEST(BinaryEncoding, FortyThousandBytesArePartitionsOf32704And7296)
{
    std::vector<RtgPoint> points(10000);
    for (int i = 0; i < 10000; ++i) points[i] = RtgIntPoint(i, -i);
    const std::string out = binary([&] { EXPECT_EQ(RTG_Line({10000, points.data()}), 0); });
    ASSERT_EQ(out.size(), 2u + 2 + 32704 + 2 + 7296);
    EXPECT_BYTES(out.substr(0, 4), bytes({0x40, 0x3F, 0xFF, 0xC0}));
    EXPECT_BYTES(out.substr(4 + 32704, 2), bytes({0x1C, 0x80}));
    // Point 8176 is the first of the second partition.
    EXPECT_BYTES(out.substr(4 + 32704 + 2, 4), word(8176) + word(-8176 & 0xFFFF));
    EXPECT_BYTES(out.substr(out.size() - 4), word(9999) + word(-9999 & 0xFFFF));
}

TEST(BinaryEncoding, StringBytesRunOnIntoTheNextPartition)
{
    const std::string a(20000, 'a'), b(20000, 'b');
    const char* names[] = {a.c_str(), b.c_str()};
    const std::string out = binary([&] { EXPECT_EQ(RTG_FontList({2, names}), 0); });
    // 2 x (3 + 20000) = 40006 bytes: 32704 in the first partition, 7302 after.
    ASSERT_EQ(out.size(), 4u + 40006 + 2);
    EXPECT_BYTES(out.substr(0, 4), header(1, 13, 31) + bytes({0xFF, 0xC0}));
    EXPECT_BYTES(out.substr(4, 3), bytes({0xFF, 0x4E, 0x20}));
    EXPECT_BYTES(out.substr(4 + 20003, 3), bytes({0xFF, 0x4E, 0x20}));
    EXPECT_EQ(out.substr(4 + 20006, 32704 - 20006), std::string(32704 - 20006, 'b'));
    EXPECT_BYTES(out.substr(4 + 32704, 2), bytes({0x1C, 0x86}));
    EXPECT_EQ(out.substr(4 + 32704 + 2), std::string(7302, 'b'));
}

TEST(BinaryEncoding, StringCountIsOneByteBelow255AndThreeFrom255)
{
    const std::string s254(254, 'x'), s255(255, 'y');
    const std::string out254 = binary([&] { RTG_MFDescription(s254.c_str()); });
    EXPECT_BYTES(out254.substr(0, 5), bytes({0x10, 0x5F, 0x00, 0xFF, 0xFE}));
    EXPECT_EQ(out254.size(), 4u + 255 + 1);
    const std::string out255 = binary([&] { RTG_MFDescription(s255.c_str()); });
    EXPECT_BYTES(out255.substr(0, 7), bytes({0x10, 0x5F, 0x01, 0x02, 0xFF, 0x00, 0xFF}));
    EXPECT_EQ(out255.size(), 4u + 258);
}

TEST(BinaryEncoding, StringsLongerThanAPartitionAreRefused)
{
    const std::string tooLong(32705, 'z'), longest(32704, 'z');
    EXPECT_EQ(binary([&] {
                  EXPECT_EQ(RTG_MFDescription(tooLong.c_str()), RTG_ERR_LENGTH);
                  EXPECT_EQ(RTG_GetError(), RTG_ERR_LENGTH);
              }).size(),
              0u);
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_MFDescription(longest.c_str()), 0); }).size(), 4u + 32707 + 1);
}

TEST(BinaryEncoding, FixedPointRealsSplitWholeAndFraction)
{
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {0.05, bytes({0x00, 0x00, 0x0C, 0xCC})},
        {-1.5, bytes({0xFF, 0xFE, 0x80, 0x00})},
        {0.8, bytes({0x00, 0x00, 0xCC, 0xCC})},
        {2.0, bytes({0x00, 0x02, 0x00, 0x00})},
    };
    for (const Case& c : cases)
        EXPECT_BYTES(binary([&] { RTG_CharExpansion(c.value); }), header(5, 12, 4) + c.expected) << c.value;
}

TEST(BinaryEncoding, RealFormatsFollowRealPrecision)
{
    struct Case {
        double form, whole;
        int32_t fraction;
        std::string charExpansion, scaleFactor;
    };
    const Case cases[] = {
        // fixed 64: whole -2 and fraction 0.5 of 2^32; SCALE MODE as IEEE double
        {1, 32, 32, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0, 0, 0}),
         bytes({0x3F, 0xA9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A})},
        // IEEE single; SCALE MODE as IEEE single
        {0, 9, 23, bytes({0xBF, 0xC0, 0, 0}), bytes({0x3D, 0x4C, 0xCC, 0xCD})},
        // IEEE double
        {0, 12, 52, bytes({0xBF, 0xF8, 0, 0, 0, 0, 0, 0}),
         bytes({0x3F, 0xA9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A})},
    };
    for (const Case& c : cases) {
        const std::string out = binary([&] {
            EXPECT_EQ(RTG_RealPrec(RTG_EL_REALPREC, c.form, c.whole, c.fraction), 0);
            RTG_CharExpansion(-1.5);
            RTG_ScaleMode(RTG_SCALE_METRIC, 0.05);
        });
        const std::string prec = header(1, 5, 6) + word(static_cast<int>(c.form)) +
                                 word(static_cast<int>(c.whole)) + word(c.fraction);
        const int n = static_cast<int>(c.charExpansion.size());
        EXPECT_BYTES(out, prec + header(5, 12, n) + c.charExpansion + header(2, 1, 2 + n) + word(1) +
                              c.scaleFactor)
            << c.form << " " << c.whole << " " << c.fraction;
    }
}

TEST(BinaryEncoding, ScaleModeFactorIsAnIeeeSingleWithTheDefaultRealFormat)
{
    EXPECT_BYTES(binary([] { RTG_ScaleMode(RTG_SCALE_METRIC, 0.05); }),
                 bytes({0x20, 0x26, 0x00, 0x01, 0x3D, 0x4C, 0xCC, 0xCD}));
}

TEST(BinaryEncoding, UnknownPrecisionsAreWrittenButLeaveThePrecision)
{
    const std::string out = binary([] {
        EXPECT_EQ(RTG_IntegerPrec(RTG_EL_INTEGERPREC, 12, 0), 0);
        RTG_MFVersion(4);
        EXPECT_EQ(RTG_RealPrec(RTG_EL_REALPREC, 1, 16, 8), 0);
        RTG_CharExpansion(0.05);
    });
    EXPECT_BYTES(out, header(1, 4, 2) + word(12) + header(1, 1, 2) + word(4) + header(1, 5, 6) + word(1) +
                          word(16) + word(8) + header(5, 12, 4) + bytes({0, 0, 0x0C, 0xCC}));
}

TEST(BinaryEncoding, IntegerLikeValuesFollowTheirPrecisions)
{
    struct Case {
        int bits;
        std::string version;
    };
    const Case cases[] = {
        {8, bytes({0xFC})},
        {16, bytes({0xFF, 0xFC})},
        {24, bytes({0xFF, 0xFF, 0xFC})},
        {32, bytes({0xFF, 0xFF, 0xFF, 0xFC})},
    };
    for (const Case& c : cases) {
        const std::string out = binary([&] {
            RTG_IntegerPrec(RTG_EL_INTEGERPREC, c.bits, 0);
            RTG_MFVersion(-4);
        });
        const int n = static_cast<int>(c.version.size());
        EXPECT_BYTES(out.substr(4), header(1, 1, n) + c.version + (n % 2 ? bytes({0}) : "")) << c.bits;
    }
    // Index, colour, colour index and VDC integer precisions.
    const std::string out = binary([] {
        RTG_IndexPrec(8, 0);
        RTG_LineType(3);
        RTG_ColorPrec(16);
        RTG_LineColor(colour(1, 1, 2, 0x1234));
        RTG_ColorIndexPrec(32);
        RTG_FillColor(colour(0, 7));
        RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, 32, 0);
        RTG_Rectangle(RtgIntPoint(-1, 2), RtgIntPoint(70000, 0));
    });
    EXPECT_BYTES(out, header(1, 6, 2) + word(8) + header(5, 2, 1) + bytes({3, 0}) + header(1, 7, 2) +
                          word(16) + header(5, 4, 6) + word(1) + word(2) + word(0x1234) + header(1, 8, 2) +
                          word(32) + header(5, 23, 4) + bytes({0, 0, 0, 7}) + header(3, 1, 2) + word(32) +
                          header(4, 11, 16) +
                          bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2, 0, 1, 0x11, 0x70, 0, 0, 0, 0}));
}

TEST(BinaryEncoding, RealVdcUsesTheVdcRealFormat)
{
    const std::string out = binary([] {
        RTG_VdcType(RTG_VDC_REAL);
        RTG_CharHeight(RtgReal(-1.5));
        RTG_RealPrec(RTG_EL_VDCREALPREC, 0, 9, 23);
        RTG_CharHeight(RtgReal(-1.5));
    });
    EXPECT_BYTES(out, header(1, 3, 2) + word(1) + header(5, 15, 4) + bytes({0xFF, 0xFE, 0x80, 0}) +
                          header(3, 2, 6) + word(0) + word(9) + word(23) + header(5, 15, 4) +
                          bytes({0xBF, 0xC0, 0, 0}));
}

TEST(BinaryEncoding, ColoursAndWidths)
{
    const std::string out = binary([] {
        RTG_BackColor(colour(0, 1, 2, 3)); // always direct
        RTG_BackColor(colour(7, 1, 2, 3)); // whatever the flag holds
        RTG_TextColor(colour(0, 9));       // indexed
        RTG_EdgeColor(colour(1, 4, 5, 6)); // direct
        RTG_LineWidth(RtgReal(1.5));       // scaled: a real
        RTG_LineWidthMode(RTG_MODE_ABSOLUTE);
        RTG_LineWidth(RtgInt(100)); // absolute: a VDC
        RTG_EdgeWidthMode(RTG_MODE_ABSOLUTE);
        RTG_EdgeWidth(RtgInt(-2));
    });
    EXPECT_BYTES(out, header(2, 7, 3) + bytes({1, 2, 3, 0}) + header(2, 7, 3) + bytes({1, 2, 3, 0}) +
                          header(5, 14, 1) + bytes({9, 0}) + header(5, 29, 3) + bytes({4, 5, 6, 0}) +
                          header(5, 3, 4) + bytes({0, 1, 0x80, 0}) + header(2, 3, 2) + word(0) +
                          header(5, 3, 2) + word(100) + header(2, 5, 2) + word(0) + header(5, 28, 2) +
                          word(0xFFFE));
}

TEST(BinaryEncoding, PrimitivesAndTextLayouts)
{
    const std::string out = binary([] {
        // A rotated ellipse is written as given.
        RTG_Ellipse(RtgIntPoint(0, 0), RtgIntPoint(1000, 1000), RtgIntPoint(-500, 500));
        RtgText text;
        text.origin = RtgIntPoint(10, 20);
        text.final = RTG_FINAL;
        text.text = "Hi";
        RTG_Text(text);
        RtgRestrictedText r;
        r.width = RtgInt(300);
        r.height = RtgInt(40);
        r.origin = RtgIntPoint(1, 2);
        r.final = RTG_NOTFINAL;
        r.text = "B";
        RTG_RestrictedText(r);
        RtgTextAlignment a;
        a.horizontal = RTG_HALIGN_LEFT;
        a.vertical = RTG_VALIGN_BOTTOM;
        RTG_TextAlign(a);
        RTG_CharOrient(RtgIntPoint(0, 10), RtgIntPoint(10, 0));
    });
    EXPECT_BYTES(out, header(4, 17, 12) + word(0) + word(0) + word(1000) + word(1000) + word(0xFE0C) +
                          word(500) + header(4, 4, 9) + word(10) + word(20) + word(1) +
                          bytes({2, 'H', 'i', 0}) + header(4, 5, 12) + word(300) + word(40) + word(1) +
                          word(2) + word(0) + bytes({1, 'B'}) + header(5, 18, 12) + word(1) + word(5) +
                          bytes({0, 0, 0, 0, 0, 0, 0, 0}) + header(5, 16, 8) + word(0) + word(10) + word(10) +
                          word(0));
}

TEST(BinaryEncoding, ElementListLeavesOutEndMfDefaults)
{
    const int32_t rows[] = {RTG_EL_BEGMFDEFAULTS, RTG_EL_ENDMFDEFAULTS, RTG_EL_LINE, RTG_EL_DRAWINGSET};
    EXPECT_BYTES(binary([&] {
                     EXPECT_EQ(RTG_MFElementList({4, rows}), 0);
                 }),
                 header(1, 11, 14) + word(3) + word(1) + word(12) + word(4) + word(1) + word(0xFFFF) +
                     word(0));
    const int32_t onlyEnd[] = {RTG_EL_ENDMFDEFAULTS};
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_MFElementList({1, onlyEnd}), RTG_ERR_EMPTY_LIST); }), "");
    const int32_t outside[][1] = {{RTG_EL_OBSAPSATTR}, {-1}, {RTG_ELEMENT_COUNT}};
    for (const auto& row : outside)
        EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_MFElementList({1, row}), RTG_ERR_ENUM); }), "");
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_MFElementList({0, rows}), RTG_ERR_EMPTY_LIST); }), "");
}

TEST(BinaryEncoding, AspectSourceFlagPseudoTypesAreExpanded)
{
    const int32_t allTypes[] = {RTG_ASF_ALL}, allValues[] = {RTG_ASF_INDIV};
    std::string expected = bytes({0x54, 0x7F, 0x00, 0x48});
    for (int t = 0; t < 18; ++t) expected += word(t) + word(0);
    EXPECT_BYTES(binary([&] { EXPECT_EQ(RTG_AsfList({1, allTypes, allValues}), 0); }), expected);

    const int32_t types[] = {RTG_ASF_ALLLINE, RTG_ASF_EDGECOLR, RTG_ASF_ALLTEXT},
                  values[] = {RTG_ASF_BUNDLED, RTG_ASF_INDIV, RTG_ASF_BUNDLED};
    std::string mixed = header(5, 35, 31) + word(36);
    for (int t : {0, 1, 2}) mixed += word(t) + word(1);
    mixed += word(17) + word(0);
    for (int t : {6, 7, 8, 9, 10}) mixed += word(t) + word(1);
    EXPECT_BYTES(binary([&] { RTG_AsfList({3, types, values}); }), mixed);

    const int32_t badType[] = {24}, badValue[] = {2}, zero[] = {0};
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_AsfList({1, badType, zero}), RTG_ERR_ENUM); }), "");
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_AsfList({1, zero, badValue}), RTG_ERR_ENUM); }), "");
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_AsfList({0, zero, zero}), RTG_ERR_EMPTY_LIST); }), "");
}

TEST(BinaryEncoding, MetafileDefaultsBecomeOneReplacementElement)
{
    const std::string out = binary([] {
        RTG_BeginMFDefaults();
        RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, 32, 0);
        RTG_VdcExtent(RtgIntPoint(-1, -1), RtgIntPoint(1, 1)); // already 32-bit VDC
        RTG_EndMFDefaults();
        RTG_CharHeight(RtgInt(5)); // the precision stays in force
    });
    const std::string inner = header(3, 1, 2) + word(32) + header(2, 6, 16) +
                              bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_BYTES(out, header(1, 12, 22) + inner + header(5, 15, 4) + bytes({0, 0, 0, 5}));
}

TEST(BinaryEncoding, MetafileDefaultsHoldExactly512Bytes)
{
    auto fill510 = [] {
        for (int i = 0; i < 51; ++i) // 51 VDC EXTENT elements of 10 bytes
            ASSERT_EQ(RTG_VdcExtent(RtgIntPoint(i, i), RtgIntPoint(i, i)), 0);
    };
    // 510 + 2 = 512 bytes are accepted.
    const std::string full = binary([&] {
        RTG_BeginMFDefaults();
        fill510();
        EXPECT_EQ(RTG_EndPicture(), 0);
        EXPECT_EQ(RTG_EndMFDefaults(), 0);
    });
    ASSERT_EQ(full.size(), 4u + 512);
    EXPECT_BYTES(full.substr(0, 4), bytes({0x11, 0x9F, 0x02, 0x00}));
    EXPECT_BYTES(full.substr(full.size() - 2), bytes({0x00, 0xA0}));

    // The 513th byte fails; what was stored is kept.
    const std::string over = binary([&] {
        RTG_BeginMFDefaults();
        fill510();
        EXPECT_EQ(RTG_MaxColorIndex(3), RTG_ERR_DEFAULTS_FULL);
        EXPECT_EQ(RTG_GetError(), RTG_ERR_DEFAULTS_FULL);
        EXPECT_EQ(RTG_EndMFDefaults(), 0);
    });
    ASSERT_EQ(over.size(), 4u + 512);
    EXPECT_BYTES(over.substr(over.size() - 2), header(1, 9, 1));
}

TEST(BinaryEncoding, StructuredDataRecordCarriesItsByteCount)
{
    int32_t one = 1;
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    EXPECT_BYTES(binary([&] { EXPECT_EQ(RTG_StructureAttribute(active), 0); }),
                 header(9, 1, 16) + bytes({8}) + "IsActive" + bytes({6}) + word(6) + word(1) + word(1));
    EXPECT_EQ(active.entry.scratch != 0, true);

    const char* url[] = {"openurl \"x\""};
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, url}};
    EXPECT_BYTES(binary([&] { RTG_StructureAttribute(actions); }),
                 header(9, 1, 25) + bytes({7}) + "Actions" + bytes({16}) + word(14) + word(1) + bytes({11}) +
                     "openurl \"x\"" + bytes({0}));

    // A nested record carries its own count.
    int32_t seven = 7;
    RtgDataRecordEntry inner{RTG_SDR_I, 1, 0, &seven};
    RtgAttribute nested{"N", {RTG_SDR_SDR, 1, 0, &inner}};
    EXPECT_BYTES(binary([&] { RTG_StructureAttribute(nested); }), header(9, 1, 14) + bytes({1, 'N', 11}) +
                                                                      word(1) + word(1) + bytes({6}) +
                                                                      word(6) + word(1) + word(7));
}

// Counts of 255 bytes and more take three bytes, at every level, whether the
// element is written in one pass (up to 2048 parameter bytes) or piece by
// piece (beyond).
TEST(BinaryEncoding, LongStructuredDataRecordsCountInThreeBytes)
{
    auto longForm = [](int length) { return word((9 << 12) | (1 << 5) | 31) + word(length); };
    auto count = [](std::size_t n) {
        return n < 255 ? bytes({static_cast<int>(n)}) : bytes({255}) + word(int(n));
    };
    for (const std::size_t textLength : {249u, 250u, 251u, 300u, 2100u}) {
        const std::string text(textLength, 'u');
        const char* texts[] = {text.c_str()};
        RtgAttribute flat{"A", {RTG_SDR_SF, 1, 0, texts}};
        const std::string record = word(14) + word(1) + count(textLength) + text;
        std::string expected = bytes({1, 'A'}) + count(record.size()) + record;
        if (expected.size() % 2) expected += bytes({0});
        const std::size_t declared = 2 + count(record.size()).size() + record.size();
        EXPECT_BYTES(binary([&] { EXPECT_EQ(RTG_StructureAttribute(flat), 0); }),
                     longForm(static_cast<int>(declared)) + expected)
            << textLength;

        RtgDataRecordEntry inner{RTG_SDR_SF, 1, 0, texts};
        RtgAttribute nested{"N", {RTG_SDR_SDR, 1, 0, &inner}};
        const std::string innerRecord = count(record.size()) + record;
        const std::string outer = word(1) + word(1) + innerRecord;
        std::string nestedExpected = bytes({1, 'N'}) + count(outer.size()) + outer;
        const std::size_t nestedDeclared = nestedExpected.size();
        if (nestedExpected.size() % 2) nestedExpected += bytes({0});
        EXPECT_BYTES(binary([&] { EXPECT_EQ(RTG_StructureAttribute(nested), 0); }),
                     longForm(static_cast<int>(nestedDeclared)) + nestedExpected)
            << textLength;
    }
}

TEST(BinaryEncoding, StructuredDataRecordValueForms)
{
    const int32_t ints[] = {-2, 300};
    const double reals[] = {-1.5};
    const int32_t rgb[] = {1, 2, 3};
    RtgDataRecordEntry entries[] = {
        {RTG_SDR_IF8, 2, 0, ints}, {RTG_SDR_UI32, 1, 0, ints + 1}, {RTG_SDR_R, 1, 0, reals},
        {RTG_SDR_CD, 1, 0, rgb},   {RTG_SDR_E, 1, 0, ints},
    };
    const std::string expected[] = {
        bytes({0xFE, 0x2C}), bytes({0, 0, 1, 0x2C}), bytes({0xFF, 0xFE, 0x80, 0}),
        bytes({1, 2, 3}),    bytes({0xFF, 0xFE}),
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        RtgAttribute a{"", entries[i]};
        const std::string values = expected[i];
        const int record = 4 + static_cast<int>(values.size());
        const int length = 1 + 1 + record;
        const std::string out = binary([&] { RTG_StructureAttribute(a); });
        EXPECT_BYTES(out, header(9, 1, length) + bytes({0, record}) + word(entries[i].dataType) +
                              word(entries[i].count) + values + (length % 2 ? bytes({0}) : ""))
            << entries[i].dataType;
    }
}

TEST(BinaryEncoding, StructuredDataRecordOfType7IsRefused)
{
    int32_t v = 0;
    RtgAttribute bad{"X", {7, 1, 0, &v}};
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_StructureAttribute(bad), RTG_ERR_DATA_TYPE); }), "");
    RtgDataRecordEntry inner{23, 1, 0, &v};
    RtgAttribute badNested{"X", {RTG_SDR_SDR, 1, 0, &inner}};
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_StructureAttribute(badNested), RTG_ERR_DATA_TYPE); }), "");
}

TEST(BinaryEncoding, ApplicationStructureDelimiters)
{
    EXPECT_BYTES(binary([] {
                     RTG_BeginStructure({"H0", "Hotspot", RTG_INHERIT_STLIST});
                     RTG_BeginStructureBody();
                 }),
                 header(0, 21, 13) + bytes({2, 'H', '0', 7}) + "Hotspot" + word(0) + bytes({0}) +
                     header(0, 22, 0));
}

TEST(BinaryEncoding, EnumeratedArgumentsOutsideTheirListsWriteNothing)
{
    const std::function<int()> calls[] = {
        [] { return RTG_VdcType(2); },
        [] { return RTG_ScaleMode(2, 1.0); },
        [] { return RTG_ColorMode(-1); },
        [] { return RTG_LineWidthMode(2); },
        [] { return RTG_EdgeVisible(2); },
        [] { return RTG_TextPrec(3); },
        [] { return RTG_TextPath(4); },
        [] { return RTG_InteriorStyle(5); },
        [] {
            return RTG_BeginStructure({"a", "b", 2});
        },
        [] {
            RtgTextAlignment a;
            a.vertical = 7;
            return RTG_TextAlign(a);
        },
        [] {
            RtgText t;
            t.final = 2;
            return RTG_Text(t);
        },
        [] { return RTG_IntegerPrec(RTG_EL_LINE, 16, 0); },
        [] { return RTG_RealPrec(RTG_EL_REALPREC, 2, 16, 16); },
        [] {
            return RTG_FontList({0, nullptr}) == RTG_ERR_EMPTY_LIST ? RTG_ERR_ENUM : 0;
        },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(binary([&] {
                      EXPECT_EQ(calls[i](), RTG_ERR_ENUM) << i;
                      EXPECT_EQ(RTG_GetError(),
                                i + 1 == std::size(calls) ? RTG_ERR_EMPTY_LIST : RTG_ERR_ENUM);
                  }),
                  "")
            << i;
}

TEST(BinaryEncoding, EachPseudoTypeExpandsIntoItsTypes)
{
    struct Case {
        int32_t pseudo;
        int first, last;
    };
    const Case cases[] = {
        {RTG_ASF_ALL, 0, 17},     {RTG_ASF_ALLLINE, 0, 2},   {RTG_ASF_ALLMARKER, 3, 5},
        {RTG_ASF_ALLTEXT, 6, 10}, {RTG_ASF_ALLFILL, 11, 14}, {RTG_ASF_ALLEDGE, 15, 17},
    };
    for (const Case& c : cases) {
        const int32_t value = RTG_ASF_BUNDLED;
        const int pairs = c.last - c.first + 1;
        std::string expected =
            pairs * 4 > 30 ? header(5, 35, 31) + word(pairs * 4) : header(5, 35, pairs * 4);
        for (int t = c.first; t <= c.last; ++t) expected += word(t) + word(1);
        EXPECT_BYTES(binary([&] {
                         EXPECT_EQ(RTG_AsfList({1, &c.pseudo, &value}), 0);
                     }),
                     expected)
            << c.pseudo;
    }
}

TEST(BinaryEncoding, IndexAndColourValuesAtEveryPrecision)
{
    struct Case {
        int bits;
        std::string index, colour;
    };
    const Case cases[] = {
        {8, bytes({0xFE}), bytes({0xC8})},
        {16, bytes({0xFF, 0xFE}), bytes({0x00, 0xC8})},
        {24, bytes({0xFF, 0xFF, 0xFE}), bytes({0x00, 0x00, 0xC8})},
        {32, bytes({0xFF, 0xFF, 0xFF, 0xFE}), bytes({0x00, 0x00, 0x00, 0xC8})},
    };
    auto padded = [](const std::string& s) { return s.size() % 2 ? s + bytes({0}) : s; };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.index.size());
        const std::string out = binary([&] {
            RTG_IndexPrec(c.bits, 0);
            RTG_ColorPrec(c.bits);
            RTG_ColorIndexPrec(c.bits);
            RTG_EdgeType(-2);                        // IX
            RTG_MaxColorIndex(200);                  // CI
            RTG_EdgeColor(colour(1, 200, 200, 200)); // CD
        });
        EXPECT_BYTES(out, header(1, 6, 2) + word(c.bits) + header(1, 7, 2) + word(c.bits) + header(1, 8, 2) +
                              word(c.bits) + header(5, 27, n) + padded(c.index) + header(1, 9, n) +
                              padded(c.colour) + header(5, 29, 3 * n) +
                              padded(c.colour + c.colour + c.colour))
            << c.bits;
    }
}

TEST(BinaryEncoding, RealVdcInEveryRealFormat)
{
    struct Case {
        double form, whole;
        int32_t fraction;
        std::string value;
    };
    const Case cases[] = {
        {1, 16, 16, bytes({0xFF, 0xFE, 0x80, 0x00})},
        {1, 32, 32, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0, 0, 0})},
        {0, 9, 23, bytes({0xBF, 0xC0, 0, 0})},
        {0, 12, 52, bytes({0xBF, 0xF8, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        const std::string out = binary([&] {
            RTG_VdcType(RTG_VDC_REAL);
            RTG_RealPrec(RTG_EL_VDCREALPREC, c.form, c.whole, c.fraction);
            RTG_VdcExtent(RtgRealPoint(-1.5, -1.5), RtgRealPoint(-1.5, -1.5));
        });
        const int n = static_cast<int>(c.value.size());
        const std::string extent = 4 * n > 30 ? header(2, 6, 31) + word(4 * n) : header(2, 6, 4 * n);
        EXPECT_BYTES(out.substr(4 + 8), extent + c.value + c.value + c.value + c.value)
            << c.form << " " << c.whole;
    }
}

TEST(BinaryEncoding, ElementListLeavesOutTheClearTextOnlyRows)
{
    const int32_t rows[] = {RTG_EL_INCRLINE,   RTG_EL_NOOP,        RTG_EL_INCRDISJTLINE,
                            RTG_EL_INCRMARKER, RTG_EL_INCRPOLYGON, RTG_EL_INCRPOLYGONSET,
                            RTG_EL_VERSION4};
    EXPECT_BYTES(binary([&] {
                     EXPECT_EQ(RTG_MFElementList({7, rows}), 0);
                 }),
                 header(1, 11, 10) + word(2) + word(0) + word(0) + word(0xFFFF) + word(6));
    EXPECT_EQ(binary([&] { EXPECT_EQ(RTG_MFElementList({1, rows}), RTG_ERR_EMPTY_LIST); }), "");
}
