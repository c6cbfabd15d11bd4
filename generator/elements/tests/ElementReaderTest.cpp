/*
 * Builds design-file elements byte by byte, mostly with ElementBytes, and checks each stage that
 * turns them into values. ElementStream supplies bytes from memory or from a C file, ReadElement
 * cuts out one RawElement at a time, and DecodeElement turns that into a DecodedElement.
 * LinkageAreaOf, ReadLinkage and FindFillColor work on the attribute data stored behind an
 * element's own data. ReadElement and SkipComponents move the same stream position, so the order
 * of calls decides which element comes next. Malformed input is expected to come back as a status
 * or an empty result.
 */
#include "DecodedBytes.h"
#include "ElementBytes.h"
#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"
#include "elements/Linkage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace elements;
using namespace elements::testing;

namespace {

// Gives a 52-byte element: 36 bytes stand before the element's own data, and four 4-byte
// coordinates follow. Several offsets expected below, such as 52, 104 and 2004, rest on these
// sizes. The end points are passed on as the range without sorting.
std::vector<std::uint8_t> Line2D(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return ElementBytes(3).Range(x1, y1, x2, y2).Int32(x1).Int32(y1).Int32(x2).Int32(y2).Build();
}

} // namespace

// Walks one stream from start to end marker. The offsets prove that each call leaves the stream at
// the start of the next element, whether or not the body was kept.
TEST(ReadElement, ReadsElementsDeletedOnesAndTheEndMarker)
{
    std::vector<std::uint8_t> file;
    Append(file, Line2D(1, 2, 3, 4));
    Append(file, ElementBytes(3).Deleted().Int32(9).Int32(9).Int32(9).Int32(9).Build());
    Append(file, Line2D(5, 6, 7, 8));
    // Two 0xFF bytes where a header would start make the end marker. ReadElement must report End
    // here although more bytes follow.
    file.push_back(0xFF);
    file.push_back(0xFF);
    Append(file, Line2D(0, 0, 0, 0)); // after the end marker: never read

    ElementStream f(file.data(), file.size());
    RawElement e;
    ASSERT_EQ(ReadElement(f, e), ReadStatus::Element);
    EXPECT_EQ(e.offset, 0);
    EXPECT_EQ(e.size, 52u);
    EXPECT_TRUE(IsDrawableType(e));

    // A deleted element is still reported, so that the caller sees its offset, but its body is not
    // kept. The size is therefore 4, while the stream passes over all 52 bytes and finds the next
    // element at 52 + 52 = 104.
    ASSERT_EQ(ReadElement(f, e), ReadStatus::Element);
    EXPECT_EQ(e.offset, 52);
    EXPECT_EQ(e.size, 4u); // header only
    EXPECT_TRUE(e.IsDeleted());
    EXPECT_FALSE(IsDrawableType(e));

    ASSERT_EQ(ReadElement(f, e), ReadStatus::Element);
    EXPECT_EQ(e.offset, 104);
    // The same RawElement is reused for every read, so it has to be decoded before the next
    // ReadElement call changes it.
    DecodedElement d;
    ASSERT_EQ(DecodeElement(e, false, d), DecodeStatus::Ok);
    EXPECT_EQ(d.points[0].x, 5);
    EXPECT_EQ(d.points[1].y, 8);
    EXPECT_EQ(ReadElement(f, e), ReadStatus::End);
}

// A refused element must not end the reading: the stream has to land on the next header so that
// the elements behind it can still be read.
TEST(ReadElement, RefusesOverlongAndTruncatedElements)
{
    // A header announcing 1000 words: refused, its body passed over.
    std::vector<std::uint8_t> file = {0x01, 0x03, 0xE8, 0x03};
    // The length word is stored low byte first: E8 03 is 0x03E8 = 1000 words, or 2000 bytes after
    // the 4-byte header. The next element therefore starts at 2004, which is the offset checked
    // below. The filler 0x11 would show up as a wrong element if the skip were too short.
    file.resize(4 + 2000, 0x11);
    Append(file, Line2D(1, 1, 2, 2));
    // The length 0x20 announces 32 words, or 64 bytes, but a single byte follows the header.
    Append(file, {0x01, 0x03, 0x20, 0x00, 0x00}); // cut short
    ElementStream f(file.data(), file.size());
    RawElement e;
    EXPECT_EQ(ReadElement(f, e), ReadStatus::TooLong);
    EXPECT_EQ(e.offset, 0);
    EXPECT_EQ(ReadElement(f, e), ReadStatus::Element);
    EXPECT_EQ(e.offset, 2004);
    EXPECT_EQ(ReadElement(f, e), ReadStatus::Truncated);
    // Truncated is reported once and then End, so a loop that runs until End finishes on a damaged
    // file too.
    EXPECT_EQ(ReadElement(f, e), ReadStatus::End);
}

