// Paint overrides, symbol sides, completion from the element, and the
// element summary.

#include <gtest/gtest.h>

#include "mdf/Symbology.h"

namespace mdf {
namespace {

// Sets the kind alone; the tests add just the fields that their case is about.
ElementIdentity Identity(std::uint8_t kind)
{
    ElementIdentity identity;
    identity.kind = kind;
    return identity;
}

// The table is searched from the front. Two records have the keys 12 and 7, and the first one's
// color 30 is used, not the 1 of the second, so the order of the lines in a paint file matters.
TEST(Symbology, FirstFittingPaintSpecificationWins)
{
    PaintSpecTable table;
    ReadPlainPaintSpecLine(table, "12,7,30,2,5,40");
    ReadPlainPaintSpecLine(table, "12,7,1");
    ReadTalvenPaintSpecLine(table, "1,2,3");
    PaintSpec byFeature; // kind 'M' with keys -1, 1234, -1
    byFeature.key1 = -1;
    byFeature.key2 = 1234;
    byFeature.key3 = -1;
    byFeature.color = 9;
    table.push_back(byFeature);

    ElementIdentity oxa = Identity(kIdentityOxa);
    oxa.attributeEntity = 12;
    oxa.attributeMslink = 7;
    // Paint numbers come back as text, the form display attributes use. The character size is
    // "0.0" and the font empty, since a paint specification has neither.
    auto override = FindPaintOverride(table, oxa);
    ASSERT_TRUE(override);
    EXPECT_EQ(override->color, "30");
    EXPECT_EQ(override->style, "2");
    EXPECT_EQ(override->weight, "5");
    EXPECT_EQ(override->fillColor, "40");
    EXPECT_EQ(override->charSize, "0.0");
    EXPECT_EQ(override->font, "");

    // The attribute pair stays unset, so the two 12,7 records are passed over and the record with
    // the feature number in key2 supplies color 9.
    ElementIdentity feature = Identity(kIdentityOxa);
    feature.featureMslink = 1234;
    ASSERT_TRUE(FindPaintOverride(table, feature));
    EXPECT_EQ(FindPaintOverride(table, feature)->color, "9");

    // The Talven keys are sid, gid and linkage number in that order, and all three must agree:
    // with linkage number 4 nothing fits. Paint fields of -1 become empty strings, which is not
    // the same result as finding no override.
    ElementIdentity talven = Identity(kIdentityTalven);
    talven.sid = 1;
    talven.gid = 2;
    talven.linkageNumber = 3;
    override = FindPaintOverride(table, talven);
    ASSERT_TRUE(override); // fits, and changes nothing
    EXPECT_EQ(override->color, "");
    EXPECT_EQ(override->fillColor, "");
    talven.linkageNumber = 4;
    EXPECT_FALSE(FindPaintOverride(table, talven));

    // Elements of these two kinds get no override from a table that holds both forms.
    EXPECT_FALSE(FindPaintOverride(table, Identity(kIdentityGeneric)));
    EXPECT_FALSE(FindPaintOverride(table, Identity(kIdentitySessionMarker)));
}

// A side is a symbol only if character, font map, font and size are all present, and an empty font
// map counts as missing. When one is absent the character is cleared, so later steps do not take
// the side for a symbol.
TEST(Symbology, SymbolSides)
{
    struct Case {
        std::string fontChar;
        std::optional<std::string> fontMap;
        std::string font, charSize;
        bool symbol;
        std::string fontCharAfter;
    };
    const Case cases[] = {
        {"", "/f.map", "Arial", "2", false, ""}, {"A", std::nullopt, "Arial", "2", false, ""},
        {"A", "/f.map", "", "2", false, ""},     {"A", "/f.map", "Arial", "", false, ""},
        {"A", "", "Arial", "2", false, ""},      {"A", "/f.map", "Arial", "2.5%", true, "A"},
    };
    for (const Case& c : cases) {
        DisplayAttributes side;
        side.fontChar = c.fontChar;
        side.fontMap = c.fontMap;
        side.font = c.font;
        side.charSize = c.charSize;
        side.color = "3";
        // The override is applied only to a side that proves to be a symbol; otherwise the side
        // keeps its own color 3.
        DisplayAttributes override;
        override.color = "30";
        EXPECT_EQ(SplitSymbolSide(side, &override), c.symbol) << c.fontChar << c.font << c.charSize;
        EXPECT_EQ(side.fontChar, c.fontCharAfter);
        EXPECT_EQ(side.color, c.symbol ? "30" : "3");
    }
}

// Values already set are kept and gaps are filled from the element: color 3 stays, while weight 2
// and style 1 come from the line. With the first setting empty, the color map falls back to the
// design file.
TEST(Symbology, CompleteFromElement)
{
    const CompletionSettings settings{"", "/dgn/first.dgn", 1000};
    ElementFacts line;
    line.color = 5;
    line.weight = 2;
    line.style = 1;

    DisplayAttributes colorOnly;
    colorOnly.color = "3";
    CompleteFromElement(settings, line, colorOnly, false, 0);
    EXPECT_EQ(colorOnly.color, "3");
    EXPECT_EQ(colorOnly.weight, "2");
    EXPECT_EQ(colorOnly.style, "1");
    EXPECT_EQ(colorOnly.colorMap, "/dgn/first.dgn");
    EXPECT_EQ(colorOnly.fillColor, "");

    // With a color map in the settings, the design file is not used for it. The last argument ends
    // up as the overlay number of a record that had none.
    DisplayAttributes marker;
    CompleteFromElement({"/colors.dgn", "/dgn/first.dgn", 1000}, line, marker, false,
                        kSessionMarkerOverlayFloor);
    EXPECT_EQ(marker.color, "5");
    EXPECT_EQ(marker.colorMap, "/colors.dgn");
    EXPECT_EQ(marker.overlayNumber, kSessionMarkerOverlayFloor);

    // Fill is taken from the element only when it has a fill linkage; the plain line above got
    // none. A hole is an exception to keeping set values: its fill becomes 255 although the record
    // already said 4.
    ElementFacts shape = line;
    shape.hasFillLinkage = true;
    shape.fillLinkageColor = 12;
    DisplayAttributes filled;
    CompleteFromElement(settings, shape, filled, false, 0);
    EXPECT_EQ(filled.fillColor, "12");
    shape.holeBit = true;
    DisplayAttributes hole;
    hole.fillColor = "4";
    CompleteFromElement(settings, shape, hole, false, 0);
    EXPECT_EQ(hole.fillColor, "255");

    ElementFacts text;
    text.isText = true;
    text.text = "Main St";
    text.heightMultiplier = 1000;
    text.fontNumber = 3;
    // Rotation is stored in 360000ths of a degree, so this is 90 degrees. The result is a float,
    // hence the comparison with a tolerance.
    text.rotationAngle = 90 * 360000;
    DisplayAttributes plain;
    CompleteFromElement(settings, text, plain, false, 0);
    // The height multiplier 1000, scaled by the setting 1000, gives 0.006, written with six
    // decimals.
    EXPECT_EQ(plain.charSize, "0.006000");
    EXPECT_EQ(plain.font, "3");
    EXPECT_NEAR(plain.rotation, 90.0, 1e-4);
    EXPECT_EQ(plain.fontChar, "");

    // With the 3D flag set the element's rotation is not used, and the angle stays 0.
    DisplayAttributes in3d;
    CompleteFromElement(settings, text, in3d, true, 0);
    EXPECT_EQ(in3d.rotation, 0.0f);

    // A font map alone makes the text a symbol, and the missing character and size are taken from
    // the element.
    DisplayAttributes symbol;
    symbol.fontMap = "/f.map";
    CompleteFromElement(settings, text, symbol, false, 0);
    EXPECT_EQ(symbol.fontChar, "M"); // the text's first character
    EXPECT_EQ(symbol.charSize, "0.006000");

    // With font map, character and size all present nothing is left to ask of the text, so the
    // font is not set to 3 as it was for the plain record.
    DisplayAttributes complete;
    complete.fontMap = "/f.map";
    complete.fontChar = "x";
    complete.charSize = "2";
    CompleteFromElement(settings, text, complete, false, 0);
    EXPECT_EQ(complete.font, ""); // stops before the text step
}

// Stray high bits are set on purpose to show the masking: 0xCC must give level 12, 0x83 type 3 and
// 0xF1 class 1. Byte 34 is 58, whose low three bits are style 2 and whose upper five are weight 7.
// Color 200 would turn negative if its byte were read as signed.
TEST(Symbology, SummaryFromHeader)
{
    std::uint8_t header[36] = {};
    header[0] = 0xC0 | 12; // level 12 (the upper bits are flags)
    header[1] = 0x80 | 3;  // type 3
    header[32] = 0xF1;     // class 1
    header[34] = (7 << 3) | 2;
    header[35] = 200;
    const ElementSummary s = SummaryFromHeader(header, sizeof header);
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(s.elementClass, 1);
    EXPECT_EQ(s.weight, 7);
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.color, 200);
    // With only 4 bytes given, the color at byte 35 lies beyond the end and is reported as 0, not
    // read from the array.
    EXPECT_EQ(SummaryFromHeader(header, 4).color, 0);
}

} // namespace
} // namespace mdf
