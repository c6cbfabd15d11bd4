// The binary and clear-text encodings of the same calls describe the same
// elements: the binary file, decoded by our decoder (cgmdump), gives the
// element keywords and parameter tokens that the clear-text file holds.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "CgmDecoder.h"
#include "CgmTestSupport.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

using namespace rtgtest;

namespace {

using Element = std::vector<std::string>;

// Splits clear text into elements (at ';' outside strings) and each element
// into its tokens (at blanks and line ends outside strings).
std::vector<Element> elementsOf(const std::string& text)
{
    std::vector<Element> out;
    Element current;
    std::string token;
    // Holds the character that opened the current string, or 0 outside strings, so a ' inside
    // "..." is plain text and closes nothing.
    char quote = 0;
    auto endToken = [&] {
        // Empty tokens are dropped, so a run of blanks, or a line end after a blank, adds nothing
        // to the element.
        if (!token.empty()) current.push_back(token);
        token.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            // The quotes stay in the token, so the string "1" and the number 1 compare as
            // different.
            token += c;
            if (c == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote)
                    token += text[++i];
                else
                    quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            token += c;
        } else if (c == ';') {
            endToken();
            // Pushed even when it has no tokens, so a stray ';' shows up as an extra element in
            // the count that the test compares.
            out.push_back(current);
            current.clear();
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // The cast is needed because isspace is undefined for a negative char, which bytes
            // above 127 can be.
            endToken();
        } else {
            token += c;
        }
    }
    // Text after the last ';' still counts as an element, so unfinished output is compared and not
    // lost.
    endToken();
    if (!current.empty()) out.push_back(current);
    return out;
}

std::string joined(const Element& e)
{
    // Puts one blank between tokens, whatever the layout was, so a line broken in one text and not
    // in the other makes no difference.
    std::string s;
    for (const auto& t : e) s += (s.empty() ? "" : " ") + t;
    return s;
}

// Calls whose parameters are the same in both encodings (the precision
// elements and the aspect-source-flag pseudo types are not).
void sameCalls()
{
    // The name is fixed and not taken from the file being written; b.cgm and t.cgm would otherwise
    // differ in their first element.
    RTG_BeginMF("both.cgm");
    RTG_MFVersion(4);
    RTG_MFDescription("It's \"both\"");
    const int32_t rows[] = {RTG_EL_DRAWINGSET, RTG_EL_LINE, RTG_EL_POLYGON, RTG_EL_APSATTR};
    RTG_MFElementList({4, rows});
    RTG_VdcType(RTG_VDC_INTEGER);
    RTG_MaxColorIndex(255);
    RTG_BeginMFDefaults();
    RTG_VdcExtent(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000));
    RTG_EndMFDefaults();
    const char* fonts[] = {"novagraf/LEROY_NF", "novagraf/JOE_BLOW"};
    RTG_FontList({2, fonts});
    const int32_t lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};
    RTG_ColorExtent(lo, hi);

    RTG_BeginPicture("F2:type:overlay");
    RTG_ScaleMode(RTG_SCALE_METRIC, 0.05);
    RTG_BackColor(directColor(10, 20, 30));
    // The two arrays run in parallel: values[i] is the setting for types[i], and the count of 3
    // covers both.
    const int32_t types[] = {RTG_ASF_LINETYPE, RTG_ASF_FILLCOLR, RTG_ASF_EDGECOLR},
                  values[] = {RTG_ASF_INDIV, RTG_ASF_BUNDLED, RTG_ASF_INDIV};
    RTG_AsfList({3, types, values});
    RTG_BeginPictureBody();
    RTG_TextPrec(RTG_TEXTPREC_STROKE);
    RTG_LineWidth(RtgReal(1.25)); // scaled
    RTG_LineWidthMode(RTG_MODE_ABSOLUTE);
    RTG_EdgeWidthMode(RTG_MODE_ABSOLUTE);
    RTG_MarkerSizeMode(RTG_MODE_ABSOLUTE);
    // This colour index has to come before the switch to direct colour; the colours set after the
    // switch are given as three components.
    RTG_LineColor(RtgColor{0, {4, 0, 0}}); // indexed
    RTG_ColorMode(RTG_COLOR_DIRECT);
    RTG_InteriorStyle(RTG_INTSTYLE_SOLID);
    RTG_EdgeVisible(RTG_ON);
    RTG_EdgeType(1);
    RTG_LineType(2);
    RTG_EdgeWidth(RtgInt(100));
    RTG_LineWidth(RtgInt(3840));
    RTG_FillColor(directColor(1, 2, 3));
    RTG_EdgeColor(directColor(255, 0, 0));
    RTG_LineColor(directColor(0, 255, 0));
    RTG_TextColor(directColor(0, 0, 255));
    RTG_Rectangle(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000));
    std::vector<RtgPoint> points;
    // Gives x from -15000 to 14900 and y from 0 down to -6000, all within 16 bits. At four bytes a
    // point the list takes 1200 parameter bytes, far more than the 30 that a short binary header
    // can state.
    for (int i = 0; i < 300; ++i) points.push_back(RtgIntPoint(i * 100 - 15000, (i % 7) * -1000));
    RTG_Polygon({static_cast<int32_t>(points.size()), points.data()});
    RTG_Line({static_cast<int32_t>(points.size()), points.data()});
    RTG_Ellipse(RtgIntPoint(0, 0), RtgIntPoint(700, 700), RtgIntPoint(-300, 300));
    RTG_CharHeight(RtgInt(250));
    RtgTextAlignment align;
    align.horizontal = RTG_HALIGN_LEFT;
    align.vertical = RTG_VALIGN_BOTTOM;
    RTG_TextAlign(align);
    RTG_TextPath(RTG_PATH_RIGHT);
    RTG_CharOrient(RtgIntPoint(-50, 86), RtgIntPoint(86, 50));
    RtgText text;
    text.origin = RtgIntPoint(100, -200);
    text.text = "O'Neill \"quoted\" 'twice'";
    RTG_Text(text);
    RTG_CharExpansion(0.8);
    RTG_CharSpace(0.0);
    RtgRestrictedText brand;
    brand.width = RtgInt(21333);
    brand.height = RtgInt(2133);
    brand.origin = RtgIntPoint(-31360, -31360);
    brand.text = "Branding";
    RTG_RestrictedText(brand);

    // The Link structure is opened before the Hotspot has its body, so it is nested in the
    // Hotspot's head. The first end below closes Link, and the body begun after it is the
    // Hotspot's.
    RTG_BeginStructure({"H0", "Hotspot", RTG_INHERIT_STLIST});
    int32_t one = 1;
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    RTG_StructureAttribute(active);
    RTG_BeginStructure({"H0", "Link", RTG_INHERIT_STLIST});
    // Makes 333 characters, too many for a one-byte string count. The variable must stay alive
    // until the attribute is written, since url only points into it.
    const std::string longUrl = "openurl \"http://example.org/map?" + std::string(300, 'q') + "\"";
    const char* url[] = {longUrl.c_str()};
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, url}};
    RTG_StructureAttribute(actions);
    RTG_BeginStructureBody();
    RTG_EndStructure();
    RTG_BeginStructureBody();
    const int32_t ints[] = {-3, 200, 70000};
    const int32_t colour[] = {9, 8, 7};
    const double reals[] = {0.5, -2.25};
    // A nested record: the outer entry's data are these two entries. The first takes -3, which
    // fits 8 signed bits; the second starts at ints + 2 and takes 70000, which needs more than 16.
    RtgDataRecordEntry inner[] = {{RTG_SDR_IF8, 1, 0, ints}, {RTG_SDR_UI32, 1, 0, ints + 2}};
    RtgAttribute mixed{"Mixed", {RTG_SDR_SDR, 2, 0, inner}};
    RTG_StructureAttribute(mixed);
    RtgAttribute reals2{"Reals", {RTG_SDR_R, 2, 0, reals}};
    RTG_StructureAttribute(reals2);
    RtgAttribute cd{"Colour", {RTG_SDR_CD, 1, 0, colour}};
    RTG_StructureAttribute(cd);
    RtgAttribute e{"Enum", {RTG_SDR_E, 2, 0, ints}};
    RTG_StructureAttribute(e);
    // Uses just the first two of the 300 points, so the same element also appears with a short
    // parameter list.
    RTG_Line({2, points.data()});
    RTG_EndStructure();
    RTG_EndPicture();

    // Real VDC at the default fixed-point format.
    RTG_BeginPicture("real");
    // The type is changed before the body, and the coordinates that follow are real. Values such
    // as -1.25 and 0.5 are exact binary fractions, so going through fixed point does not round
    // them.
    RTG_VdcType(RTG_VDC_REAL);
    RTG_BeginPictureBody();
    RTG_Rectangle(RtgRealPoint(-1.25, 2.5), RtgRealPoint(3, -0.75));
    RTG_CharHeight(RtgReal(0.5));
    RTG_EndPicture();
    RTG_EndMF();
}

