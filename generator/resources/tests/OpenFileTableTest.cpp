// A font cache holds at most 20 resource files open, and closes them all
// when it goes.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "resources/FontResource.h"
#include "resources/RscWriter.h"

using namespace resources;

TEST(OpenFileTable, TwentyFilesAtOnce)
{
    RscFont font;
    font.name = "F";
    font.glyphs.push_back(RscGlyph{'A', {}});
    const std::vector<unsigned char> bytes = BuildFontResource({font});
    for (int i = 0; i <= 20; ++i) testfiles::Write("table" + std::to_string(i) + ".rsc", bytes);
    const std::string last = testfiles::Path("table20.rsc");
    for (int round = 0; round < 2; ++round) {
        // The second cache finds every slot free again.
        FontCache fonts;
        for (int i = 0; i < 20; ++i)
            ASSERT_NE(fonts.OpenFont(testfiles::Path("table" + std::to_string(i) + ".rsc").c_str(), "F"),
                      nullptr)
                << i;
        EXPECT_EQ(fonts.Stats().filesOpenNow, 20);
        EXPECT_EQ(fonts.OpenFont(last.c_str(), "F"), nullptr);
        EXPECT_EQ(std::string(fonts.LastError()),
                  "Error: Unable to open resource file <" + last + ">: 20 resource files are open already");
        // A file already open is still shared.
        EXPECT_NE(fonts.OpenFont(testfiles::Path("table3.rsc").c_str(), "F"), nullptr);
    }
}