// Both bodies are skipped rather than stored, so their missing bytes can't be noticed by a short
// copy. The stream has to compare the skip with what is left. This matters most for files, because
// a C stream can usually be positioned beyond its end without an error.
TEST(ReadElement, SkippedBodiesCutShortAreTruncatedInFilesAsInMemory)
{
    // A deleted element and an over-long one whose bodies the file does not hold.
    const std::vector<std::uint8_t> cases[] = {
        {0x01, 0x83, 0x20, 0x00, 0x00, 0x00},
        {0x01, 0x03, 0xE8, 0x03, 0x11, 0x11},
    };
    // The second case announces 1000 words and would be TooLong if its body were there. With 2 of
    // its 2000 bytes present, Truncated takes precedence.
    for (const auto& bytes : cases) {
        ElementStream memory(bytes.data(), bytes.size());
        RawElement e;
        EXPECT_EQ(ReadElement(memory, e), ReadStatus::Truncated);

        std::FILE* tmp = std::tmpfile();
        ASSERT_NE(tmp, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), tmp);
        // Writing left the position at the end. The rewind also flushes the written bytes, and C
        // requires a flush or repositioning between writing and reading on one stream.
        std::rewind(tmp);
        ElementStream file(tmp);
        EXPECT_EQ(ReadElement(file, e), ReadStatus::Truncated);
        EXPECT_EQ(ReadElement(file, e), ReadStatus::End);
        // The test closes the file itself, while the ElementStream is still in scope. The stream
        // must therefore neither close the FILE nor use it in its destructor.
        std::fclose(tmp);
    }
}

// Goes through all 128 values that fit in the low seven bits of the type byte. A type missing from
// the table, or added to it, fails under its own number.
TEST(IsDrawableType, TypeTable)
{
    const int drawable[] = {2,  3,  4,  6,  7,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                            21, 22, 23, 24, 25, 26, 27, 28, 33, 35, 36, 58, 59};
    for (int type = 0; type < 128; ++type) {
        RawElement e;
        e.bytes[0] = 1;
        e.bytes[1] = std::uint8_t(type);
        // 36 bytes is the part that precedes an element's own data, as in Line2D, where 36 + 16 =
        // 52.
        e.size = 36;
        const bool expected = std::find(std::begin(drawable), std::end(drawable), type) != std::end(drawable);
        EXPECT_EQ(IsDrawableType(e), expected) << type;
        // The top bit of the type byte marks the element as deleted. It must make every type
        // undrawable, including those in the table.
        e.bytes[1] |= 0x80;
        EXPECT_FALSE(IsDrawableType(e)) << type;
    }
}

// SkipComponents has to look at a header before deciding to pass it. When the header is not that
// of a component, the position must stay in front of it, so that the next ReadElement still gets
// that element whole.
TEST(SkipComponents, StopsAtTheFirstNonComponent)
{
    std::vector<std::uint8_t> file;
    for (int i = 0; i < 3; ++i)
        Append(file, ElementBytes(3, 1, true).Int32(i).Int32(i).Int32(i).Int32(i).Build());
    // The offset just behind the three components, 3 * 52 = 156, where the ordinary line begins.
    const long next = long(file.size());
    Append(file, Line2D(1, 1, 2, 2));
    ElementStream f(file.data(), file.size());
    SkipComponents(f);
    EXPECT_EQ(f.Tell(), next);
    SkipComponents(f); // not a component: stays
    EXPECT_EQ(f.Tell(), next);

    // A deleted component and the end marker also stop the skip.
    std::vector<std::uint8_t> other;
    Append(other, ElementBytes(3, 1, true).Int32(0).Int32(0).Int32(0).Int32(0).Build());
    // One component precedes it, so this is 52. A deleted component still carries the component
    // mark, yet the skip has to stop in front of it.
    const long deletedAt = long(other.size());
    Append(other, ElementBytes(3, 1, true).Deleted().Int32(0).Int32(0).Int32(0).Int32(0).Build());
    ElementStream g(other.data(), other.size());
    SkipComponents(g);
    EXPECT_EQ(g.Tell(), deletedAt);
}

