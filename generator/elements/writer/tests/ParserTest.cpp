// The description parser: what it refuses, and where it says the fault is.
#include <gtest/gtest.h>

#include "dgnwrite/DesignFileWriter.h"

namespace dgnwrite {
namespace {

// One faulty description with the full error it must give, including the line number.
struct BadCase {
    const char* text;
    const char* message; // expected error text
};

TEST(Parser, RefusesBadDescriptionsNamingTheLine)
{
    const BadCase cases[] = {
        {"line 0,0 1,1\n", "line 1: the description must begin with a design or markers statement"},
        {"design\n", "line 1: design needs 2d or 3d"},
        {"design 2d\nline 0,0\n", "line 2: a line has 2 points"},
        {"design 2d\nline 0,0,1 1,1\n", "line 2: point: a 2D file has no z coordinate"},
        {"design 2d\nline colour=3 0,0 1,1\n", "line 2: unknown attribute for line: colour"},
        {"design 2d\nline level=64 0,0 1,1\n", "line 2: level must be from 0 to 63"},
        {"design 2d\nshape 0,0 1,1\nunits uor-per-sub=10\n",
         "line 3: units must come before the first element"},
        {"design 2d\ncell\nline 0,0 1,1\n", "line 2: missing end for cell"},
        {"design 2d\nend\n", "line 2: end without a block"},
        {"design 2d\nlink dmrs entity=1 mslink=2\n", "line 2: link without an element before it"},
        {"design 2d\nline 0,0 1,1\nlink dmrs mslink=2\n", "line 3: link dmrs needs entity= (1 to 65535)"},
        {"design 2d\ntext origin=0,0 \"unterminated\n", "line 2: unterminated string"},
        {"design 2d\ntext origin=0,0\n", "line 2: text needs one quoted string"},
        {"design 2d\narc center=0,0 axes=1\n", "line 2: arc needs sweep="},
        {"design 2d\nsolid\nend\n", "line 2: solid exists in 3D files only"},
        {"design 2d\nelement level=1\n", "line 2: element needs type="},
        {"design 2d\nbogus\n", "line 2: unknown statement: bogus"},
        {"design 2d\ncolor 1 2 3 4\n", "line 2: color belongs inside a colortable block"},
        {"markers\nline 0,0 1,1\n", "line 2: an element of a marker file must be inside a marker block"},
        {"markers\nmarker name=a\nend\n", "line 3: a marker needs one element"},
    };
    for (const BadCase& c : cases) {
        // Fresh objects for each case, so that nothing parsed or reported earlier can affect the
        // next result.
        Description d;
        std::string error;
        EXPECT_NE(ParseDescription(c.text, d, error), 0) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// A # starts a comment only outside quotes. After C++ has resolved its own escapes the parser
// still sees \" and \xE9, and must turn them into a quote and a single byte.
TEST(Parser, CommentsQuotesAndEscapes)
{
    Description d;
    std::string error;
    ASSERT_EQ(ParseDescription("# a comment\ndesign 2d   # trailing\n\n"
                               "text origin=1,2 \"A \\\"B\\\" # \\xE9\"\n",
                               d, error),
              0)
        << error;
    ASSERT_EQ(d.elements.size(), 1u);
    EXPECT_EQ(d.elements[0].characters, "A \"B\" # \xE9");
    EXPECT_EQ(d.elements[0].lineNumber, 4);
}

// The link after end belongs to the cell just closed, not to the line inside it. The cell
// therefore holds the first and third links and the line the second.
TEST(Parser, LinksAttachToTheElementStartedLast)
{
    Description d;
    std::string error;
    ASSERT_EQ(ParseDescription("design 2d\n"
                               "cell name=A\n"
                               "link dmrs entity=1 mslink=1\n"
                               "line 0,0 1,1\n"
                               "link dmrs entity=2 mslink=2\n"
                               "end\n"
                               "link dmrs entity=3 mslink=3\n",
                               d, error),
              0)
        << error;
    ASSERT_EQ(d.elements.size(), 1u);
    const ElementSpec& cell = d.elements[0];
    ASSERT_EQ(cell.linkages.size(), 2u);
    // Word 1 of a dmrs linkage is its entity, which tells the three links apart.
    EXPECT_EQ(cell.linkages[0][1], 1);
    EXPECT_EQ(cell.linkages[1][1], 3);
    ASSERT_EQ(cell.components.size(), 1u);
    ASSERT_EQ(cell.components[0].linkages.size(), 1u);
    EXPECT_EQ(cell.components[0].linkages[0][1], 2);
}

} // namespace
} // namespace dgnwrite
