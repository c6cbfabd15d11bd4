// The reader on pictures our own writer makes: both encodings give the same
// elements, long elements come back whole from their partitions, and damaged
// files end with an error that says what and where, never with a crash.
#include <gtest/gtest.h>

#include "SampleMetafile.h"
#include "cgm/Rtg.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "viewer/Reader.h"

namespace {

using viewer::Element;

// `ended` is true just when the reader stopped without an error; elements read before an error are
// kept.
struct ReadResult {
    std::vector<Element> elements;
    std::string error;
    bool ended = false;
    viewer::Encoding encoding = viewer::Encoding::Binary;
};

ReadResult readAll(const std::string& bytes)
{
    const viewer::Input input = viewer::Input::memory(bytes);
    std::string error;
    auto stream = input.open(error);
    viewer::Reader reader(*stream);
    ReadResult result;
    // One element is reused for every call of next(), and the list takes a copy of it each time.
    Element e;
    while (reader.next(e)) result.elements.push_back(e);
    // next() gives false both at the proper end and at damage, so the error text decides which it
    // was.
    result.error = reader.error();
    result.ended = result.error.empty();
    result.encoding = reader.encoding();
    return result;
}

// The elements that draw or set attributes, which both encodings must give
// alike (the descriptor's precisions are spelled differently by design).
std::vector<Element> drawing(const std::vector<Element>& all)
{
    // Class 1 is the metafile descriptor. What stays keeps its order, so the results of two
    // encodings can be compared index by index.
    std::vector<Element> kept;
    for (const Element& e : all)
        if (e.known && e.elementClass != 1 && e.code != viewer::el::kBegMf &&
            e.code != viewer::el::kVdcIntegerPrec && e.code != viewer::el::kVdcRealPrec)
            kept.push_back(e);
    return kept;
}

// The ASSERTs leave this function and not the test, so the caller goes on with the next pair. Each
// size is asserted before its loop, which keeps the index inside both lists.
void expectSame(const Element& a, const Element& b)
{
    ASSERT_EQ(a.code, b.code);
    EXPECT_EQ(a.inDefaults, b.inDefaults) << a.code;
    EXPECT_EQ(a.scaledWidth, b.scaledWidth) << a.code;
    ASSERT_EQ(a.points.size(), b.points.size()) << a.code;
    // Points must agree exactly, while the plain numbers below may differ by 1e-4, which leaves
    // room for rounding in their decimal form.
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].x, b.points[i].x) << a.code;
        EXPECT_EQ(a.points[i].y, b.points[i].y) << a.code;
    }
    ASSERT_EQ(a.numbers.size(), b.numbers.size()) << a.code;
    for (std::size_t i = 0; i < a.numbers.size(); ++i)
        EXPECT_NEAR(a.numbers[i], b.numbers[i], 1e-4) << a.code;
    EXPECT_EQ(a.strings, b.strings);
    ASSERT_EQ(a.colours.size(), b.colours.size());
    for (std::size_t i = 0; i < a.colours.size(); ++i) {
        EXPECT_EQ(a.colours[i].indexed, b.colours[i].indexed);
        EXPECT_EQ(a.colours[i].index, b.colours[i].index);
        EXPECT_DOUBLE_EQ(a.colours[i].r, b.colours[i].r);
        EXPECT_DOUBLE_EQ(a.colours[i].g, b.colours[i].g);
        EXPECT_DOUBLE_EQ(a.colours[i].b, b.colours[i].b);
    }
    ASSERT_EQ(a.record.size(), b.record.size());
    for (std::size_t i = 0; i < a.record.size(); ++i) {
        EXPECT_EQ(a.record[i].type, b.record[i].type);
        EXPECT_EQ(a.record[i].numbers, b.record[i].numbers);
        EXPECT_EQ(a.record[i].strings, b.record[i].strings);
    }
}

TEST(Reader, BothEncodingsOfOnePictureGiveTheSameElements)
{
    testsupport::TempDir dir("viewer");
    ASSERT_EQ(rtgtest::writeSampleMetafile(dir / "b.cgm", RTG_ENCODING_BINARY), 0);
    ASSERT_EQ(rtgtest::writeSampleMetafile(dir / "t.cgm", RTG_ENCODING_CLEARTEXT), 0);
    const ReadResult binary = readAll(testsupport::readFile(dir / "b.cgm"));
    const ReadResult text = readAll(testsupport::readFile(dir / "t.cgm"));
    ASSERT_TRUE(binary.ended) << binary.error;
    ASSERT_TRUE(text.ended) << text.error;
    EXPECT_EQ(binary.encoding, viewer::Encoding::Binary);
    EXPECT_EQ(text.encoding, viewer::Encoding::ClearText);
    const std::vector<Element> a = drawing(binary.elements), b = drawing(text.elements);
    ASSERT_EQ(a.size(), b.size());
    // Guards against a filter or a reader that drops nearly everything, which would leave two
    // short lists that agree.
    ASSERT_GT(a.size(), 30u);
    for (std::size_t i = 0; i < a.size(); ++i) expectSame(a[i], b[i]);

    // The defaults come flagged, in either encoding.
    int defaults = 0;
    // Counts over the unfiltered list, since drawing() removes VDC INTEGER PRECISION. For the text
    // picture, expectSame compares the flag on the elements that are kept.
    for (const Element& e : binary.elements) defaults += e.inDefaults;
    EXPECT_EQ(defaults, 2) << "VDC INTEGER PRECISION and VDC EXTENT";
    // One attribute whose first record entry holds a string is enough; the equality of its text
    // was checked pair by pair above.
    bool sawUrl = false;
    for (const Element& e : a)
        if (e.code == viewer::el::kApsAttr && !e.record.empty() && !e.record[0].strings.empty())
            sawUrl = true;
    EXPECT_TRUE(sawUrl) << "a structure attribute with a string value";
}