// Decodes one line string twice, as 3D and as 2D. The bytes themselves don't tell DecodeElement
// which one applies; the caller's flag does.
TEST(DecodeElement, LineStringsShapesAnd3DPoints)
{
    ElementBytes ls(4);
    ls.Word(3);
    // The points are (0, 0, 0), (10, -10, 1) and (20, -20, 2), 12 bytes each, behind a word with
    // the vertex count.
    for (int i = 0; i < 3; ++i) ls.Int32(10 * i).Int32(-10 * i).Int32(i);
    std::vector<std::uint8_t> bytes = ls.Symbology(5, 3, 2).Range(-20, -20, 20, 20).Build();
    const auto e = RawElementOf(bytes);
    DecodedElement d;
    ASSERT_EQ(DecodeElement(*e, true, d), DecodeStatus::Ok);
    EXPECT_EQ(d.vertexCount, 3);
    EXPECT_EQ(d.points[2].x, 20);
    EXPECT_EQ(d.points[2].y, -20);
    EXPECT_EQ(d.points[2].z, 2);
    // The range is kept as three low values followed by three high ones, so index 0 is the low x
    // and index 4 the high y.
    EXPECT_EQ(d.range[0], -20);
    EXPECT_EQ(d.range[4], 20);
    EXPECT_EQ(d.Color(), 5);
    EXPECT_EQ(d.Weight(), 3);
    EXPECT_EQ(d.Style(), 2);

    // Read as 2D the same bytes give 4 and a half points' worth: 3 fit.
    ASSERT_EQ(DecodeElement(*e, false, d), DecodeStatus::Ok);
    // In 2D each point takes 8 bytes, so the second one starts at the first point's z: its x is 0
    // and its y is 10. Its z must be written as 0, because the same DecodedElement still holds z =
    // 1 there from the 3D decoding.
    EXPECT_EQ(d.points[1].x, 0);
    EXPECT_EQ(d.points[1].z, 0);
}

// Counts and sizes come from the file, so DecodeElement has to check them against the bytes
// present and against its own limits before it copies anything.
TEST(DecodeElement, RefusesCountsThatDoNotFit)
{
    // The first case announces 50 vertices but holds one 2D point, and the second announces 129,
    // one more than the 128 points that ExpandTo3D handles. The next three end before their fixed
    // fields do: a line with 4 of its 16 bytes, an arc with its start angle alone, an ellipse with
    // one axis. The text announces 200 characters and holds two.
    struct Case {
        std::vector<std::uint8_t> bytes;
        DecodeStatus status;
    } cases[] = {
        {ElementBytes(4).Word(50).Int32(0).Int32(0).Build(), DecodeStatus::BadVertexCount},
        {ElementBytes(6).Word(129).Build(), DecodeStatus::BadVertexCount},
        {ElementBytes(3).Int32(0).Build(), DecodeStatus::TooShort},
        {ElementBytes(16).Int32(0).Build(), DecodeStatus::TooShort},
        {ElementBytes(15).Real(1).Build(), DecodeStatus::TooShort},
        {ElementBytes(17)
             .Byte(1)
             .Byte(0)
             .Int32(0)
             .Int32(0)
             .Int32(0)
             .Int32(0)
             .Int32(0)
             .Byte(200)
             .Byte(0)
             .Text("AB")
             .Build(),
         DecodeStatus::BadTextLength},
    };
    for (auto& c : cases) {
        DecodedElement d;
        EXPECT_EQ(DecodeElement(*RawElementOf(c.bytes), false, d), c.status);
    }
}