std::string runCgmdump(const std::string& input)
{
    const testsupport::ProgramResult dump =
        testsupport::runProgram({testsupport::buildPath("cgm/tools/cgmdump"), input});
    // A failed run returns its error output in place of the text. That cannot equal the decoded
    // metafile, so the comparison fails and shows the reason.
    return dump.exitStatus == 0 ? dump.standardOutput : "cgmdump failed: " + dump.standardError;
}

} // namespace

TEST(Decode, BinaryAndClearTextOfTheSameCallsAreTheSameElements)
{
    testsupport::TempDir dir{"cgm"};
    const std::string binary = writeMetafile(dir / "b.cgm", RTG_ENCODING_BINARY, sameCalls);
    const std::string text = writeMetafile(dir / "t.cgm", RTG_ENCODING_CLEARTEXT, sameCalls);
    ASSERT_FALSE(binary.empty());

    std::string decoded, error;
    ASSERT_TRUE(rtgdecode::decodeToClearText(binary, decoded, error)) << error;
    const std::vector<Element> fromBinary = elementsOf(decoded), fromText = elementsOf(text);
    // Must stop the test when the counts differ, because the loop reads both lists with one index.
    ASSERT_EQ(fromBinary.size(), fromText.size());
    for (size_t i = 0; i < fromText.size(); ++i)
        EXPECT_EQ(joined(fromBinary[i]), joined(fromText[i])) << "element " << i;

    // The command prints the same.
    EXPECT_EQ(runCgmdump(dir / "b.cgm"), decoded);
}

TEST(Decode, DecoderReportsTruncatedFiles)
{
    testsupport::TempDir dir{"cgm"};
    const std::string binary = writeMetafile(dir / "b.cgm", RTG_ENCODING_BINARY, sameCalls);
    std::string decoded, error;
    // Half of the file is enough to make decoding fail; the caller must get both the false result
    // and a message.
    EXPECT_FALSE(rtgdecode::decodeToClearText(binary.substr(0, binary.size() / 2), decoded, error));
    EXPECT_FALSE(error.empty());
}
