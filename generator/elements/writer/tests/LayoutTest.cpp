// The bytes dgnwrite lays out, checked against the offsets and rules a
// design-file reader applies (header fields, type data, linkages, fill).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "TestFile.h"

namespace dgnwrite {
namespace {

using test::Build;
using test::Element;
using test::ElementOffsets;
using test::Word;

// Both prefixes give 1000 UORs per master unit (10 × 100 and 1000 × 1), and both end in a newline
// so that a test can append its own statements directly.
const std::string k2D = "design 2d\nunits uor-per-sub=10 sub-per-master=100 master=m sub=dm\n";
const std::string k3D = "design 3d\nunits uor-per-sub=1000 sub-per-master=1\n";

// Reads through a raw pointer, so the four bytes from at must lie inside the element. Word differs
// in this, as it uses at() and throws past the end.
std::int32_t Int(const Bytes& e, std::size_t at)
{
    return ReadInt32(e.data() + at);
}
// Index 0 to 2 is the low x, y, z and 3 to 5 the high x, y, z, in bytes 4 to 27. A 2D element
// keeps the z slots, so its high x is still index 3.
std::int32_t RangeAt(const Bytes& e, int i)
{
    return ReadRangeValue(e.data() + 4 + 4 * i);
}
double Real(const Bytes& e, std::size_t at)
{
    return ReadVaxDouble(e.data() + at);
}

// A linkage as the reader classifies it.
struct Link {
    // The letter stays U when no rule in ReadLinkage matches. Since the defaulted comparison
    // covers each field, the ones a kind does not fill must stay zero for a match.
    char kind = 'U';
    long entity = 0, mslink = 0, number = 0;
    int first = 0, second = 0, flag = 0, user = 0;