// Gives each field its own value, so that a decoder reading from a wrong offset fails on a
// particular field. Angles are counted in 1/360000 of a degree.
TEST(DecodeElement, ArcEllipseAndText)
{
    // Sweep stored as sign and magnitude: -45 degrees.
    auto arc = DecodedOf(ElementBytes(16)
                             .Int32(360000)
                             .Int32(std::int32_t(0x80000000u | 16200000u))
                             .Real(100)
                             .Real(50)
                             .Int32(0)
                             .Real(1.5)
                             .Real(-2)
                             .Build(),
                         false);
    EXPECT_EQ(arc->startAngle, 360000);
    // The top bit is the sign and the other bits hold 16200000 = 45 * 360000. Read as an ordinary
    // two's complement integer, the same bits would give -2131283648.
    EXPECT_EQ(arc->sweepAngle, -16200000);
    EXPECT_DOUBLE_EQ(arc->primaryAxis, 100);
    EXPECT_DOUBLE_EQ(arc->secondaryAxis, 50);
    EXPECT_DOUBLE_EQ(arc->origin.x, 1.5);
    EXPECT_DOUBLE_EQ(arc->origin.y, -2);

    auto ellipse = DecodedOf(ElementBytes(15)
                                 .Real(10)
                                 .Real(5)
                                 .Int32(2147483647)
                                 .Int32(0)
                                 .Int32(0)
                                 .Int32(0)
                                 .Real(1)
                                 .Real(2)
                                 .Real(3)
                                 .Build(),
                             true);
    // 2147483647 is the scale of a stored quaternion, so this value stands for 1. In 3D, four such
    // values take the place of the single rotation angle of the 2D form, which moves the origin
    // behind them.
    EXPECT_EQ(ellipse->quaternion[0], 2147483647);
    EXPECT_DOUBLE_EQ(ellipse->origin.z, 3);

    auto text = DecodedOf(ElementBytes(17)
                              .Byte(7)
                              .Byte(1)
                              .Int32(1000)
                              .Int32(2000)
                              .Int32(90 * 360000)
                              .Int32(100)
                              .Int32(200)
                              .Byte(3)
                              .Byte(0)
                              .Text("ABC")
                              .Build(),
                          false);
    EXPECT_EQ(text->font, 7);
    EXPECT_EQ(text->heightMultiplier, 2000);
    EXPECT_EQ(text->rotation, 90 * 360000);
    EXPECT_EQ(text->textOrigin.x, 100);
    EXPECT_EQ(text->textOrigin.y, 200);
    // EXPECT_STREQ compares up to a terminating zero, so the decoder has to end the characters
    // itself after the announced three.
    EXPECT_STREQ(text->characters, "ABC");
}