// A picture of one long polygon (more than one partition in binary) in an
// encoding; gives its bytes.
std::string longPolygon(int encoding, const testsupport::TempDir& dir, int points)
{
    const std::string path = dir / "long.cgm";
    // The library keeps an active file as shared state: it is initialized first, and the handle is
    // made active before the elements that write to it.
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmFile(path.c_str(), encoding);
    RTG_SetActiveHandle(h);
    RTG_BeginMF("long");
    RTG_BeginPicture("p");
    RTG_BeginPictureBody();
    std::vector<RtgPoint> list;
    // Both coordinates stay within -15000..14999, which fits 16 bits. Point 5000 is (-10000, 35000
    // % 30000 - 15000) = (-10000, -10000).
    for (int i = 0; i < points; ++i) list.push_back(RtgIntPoint(i % 30000 - 15000, (i * 7) % 30000 - 15000));
    RTG_Polygon(RtgPointList{static_cast<int32_t>(list.size()), list.data()});
    RTG_EndPicture();
    RTG_EndMF();
    // Closed before the file is read back, so that the bytes returned are the whole picture.
    RTG_CloseCgmFile(h);
    RTG_Terminate();
    return testsupport::readFile(path);
}

TEST(Reader, LongElementsComeBackWholeFromTheirPartitions)
{
    testsupport::TempDir dir("viewer");
    for (int encoding : {RTG_ENCODING_BINARY, RTG_ENCODING_CLEARTEXT}) {
        // A partition holds at most 32767 bytes, so two would end at 65534 and the third is
        // needed.
        const ReadResult r = readAll(longPolygon(encoding, dir, 20001)); // 80004 bytes: three partitions
        ASSERT_TRUE(r.ended) << r.error;
        bool found = false;
        for (const Element& e : r.elements) {
            if (e.code != viewer::el::kPolygon) continue;
            found = true;
            // Has to stop here on a wrong count, because the next lines index the last point.
            ASSERT_EQ(e.points.size(), 20001u);
            // The last point comes out of the last partition: 20000 - 15000 = 5000, and for y
            // 140000 % 30000 - 15000 = 5000.
            EXPECT_EQ(e.points[20000].x, 20000 % 30000 - 15000);
            EXPECT_EQ(e.points[20000].y, (20000 * 7) % 30000 - 15000);
        }
        // Without this, a picture whose polygon was lost would pass, as the checks in the loop
        // would not run.
        EXPECT_TRUE(found);
    }
}

TEST(Reader, DamagedPicturesEndWithAnErrorThatSaysWhatAndWhere)
{
    testsupport::TempDir dir("viewer");
    ASSERT_EQ(rtgtest::writeSampleMetafile(dir / "b.cgm", RTG_ENCODING_BINARY), 0);
    ASSERT_EQ(rtgtest::writeSampleMetafile(dir / "t.cgm", RTG_ENCODING_CLEARTEXT), 0);
    const std::string binary = testsupport::readFile(dir / "b.cgm");
    const std::string text = testsupport::readFile(dir / "t.cgm");
    // The text up to its last ENDMF, so whatever a case appends stands where the end of the
    // metafile was expected.
    const std::string end = text.substr(0, text.rfind("ENDMF"));
    // END METAFILE takes two bytes in binary, so the case that drops two bytes removes just that
    // element. The four-byte case gives its length because its literal starts with a zero byte,
    // where a plain C string would end.
    struct Case {
        std::string bytes, message;
    } cases[] = {
        {"", "not a CGM picture"},
        {"GIF89a", "not a CGM picture"},
        {binary.substr(0, binary.size() - 2), "ends without END METAFILE"},
        {binary.substr(0, 40), "the data end inside it"},
        {std::string("\x00\x3F\x7F\xFF", 4), "the data end inside it"},
        {end, "ends without ENDMF"},
        {end + "LINE 1 2 3 4", "ends inside element LINE"},
        {end + "TEXT 1 2 FINAL \"open;", "runs to the end"},
        {end + "LINE 1 2 three 4;", "damaged element LINE at line"},
        {end + "% a comment", "comment runs to the end"},
    };
    for (const Case& c : cases) {
        const ReadResult r = readAll(c.bytes);
        EXPECT_FALSE(r.ended);
        // Looks for part of the message, so the position named in it can change with the sample
        // without breaking the case.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
    // Cut anywhere, the binary picture never reads as whole.
    for (std::size_t cut = 0; cut + 1 < binary.size(); cut += 3) {
        const ReadResult r = readAll(binary.substr(0, cut));
        EXPECT_FALSE(r.ended) << cut;
        EXPECT_FALSE(r.error.empty()) << cut;
    }
}

} // namespace