    bool operator==(const Link&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Link. It makes a failed comparison print the fields instead of raw bytes.
void PrintTo(const Link& l, std::ostream* out)
{
    *out << l.kind << " entity " << l.entity << " mslink " << l.mslink << " number " << l.number << " first "
         << l.first << " second " << l.second << " flag " << l.flag << " user " << l.user;
}

// Words to follow counts from byte 4 and the attribute index from byte 32, which is 14 words
// later. Hence wtf - index - 14 words are left for linkages.
std::vector<unsigned> LinkageWords(const Bytes& e)
{
    const unsigned wtf = Word(e, 2), attributeIndex = Word(e, 30);
    std::vector<unsigned> w;
    // Fewer than four words left counts as no linkage, and the early return also keeps the
    // unsigned subtraction below from wrapping. A plain 2D line has wtf 24 and index 10, and 24 <
    // 28 gives an empty list.
    if (wtf < attributeIndex + 14 + 4) return w;
    for (unsigned i = 0; i < wtf - attributeIndex - 14; ++i)
        w.push_back(Word(e, 32 + 2 * attributeIndex + 2 * i));
    return w;
}

// Steps from linkage to linkage by their lengths until it reaches the nth, then classifies it.
// Each length is at least one word, so the walk ends even on odd data.
std::optional<Link> ReadLinkage(const Bytes& e, int n)
{
    const auto w = LinkageWords(e);
    std::size_t at = 0;
    for (int i = 0; at < w.size(); ++i) {
        const bool userData = (w[at] >> 8) & 0x10;
        // For user data the low byte counts the words after the first: 0x1001 is two words long.
        // Other linkages are a fixed four words.
        const std::size_t length = userData ? (w[at] & 0xFF) + 1 : 4;
        if (i == n) {
            Link l;
            // Words past the end read as zero, so a short linkage can be tested against the longer
            // patterns below without an index error.
            auto word = [&](std::size_t k) { return at + k < w.size() ? w[at + k] : 0u; };
            if (!userData && word(1) != 0) {
                // The high part of mslink is only the low byte of word 3. For 70000 the words are
                // 4464 and 1, and 4464 + 1 * 65536 gives it back.
                l = {'D', static_cast<long>(word(1)), static_cast<long>(word(2) + (word(3) & 0xFF) * 65536)};
                l.flag = word(0) >> 15;
            } else if (word(1) >= 32 && word(1) <= 40) {
                l.kind = 'F';
                l.number = static_cast<long>(word(2) | (word(3) << 16));
                l.first = static_cast<int>(word(4));
                l.second = static_cast<int>(word(5));
            } else if (word(2) == 0x0F81) {
                // In this form the entity moves to word 3 and mslink takes two full words:
                // 123456789 is 0x075BCD15, stored as 0xCD15 and then 0x075B. Word 1 is kept in
                // user so that a test can check it as well.
                l = {'D', static_cast<long>(word(3)), static_cast<long>(word(4) | (word(5) << 16))};
                l.flag = word(0) >> 15;
                l.user = static_cast<int>(word(1));
            }
            return l;
        }
        at += length;
    }
    // An index past the last linkage gives no value, which keeps it apart from a linkage that is
    // there but unclassified (U).
    return std::nullopt;
}

// The fill-linkage scan: -1 when the element has no fill linkage.
long FillColor(const Bytes& e)
{
    // An attribute index of zero ends the search before any linkage is read, whatever data follows
    // the header.
    if (Word(e, 30) == 0) return -1;
    const std::size_t start = 32 + 2 * Word(e, 30);
    std::size_t at = start;
    while (at + 4 <= e.size()) {
        const unsigned w0 = Word(e, at), w1 = Word(e, at + 2);
        // Two zero words are skipped as an empty four-word linkage, so padding does not stop the
        // scan.
        if (w0 == 0 && w1 == 0) {
            at += 8;
            continue;
        }
        if (w0 & 0x1000) {
            // The colour is a 32-bit value in words 4 and 5 of the linkage, low word first.
            if (w1 == 0x0041) return static_cast<long>(Word(e, at + 8) | (Word(e, at + 10) << 16));
            // Same length rule as in ReadLinkage, here in bytes: the low byte times two, plus two
            // for the first word itself.
            at += (w0 & 0xFF) * 2 + 2;
        } else {
            at += 8;
        }
    }
    return -1;
}

// Element 0 is the control block, with fixed offsets for units, dimension and origin. The 2D and
// 3D files are both built because the dimension shows in byte 0 as well as in bit 0x40 of byte
// 1214.
TEST(Layout, ControlBlockCarriesUnitsAndDimension)
{
    const Bytes file = Build(k2D + "origin 5 6\n");
    const Bytes tcb = Element(file, 0);
    ASSERT_EQ(tcb.size(), 1536u);
    EXPECT_EQ(tcb[0], 0x08);
    EXPECT_EQ(tcb[1], 9);
    // The count leaves out the first four bytes: (1536 - 4) / 2 = 766.
    EXPECT_EQ(Word(tcb, 2), 766u);
    EXPECT_EQ(Int(tcb, 1112), 100); // subunits per master unit
    EXPECT_EQ(Int(tcb, 1116), 10);  // UORs per subunit
    // Each unit name has two bytes, so the one-letter m is filled up with a zero.
    EXPECT_EQ(Bytes(tcb.begin() + 1120, tcb.begin() + 1124), (Bytes{'m', 0, 'd', 'm'}));
    EXPECT_EQ(tcb[1214] & 0x40, 0);
    EXPECT_DOUBLE_EQ(Real(tcb, 1240), 5.0);
    EXPECT_DOUBLE_EQ(Real(tcb, 1248), 6.0);
    // The file closes with one 0xFFFF word, the value at which ElementOffsets stops.
    EXPECT_EQ(Word(file, file.size() - 2), 0xFFFFu);

    const Bytes tcb3 = Element(Build(k3D), 0);
    EXPECT_GE(tcb3[0], 0xC0);
    EXPECT_NE(tcb3[1214] & 0x40, 0);
}

// Checks each header field against its own distinct value, so that two swapped fields would show.
// The size is 36 header bytes plus two points of 8 bytes.
TEST(Layout, LineHeaderAndPoints2D)
{
    const Bytes e = Element(
        Build(k2D + "line level=12 color=3 weight=5 style=2 ggroup=7 class=1 1000,2000 3000,2000\n"), 1);
    ASSERT_EQ(e.size(), 52u);
    EXPECT_EQ(e[0], 12);
    EXPECT_EQ(e[1], 3);
    EXPECT_EQ(Word(e, 2), 24u);
    EXPECT_EQ(RangeAt(e, 0), 1000);
    EXPECT_EQ(RangeAt(e, 1), 2000);
    // A 2D file writes zero for the unused low z.
    EXPECT_EQ(RangeAt(e, 2), 0);
    EXPECT_EQ(RangeAt(e, 3), 3000);
    EXPECT_EQ(RangeAt(e, 4), 2000);
    EXPECT_EQ(Word(e, 28), 7u);
    EXPECT_EQ(Word(e, 30), 10u); // attribute index: words from byte 32 to the end
    EXPECT_EQ(Word(e, 32), 1u);
    // Style sits in the low three bits and weight above it: 2 | (5 << 3) is 42.
    EXPECT_EQ(e[34], 2 | (5 << 3));
    EXPECT_EQ(e[35], 3);
    EXPECT_EQ(Int(e, 36), 1000);
    EXPECT_EQ(Int(e, 40), 2000);
    EXPECT_EQ(Int(e, 44), 3000);
    EXPECT_EQ(Int(e, 48), 2000);
    EXPECT_TRUE(LinkageWords(e).empty());
}

// With 1000 UORs per master unit, 3.5 becomes 3500 and -2 becomes -2000. The low y of the range is
// checked too, since it must come from the scaled points and from the second one here.
TEST(Layout, MasterUnitCoordinatesAreScaled)
{
    const Bytes e = Element(Build(k2D + "coordinates master\nline 1,2 3.5,-2\n"), 1);
    EXPECT_EQ(Int(e, 36), 1000);
    EXPECT_EQ(Int(e, 40), 2000);
    EXPECT_EQ(Int(e, 44), 3500);
    EXPECT_EQ(Int(e, 48), -2000);
    EXPECT_EQ(RangeAt(e, 1), -2000);
}

// These types share one layout: a point count at byte 36, then the points from byte 38. A 3D point
// takes 12 bytes, so the third starts at 62 and its z is at 70.
TEST(Layout, MultiPointElements)
{
    struct Case {
        const char* keyword;
        int type;
    };
    for (const Case& c : {Case{"linestring", 4}, Case{"shape", 6}, Case{"curve", 11}}) {
        const Bytes e = Element(Build(k3D + c.keyword + " 1,2,3 4,5,6 -7,8,9\n"), 1);
        EXPECT_EQ(e[1], c.type) << c.keyword;
        EXPECT_EQ(Word(e, 36), 3u);
        EXPECT_EQ(Int(e, 38), 1);
        EXPECT_EQ(Int(e, 46), 3);
        EXPECT_EQ(Int(e, 62), -7);
        EXPECT_EQ(Int(e, 70), 9);
        // The lowest x comes from the last point, so a range taken from the first point alone
        // would fail.
        EXPECT_EQ(RangeAt(e, 0), -7);
        EXPECT_EQ(RangeAt(e, 5), 9);
    }
    // One point is enough for a line string of type 13, whereas a line must have two.
    const Bytes t13 = Element(Build(k2D + "linestring type=13 5,5\n"), 1);
    EXPECT_EQ(t13[1], 13);
    EXPECT_EQ(Word(t13, 36), 1u);
}

// The three flags live in different places: deleted is the top bit of the type byte, complex the
// top bit of the level byte, and hole the top bit of the properties word.
TEST(Layout, FlagsDeletedHoleComplex)
{
    const Bytes file = Build(k2D + "shape deleted hole complex 0,0 10,0 10,10 0,0\n");
    const Bytes e = Element(file, 1);
    EXPECT_EQ(e[1], 6 | 0x80);
    EXPECT_EQ(e[0] & 0x80, 0x80);
    EXPECT_EQ(Word(e, 32) & 0x8000, 0x8000u);
    // The type byte is the high half of word 0, so its deleted bit is the sign bit when the word
    // is read as a signed 16-bit number.
    EXPECT_LT(static_cast<std::int16_t>(Word(e, 0)), 0); // the reader's deleted test
}

// The 2D form has one angle at byte 52 and a two-part centre. The 3D form has a four-part
// quaternion there and a three-part centre, 16 + 4 bytes more than the 2D angle and centre.
TEST(Layout, Ellipse2DAnd3D)
{
    const Bytes e2 = Element(Build(k2D + "ellipse center=100,200 axes=50,25 rotation=30\n"), 1);
    EXPECT_EQ(e2.size(), 72u);
    EXPECT_DOUBLE_EQ(Real(e2, 36), 50);
    EXPECT_DOUBLE_EQ(Real(e2, 44), 25);
    // Angles are stored in units of 1/360000 degree, so 30 degrees is 10800000.
    EXPECT_EQ(Int(e2, 52), 30 * 360000);
    EXPECT_DOUBLE_EQ(Real(e2, 56), 100);
    EXPECT_DOUBLE_EQ(Real(e2, 64), 200);
    // The range is the centre plus and minus the longer axis, whatever the rotation: 100 - 50 = 50
    // and 200 + 50 = 250. It may be larger than the turned ellipse, but it does contain it.
    EXPECT_EQ(RangeAt(e2, 0), 50);
    EXPECT_EQ(RangeAt(e2, 4), 250);

    const Bytes e3 = Element(Build(k3D + "ellipse center=1,2,3 axes=4\n"), 1);
    EXPECT_EQ(e3.size(), 92u);
    EXPECT_EQ(Int(e3, 52), 2147483647); // identity quaternion
    EXPECT_EQ(Int(e3, 56), 0);
    EXPECT_EQ(Int(e3, 64), 0);
    // One value in axes= serves for both axes.
    EXPECT_DOUBLE_EQ(Real(e3, 44), 4);
    EXPECT_DOUBLE_EQ(Real(e3, 68), 1);
    EXPECT_DOUBLE_EQ(Real(e3, 84), 3);
}

// A negative sweep keeps its magnitude and sets the top bit: -45 degrees is 45 * 360000 = 16200000
// with 0x80000000 added. Two's complement would give a different bit pattern.
TEST(Layout, ArcSweepIsSignAndMagnitude)
{
    const Bytes e2 = Element(Build(k2D + "arc center=0,0 axes=100,100 start=10 sweep=-45 rotation=5\n"), 1);
    EXPECT_EQ(e2.size(), 80u);
    EXPECT_EQ(Int(e2, 36), 3600000);
    EXPECT_EQ(static_cast<std::uint32_t>(Int(e2, 40)), 0x80000000u | 16200000u);
    EXPECT_DOUBLE_EQ(Real(e2, 44), 100);
    EXPECT_DOUBLE_EQ(Real(e2, 52), 100);
    EXPECT_EQ(Int(e2, 60), 1800000);
    EXPECT_DOUBLE_EQ(Real(e2, 64), 0);

    const Bytes e3 = Element(Build(k3D + "arc center=7,8,9 axes=1,2 sweep=90 quat=1,2,3,4\n"), 1);
    EXPECT_EQ(e3.size(), 100u);
    EXPECT_EQ(Int(e3, 40), 32400000);
    // Components given with quat= are stored as written, without scaling or normalising.
    EXPECT_EQ(Int(e3, 60), 1);
    EXPECT_EQ(Int(e3, 72), 4);
    EXPECT_DOUBLE_EQ(Real(e3, 76), 7);
    EXPECT_DOUBLE_EQ(Real(e3, 92), 9);
}

// Width and height are stored as multipliers of 1000/6 per UOR, rounded to nearest: 500 gives
// 83333.3, stored as 83333, and 1000 gives 166666.7, stored as 166667.
TEST(Layout, Text2DAnd3D)
{
    const Bytes e2 = Element(
        Build(k2D +
              "text origin=500,600 font=3 just=2 height=1000 width=500 rotation=90 edf=1 \"Main St\"\n"),
        1);
    EXPECT_EQ(e2[36], 3);
    EXPECT_EQ(e2[37], 2);
    EXPECT_EQ(Int(e2, 38), 83333);  // 500 UORs * 1000 / 6
    EXPECT_EQ(Int(e2, 42), 166667); // 1000 UORs * 1000 / 6
    EXPECT_EQ(Int(e2, 46), 90 * 360000);
    EXPECT_EQ(Int(e2, 50), 500);
    EXPECT_EQ(Int(e2, 54), 600);
    EXPECT_EQ(e2[58], 7);
    EXPECT_EQ(e2[59], 1);
    EXPECT_EQ(std::string(e2.begin() + 60, e2.begin() + 67), "Main St");
    // Seven characters from byte 60 end at 67, an odd size, so one byte is added.
    EXPECT_EQ(e2.size(), 68u); // padded to whole words

    const Bytes e3 = Element(Build(k3D + "text origin=1,2,3 height=6 \"A\"\n"), 1);
    EXPECT_EQ(Int(e3, 42), 1000);
    EXPECT_EQ(Int(e3, 46), 2147483647);
    EXPECT_EQ(Int(e3, 62), 1);
    EXPECT_EQ(Int(e3, 70), 3);
    EXPECT_EQ(e3[74], 1);
    // The quaternion adds 12 bytes and the z coordinate 4, which moves the characters from byte 60
    // to 76.
    EXPECT_EQ(e3[76], 'A');
}

// Besides the complex bit on each component, this checks the totals in the header, which depend on
// the sizes of the components that follow it. The last line shows that the bit is off again after
// the block ends.
TEST(Layout, ComplexShapeComponentsCarryTheComplexBit)
{
    const Bytes file = Build(k2D + "cshape level=4 color=2\n"
                                   "  link fill color=9\n"
                                   "  linestring 0,0 100,0 100,100\n"
                                   "  arc center=50,100 axes=50 start=0 sweep=180\n"
                                   "  line 0,100 0,0\n"
                                   "end\n"
                                   "line 5,5 6,6\n");
    const auto offsets = ElementOffsets(file);
    // Control block, header, three components and the line after the block.
    ASSERT_EQ(offsets.size(), 6u);
    const Bytes header = Element(file, 1);
    EXPECT_EQ(header[1], 14);
    EXPECT_EQ(header[0] & 0x80, 0);
    EXPECT_EQ(Word(header, 38), 3u);
    std::size_t componentWords = 0;
    for (int i = 2; i <= 4; ++i) {
        const Bytes c = Element(file, i);
        EXPECT_EQ(c[0] & 0x80, 0x80) << i;
        componentWords += c.size() / 2;
    }
    // The word at byte 36 counts from byte 38 on, so the 19 words up to there are taken off. The
    // header's own linkages stay in the count, followed by all component words.
    EXPECT_EQ(Word(header, 36), header.size() / 2 - 19 + componentWords);
    EXPECT_EQ(Element(file, 5)[0] & 0x80, 0);
    EXPECT_EQ(FillColor(header), 9);
    // This properties bit is set because the header has a linkage.
    EXPECT_EQ(Word(header, 32) & 0x0800, 0x0800u);
    // The header's range covers its components.
    EXPECT_EQ(RangeAt(header, 0), 0);
    // The top comes from the arc and not from a vertex: centre y 100 plus radius 50.
    EXPECT_EQ(RangeAt(header, 4), 150);
}

// File order is control block, cell, ellipse, nested cell, its line, then the chain. So the nested
// header is element 3 and the chain header is element 5.
TEST(Layout, CellWithNestedCellAndComponentCountOverride)
{
    const Bytes file = Build(k2D + "cell name=TREE origin=50,50 level=20\n"
                                   "  ellipse level=21 center=50,50 axes=10\n"
                                   "  cell name=ROOT\n"
                                   "    line level=22 45,40 55,40\n"
                                   "  end\n"
                                   "end\n"
                                   "chain components=5\n"
                                   "  line 0,0 1,1\n"
                                   "end\n");
    const Bytes cell = Element(file, 1);
    ASSERT_EQ(cell.size(), 92u);
    EXPECT_EQ(cell[1], 2);
    // Each word packs three characters with A as 1 and a blank as 0: T, R, E are 20, 18, 5, which
    // gives 32725.
    EXPECT_EQ(Word(cell, 38), 20u * 1600 + 18 * 40 + 5); // "TRE" in radix-50
    EXPECT_EQ(Word(cell, 40), 5u * 1600);                // "E  "
    EXPECT_EQ(Word(cell, 44), 0u);
    // Level n sets bit (n - 1) % 16, and this word covers 17 to 32, so 21 is bit 4. Level 22 comes
    // from inside the nested cell, while the header's own level 20 is not included.
    EXPECT_EQ(Word(cell, 46), (1u << 4) | (1u << 5)); // levels 21 and 22 of the whole cell
    EXPECT_EQ(Int(cell, 84), 50);
    EXPECT_EQ(Int(cell, 88), 50);
    // First entry of the identity transformation: 1.0 is stored as 2147483647 / 10000.
    EXPECT_EQ(Int(cell, 68), 214748);
    const Bytes nested = Element(file, 3);
    EXPECT_EQ(nested[1], 2);
    EXPECT_EQ(nested[0] & 0x80, 0x80);
    EXPECT_EQ(Element(file, 4)[0] & 0x80, 0x80);
    // An explicit components= wins over the real number, which is one here.
    EXPECT_EQ(Word(Element(file, 5), 38), 5u);
}

// One linkage of each form on one element, read back in the order of the description. The walk
// reaches the later ones only if each earlier length is right.
TEST(Layout, DatabaseTalvenAndRawLinkages)
{
    const Bytes e = Element(Build(k2D + "line 0,0 1,1\n"
                                        "link dmrs entity=12 mslink=70000 flag\n"
                                        "link oxa entity=7 mslink=123456789\n"
                                        "link talven id=33 number=1001 first=5 second=6\n"
                                        "link words=0x1001,0x0099\n"),
                            1);
    const std::optional<Link> expected[] = {
        Link{.kind = 'D', .entity = 12, .mslink = 70000, .flag = 1},
        Link{.kind = 'D', .entity = 7, .mslink = 123456789, .user = 0x5E62},
        Link{.kind = 'F', .number = 1001, .first = 5, .second = 6},
        Link{.kind = 'U'},
        std::nullopt,
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadLinkage(e, i), expected[i]) << "linkage " << i;
    EXPECT_EQ(FillColor(e), -1);
    EXPECT_EQ(LinkageWords(e).size(), 4u + 8u + 6u + 2u);
}

// The scan has to step over both length forms, the fixed 8 bytes of the dmrs linkage and the
// counted length of the talven one, before it meets the fill colour.
TEST(Layout, FillLinkageFoundAfterOtherLinkages)
{
    const Bytes e = Element(Build(k2D + "shape 0,0 10,0 10,10 0,0\n"
                                        "link dmrs entity=3 mslink=4\n"
                                        "link talven number=1\n"
                                        "link fill color=200\n"),
                            1);
    EXPECT_EQ(FillColor(e), 200);
}

// The table has 256 slots of three bytes from byte 38. Slot 0 is the background, so color n goes
// to slot n + 1, while entry n names the slot itself: entry 5 starts at 38 + 15.
TEST(Layout, ColorTableIsType5Level1)
{
    const Bytes file =
        Build(k2D + "colortable\n  color 0 10 20 30\n  background 1 2 3\n  entry 5 7 8 9\nend\n");
    const Bytes ct = Element(file, 1);
    EXPECT_EQ(ct[0] & 0x3F, 1);
    EXPECT_EQ(ct[1], 5);
    ASSERT_EQ(ct.size(), 38u + 768u);
    EXPECT_EQ(Bytes(ct.begin() + 38, ct.begin() + 41), (Bytes{1, 2, 3}));    // entry 0: background
    EXPECT_EQ(Bytes(ct.begin() + 41, ct.begin() + 44), (Bytes{10, 20, 30})); // entry 1: colour 0
    // Slots the description leaves out keep their default colours.
    EXPECT_EQ(Bytes(ct.begin() + 44, ct.begin() + 47), (Bytes{0, 0, 255}));  // default entry 2
    EXPECT_EQ(Bytes(ct.begin() + 38 + 15, ct.begin() + 41 + 15), (Bytes{7, 8, 9}));
    EXPECT_EQ(Bytes(ct.begin() + 38 + 3 * 255, ct.end()), (Bytes{30, 52, 0}));
}

// The header carries the number of texts and the node's own settings, and the texts follow as
// components.
TEST(Layout, TextNodeHoldsItsTexts)
{
    const Bytes file = Build(
        k2D + "textnode origin=10,20 font=1 height=60 node=4 maxlen=20 maxused=9 spacing=30 rotation=0\n"
              "  text origin=10,20 height=60 \"First\"\n"
              "  text origin=10,-40 height=60 \"Second\"\n"
              "end\n");
    const Bytes node = Element(file, 1);
    EXPECT_EQ(node[1], 7);
    EXPECT_EQ(node.size(), 70u);
    EXPECT_EQ(Word(node, 38), 2u);
    EXPECT_EQ(Word(node, 40), 4u);
    EXPECT_EQ(node[42], 20);
    EXPECT_EQ(node[43], 9);
    EXPECT_EQ(node[44], 1);
    EXPECT_EQ(Int(node, 46), 30);
    // Height uses the same multiplier as a text element: 60 * 1000 / 6 = 10000.
    EXPECT_EQ(Int(node, 54), 10000);
    EXPECT_EQ(Int(node, 62), 10);
    EXPECT_EQ(Int(node, 66), 20);
    EXPECT_EQ(Element(file, 3)[0] & 0x80, 0x80);
}

// Data words start at byte 36, so three of them end at 42. The attribute index would be (42 - 32)
// / 2 = 5, and the zero shows that the override is kept.
TEST(Layout, GenericElementAndOverrides)
{
    const Bytes e =
        Element(Build(k2D + "element type=33 level=3 range=1,2,3,4 attrindex=0 data=1,2,0xFFFF\n"), 1);
    EXPECT_EQ(e[1], 33);
    EXPECT_EQ(e.size(), 42u);
    EXPECT_EQ(Word(e, 30), 0u);
    EXPECT_EQ(RangeAt(e, 0), 1);
    // The four numbers are low x, low y, high x, high y, so the third lands in index 3, past the
    // unused low z.
    EXPECT_EQ(RangeAt(e, 3), 3);
    EXPECT_EQ(RangeAt(e, 4), 4);
    EXPECT_EQ(Word(e, 40), 0xFFFFu);
}

// Only the control block and one 52-byte line remain, without the two marker bytes.
TEST(Layout, EndMarkerCanBeLeftOut)
{
    const Bytes file = Build(k2D + "end-marker off\nline 0,0 1,1\n");
    EXPECT_EQ(file.size(), 1536u + 52u);
}

// Each record is a header, a name and an ID with a length word before each, a dimension byte, and
// then the element. Names of different length check that the later offsets move with them.
TEST(Layout, MarkerFileRecords)
{
    const Bytes file = Build("markers\n"
                             "marker name=fire id=F-17\n"
                             "  shape level=3 0,0 100,0 100,50 0,0\n"
                             "end\n"
                             "marker name=water dimension=3 endword\n"
                             "  cell\n"
                             "    line 1,2,3 4,5,6\n"
                             "  end\n"
                             "end\n");
    // The top byte is made unsigned before the shift, because shifting a value of 128 or more into
    // bit 31 of an int would overflow.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
                                         (static_cast<std::uint32_t>(file[at + 3]) << 24));
    };
    const std::int32_t length = le32(0);
    EXPECT_EQ(le32(4), 0);
    EXPECT_EQ(le32(16), 100);
    EXPECT_EQ(le32(20), 50);
    EXPECT_EQ(Word(file, 30), 4u);
    EXPECT_EQ(std::string(file.begin() + 32, file.begin() + 36), "fire");
    EXPECT_EQ(Word(file, 36), 4u);
    EXPECT_EQ(std::string(file.begin() + 38, file.begin() + 42), "F-17");
    EXPECT_EQ(file[42], 2);
    EXPECT_EQ(file[43 + 1], 6); // element type
    // The 43 bytes before the element, 38 up to its first point, and four 2D points of 8 bytes
    // make 113.
    EXPECT_EQ(static_cast<std::size_t>(length), 43u + 38u + 4u * 8u);

    // Records follow each other without a gap, so the first length is also the offset of the
    // second.
    const std::size_t second = static_cast<std::size_t>(length);
    EXPECT_EQ(Word(file, second + 30), 5u);
    EXPECT_EQ(file[second + 32 + 5 + 2], 3); // dimension byte after an empty ID
    // The second record asks for endword, and its length includes that closing word, as it reaches
    // exactly to the end of the file.
    EXPECT_EQ(static_cast<std::size_t>(le32(second)), file.size() - second);
    EXPECT_EQ(Word(file, file.size() - 2), 0xFFFFu);
}

} // namespace
} // namespace dgnwrite