// Checks the layouts that differ between 2D and 3D. An additional z or a quaternion shifts every
// field behind it, so the fields after the shift are the ones that reveal a wrong offset.
TEST(DecodeElement, ThreeDimensionalOffsetsAndTheTwoDimensionalEllipse)
{
    auto line =
        DecodedOf(ElementBytes(3).Int32(1).Int32(2).Int32(3).Int32(-4).Int32(-5).Int32(-6).Build(), true);
    EXPECT_EQ(line->vertexCount, 2);
    EXPECT_EQ(line->points[0].z, 3);
    EXPECT_EQ(line->points[1].x, -4);
    EXPECT_EQ(line->points[1].z, -6);

    auto arc = DecodedOf(ElementBytes(16)
                             .Int32(720000)
                             .Int32(9000000)
                             .Real(30)
                             .Real(20)
                             .Int32(11)
                             .Int32(12)
                             .Int32(13)
                             .Int32(14)
                             .Real(4)
                             .Real(5)
                             .Real(6)
                             .Build(),
                         true);
    EXPECT_EQ(arc->startAngle, 720000);
    EXPECT_EQ(arc->sweepAngle, 9000000);
    EXPECT_DOUBLE_EQ(arc->secondaryAxis, 20);
    EXPECT_EQ(arc->quaternion[0], 11);
    EXPECT_EQ(arc->quaternion[3], 14);
    EXPECT_DOUBLE_EQ(arc->origin.x, 4);
    EXPECT_DOUBLE_EQ(arc->origin.z, 6);
    // A 3D arc stores a quaternion and no angle, so rotation has to be 0 and must not take over
    // one of the four values.
    EXPECT_EQ(arc->rotation, 0);

    auto text = DecodedOf(ElementBytes(17)
                              .Byte(3)
                              .Byte(2)
                              .Int32(600)
                              .Int32(700)
                              .Int32(21)
                              .Int32(22)
                              .Int32(23)
                              .Int32(24)
                              .Int32(100)
                              .Int32(-200)
                              .Int32(300)
                              .Byte(2)
                              .Byte(1)
                              .Text("XY")
                              .Build(),
                          true);
    EXPECT_EQ(text->font, 3);
    EXPECT_EQ(text->justification, 2);
    EXPECT_EQ(text->lengthMultiplier, 600);
    EXPECT_EQ(text->heightMultiplier, 700);
    EXPECT_EQ(text->quaternion[0], 21);
    EXPECT_EQ(text->quaternion[3], 24);
    EXPECT_EQ(text->textOrigin.x, 100);
    EXPECT_EQ(text->textOrigin.y, -200);
    EXPECT_EQ(text->textOrigin.z, 300);
    // The two count bytes follow the origin: first the number of characters, then the number of
    // enter-data fields.
    EXPECT_EQ(text->characterCount, 2);
    EXPECT_EQ(text->enterDataCount, 1);
    EXPECT_STREQ(text->characters, "XY");

    auto ellipse =
        DecodedOf(ElementBytes(15).Real(10).Real(5).Int32(45 * 360000).Real(-1).Real(2).Build(), false);
    EXPECT_DOUBLE_EQ(ellipse->primaryAxis, 10);
    EXPECT_DOUBLE_EQ(ellipse->secondaryAxis, 5);
    EXPECT_EQ(ellipse->rotation, 45 * 360000);
    EXPECT_DOUBLE_EQ(ellipse->origin.x, -1);
    EXPECT_DOUBLE_EQ(ellipse->origin.y, 2);
    // The 2D ellipse stores no z, so the decoder has to supply 0.
    EXPECT_DOUBLE_EQ(ellipse->origin.z, 0);

    auto chain = DecodedOf(ElementBytes(12).Word(77).Word(5).Build(), false);
    EXPECT_EQ(chain->complexWords, 77);
    EXPECT_EQ(chain->componentCount, 5);
}

// For types 1, 8, 9 and 10, and for type 5 on levels 9 and 10, the bytes where other elements have
// linkages must not be taken as such. Type 5 on level 1 shows that the type alone does not decide
// it.
TEST(DecodeElement, KeepsLinkagesExceptForControlElements)
{
    struct Case {
        int type;
        int level;
        bool kept;
    } cases[] = {{3, 1, true},   {1, 1, false}, {8, 1, false},  {9, 1, false},
                 {10, 1, false}, {5, 9, false}, {5, 10, false}, {5, 1, true}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = ElementBytes(c.type, c.level)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .Int32(0)
                                                    .BeginLinkages()
                                                    .DatabaseLinkage(7, 42)
                                                    .Build();
        // A new object for each case keeps a linkageSize from the case before from hiding a wrong
        // result.
        auto d = std::make_unique<DecodedElement>();
        DecodeElement(*RawElementOf(bytes), false, *d);
        // The one database linkage takes 8 bytes, so it is either kept whole or not at all.
        EXPECT_EQ(d->linkageSize, c.kept ? 8u : 0u) << "type " << c.type << " level " << c.level;
        EXPECT_EQ(ReadLinkage(d->Linkages(), 0).has_value(), c.kept) << "type " << c.type;
    }
}

