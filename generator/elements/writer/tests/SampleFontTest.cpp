// The sample's symbol font is what rscwrite makes of its description.
#include <gtest/gtest.h>

#include "TestFile.h"
#include "resources/RscWriter.h"

namespace {

using dgnwrite::test::SampleFile;

// Rebuilds the font in memory from the text description and compares it with the stored resource
// byte for byte.
TEST(SampleFiles, SymbolFontMatchesItsDescription)
{
    std::vector<resources::RscFont> fonts;
    std::string error;
    ASSERT_TRUE(resources::ParseFontDescription(SampleFile("fonts/symbols.txt"), &fonts, &error)) << error;
    // Must stop the test on failure, since the next line reads the first font.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, "PLENVIA_SYMBOLS");
    const std::vector<unsigned char> built = resources::BuildFontResource(fonts);
    // Comparing inside EXPECT_TRUE keeps binary data out of the failure message.
    EXPECT_TRUE(SampleFile("fonts/symbols.rsc") == std::string(built.begin(), built.end()))
        << "fonts/symbols.rsc differs from its description: run samples/project/regenerate.sh";
}

} // namespace
