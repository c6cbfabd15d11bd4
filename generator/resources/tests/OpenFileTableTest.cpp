// The open-file table holds at most 20 resource files. In a program of its
// own, since the fonts it opens stay open for the rest of the process.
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
    for (int i = 0; i < 20; ++i) {
        const std::string path = testfiles::Write("table" + std::to_string(i) + ".rsc", bytes);
        ASSERT_NE(OpenFont(path.c_str(), "F"), nullptr) << i;
    }
    EXPECT_EQ(GetFontResourceStats().filesOpenNow, 20);
    const std::string last = testfiles::Write("table20.rsc", bytes);
    EXPECT_EQ(OpenFont(last.c_str(), "F"), nullptr);
    EXPECT_EQ(std::string(FontLastError()),
              "Error: Unable to open resource file <" + last + ">: 20 resource files are open already");
    // A file already open is still shared.
    EXPECT_NE(OpenFont(testfiles::Path("table3.rsc").c_str(), "F"), nullptr);
}