// Kinds are told apart by the leading words, and the order of the tests matters where a linkage
// fits two of them. The index given to ReadLinkage counts linkages, not bytes, so each call has to
// step over the ones in front.
TEST(ReadLinkage, ClassifiesDatabaseTalvenAndOtherLinkages)
{
    std::vector<std::uint8_t> bytes =
        ElementBytes(3)
            .Int32(0)
            .Int32(0)
            .Int32(0)
            .Int32(0)
            .BeginLinkages()
            .DatabaseLinkage(7, 42 + 3 * 65536)
            .TalvenLinkage(123456, 5, -6)
            .UserLinkage({0x0020, 0x0F81, 9, 0x2345, 0x0001}) // w1 = 32: taken as 'F' first
            .UserLinkage({0x0099, 0x0F81, 9, 0x2345, 0x0001})
            .UserLinkage({0x0099, 0x0001, 0})
            .Build();
    const LinkageArea area = LinkageAreaOf(bytes.data(), bytes.size());
    ASSERT_GT(area.size, 0u);

    auto db = ReadLinkage(area, 0);
    // ASSERT leaves the test when the linkage is missing. With EXPECT the test would go on and
    // read from an empty optional, which is undefined.
    ASSERT_TRUE(db);
    EXPECT_EQ(db->kind, 'D');
    EXPECT_EQ(db->entity, 7);
    // 42 + 3 * 65536 = 196650 does not fit in 16 bits, so the number comes out right only if its
    // high part, 3, is read as well.
    EXPECT_EQ(db->mslink, 42 + 3 * 65536);
    EXPECT_EQ(db->userId, 0);

    auto talven = ReadLinkage(area, 1);
    ASSERT_TRUE(talven);
    EXPECT_EQ(talven->kind, 'F');
    EXPECT_EQ(talven->number, 123456);
    EXPECT_EQ(talven->firstShort, 5);
    EXPECT_EQ(talven->secondShort, -6);

    // This linkage differs from the next one in its first word alone, 0x0020 against 0x0099. That
    // word makes it 'F' before the 0x0F81 behind it is considered.
    EXPECT_EQ(ReadLinkage(area, 2)->kind, 'F');
    auto oxa = ReadLinkage(area, 3);
    ASSERT_TRUE(oxa);
    EXPECT_EQ(oxa->kind, 'D');
    EXPECT_EQ(oxa->entity, 9);
    // The words 0x2345 and 0x0001 are stored low part first and join to 0x00012345.
    EXPECT_EQ(oxa->mslink, 0x00012345);
    EXPECT_EQ(oxa->userId, 0x0099);
    ASSERT_TRUE(ReadLinkage(area, 4));
    EXPECT_EQ(ReadLinkage(area, 4)->kind, 'U');
    // There are five linkages, numbered 0 to 4. The first index past them gives an empty optional.
    EXPECT_FALSE(ReadLinkage(area, 5));
}

// An element without linkages and one whose index points outside it must both give size 0, and
// ReadLinkage must accept such an empty area.
TEST(LinkageArea, NoneWhenTooShortOrIndexOutside)
{
    std::vector<std::uint8_t> bytes = Line2D(0, 0, 1, 1);
    EXPECT_EQ(LinkageAreaOf(bytes.data(), bytes.size()).size, 0u);
    // Bytes 30 and 31 hold the attribute index, the number of words from byte 32 to the linkages.
    // 0x7FFF words would place them at 32 + 65534 = 65566, far behind the element's 52 bytes.
    bytes[30] = 0xFF;
    bytes[31] = 0x7F;
    EXPECT_EQ(LinkageAreaOf(bytes.data(), bytes.size()).size, 0u);
    EXPECT_FALSE(ReadLinkage(LinkageAreaOf(bytes.data(), bytes.size()), 0));
}

// The search must go on past linkages of other kinds, including one made of zeros, which could be
// mistaken for the end of the area.
TEST(FindFillColor, FindsTheFillLinkageBehindOthers)
{
    std::vector<std::uint8_t> bytes = ElementBytes(6)
                                          .Word(0)
                                          .BeginLinkages()
                                          .Word(0)
                                          .Word(0)
                                          .Word(0)
                                          .Word(0) // empty: stepped over
                                          .DatabaseLinkage(7, 42)
                                          .UserLinkage({0x0099, 1, 2})
                                          .FillLinkage(12)
                                          .Build();
    const LinkageArea area = LinkageAreaOf(bytes.data(), bytes.size());
    // -1 stands for a missing fill, so the check fails with a readable value instead of reading an
    // empty optional.
    EXPECT_EQ(FindFillColor(area).value_or(-1), 12);

    std::vector<std::uint8_t> none = ElementBytes(6).Word(0).BeginLinkages().DatabaseLinkage(7, 42).Build();
    EXPECT_FALSE(FindFillColor(LinkageAreaOf(none.data(), none.size())));
}

// Each group is a type 12 element followed by two components. Groups with an even index are passed
// with SkipComponents and the others are read one by one, so both ways of moving on meet the ends
// of the buffer at many different places.
TEST(ElementStream, FileBackedReadingAcrossBufferRefills)
{
    // Enough elements to refill the stream's buffer several times, with
    // component skips peeking across the refills.
    std::vector<std::uint8_t> bytes;
    // The expected offsets are noted while the bytes are built, so they do not depend on the code
    // that reads them.
    std::vector<long> offsets;
    for (int i = 0; i < 20000; ++i) {
        offsets.push_back(long(bytes.size()));
        Append(bytes,
               ElementBytes(i % 3 == 0 ? 12 : 3, 1, i % 3 != 0).Int32(i).Int32(i).Int32(i).Int32(i).Build());
    }
    std::FILE* tmp = std::tmpfile();
    ASSERT_NE(tmp, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), tmp);
    std::rewind(tmp);
    ElementStream f(tmp);
    RawElement e;
    for (int i = 0; i < 20000; i += 3) {
        ASSERT_EQ(ReadElement(f, e), ReadStatus::Element);
        ASSERT_EQ(e.offset, offsets[i]);
        if (i % 2 == 0) {
            SkipComponents(f);
        } else {
            for (int c = 1; c <= 2 && i + c < 20000; ++c) {
                ASSERT_EQ(ReadElement(f, e), ReadStatus::Element);
                ASSERT_EQ(e.offset, offsets[i + c]);
            }
        }
    }
    // The last group starts at 19998 and has a single component, 19999. The skip over it runs into
    // the end of the file, and the read after it must report a plain End.
    EXPECT_EQ(ReadElement(f, e), ReadStatus::End);
    std::fclose(tmp);
}

// ObserveReads hands the callback every piece the stream fetches, with its offset in the file. The
// test follows these pieces through a read from the middle, a step back and a seek beyond the end.
TEST(ElementStream, ReadsAFileFromItsPositionAndShowsEveryPieceToItsObserver)
{
    std::vector<std::uint8_t> bytes(600000);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256
    // is 1. Data shown with a wrong offset is therefore noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
    std::FILE* tmp = std::tmpfile();
    ASSERT_NE(tmp, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), tmp);
    std::rewind(tmp);
    // The C stream has read ahead into its own buffer: the element stream
    // starts where the C stream says it is.
    for (int i = 0; i < 1000; ++i) std::fgetc(tmp);

    ElementStream f(tmp);
    long next = 1000;
    bool inOrder = true, sameBytes = true;
    // A piece that starts at next extends the covered part, and one that starts later leaves a
    // gap. An earlier offset is allowed, since going back may fetch bytes again. The bounds are
    // tested before std::equal, which would otherwise read past the end of bytes.
    f.ObserveReads([&](long offset, const std::uint8_t* data, std::size_t size) {
        if (offset == next)
            next += long(size);
        else if (offset > next)
            inOrder = false;
        sameBytes = sameBytes && offset >= 0 && std::size_t(offset) + size <= bytes.size() &&
                    std::equal(data, data + size, bytes.begin() + offset);
    });
    EXPECT_EQ(f.Tell(), 1000);
    std::vector<std::uint8_t> read(bytes.size() - 1000);
    ASSERT_EQ(f.Read(read.data(), read.size()), read.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 1000));
    EXPECT_EQ(next, long(bytes.size())); // every byte shown once, in order
    // Back to the start, and past the end.
    ASSERT_TRUE(f.Seek(5));
    std::uint8_t some[10];
    ASSERT_EQ(f.Read(some, 10), 10u);
    EXPECT_TRUE(std::equal(some, some + 10, bytes.begin() + 5));
    // A failed seek must not leave the old position usable: the read after it has to give nothing.
    EXPECT_FALSE(f.Seek(long(bytes.size()) + 1));
    EXPECT_EQ(f.Read(some, 10), 0u);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(sameBytes);
    // The C stream's own position is not moved.
    EXPECT_EQ(std::ftell(tmp), 1000);
    std::fclose(tmp);
}
