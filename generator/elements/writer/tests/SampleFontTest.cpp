// The sample's symbol font is what rscwrite makes of its description.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "resources/RscWriter.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SampleFiles, SymbolFontMatchesItsDescription)
{
    const std::string dir = DGNWRITE_SAMPLES_DIR;
    std::vector<resources::RscFont> fonts;
    std::string error;
    ASSERT_TRUE(resources::ParseFontDescription(ReadAll(dir + "/fonts/symbols.txt"), &fonts, &error))
        << error;
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, "PLENVIA_SYMBOLS");
    const std::vector<unsigned char> built = resources::BuildFontResource(fonts);
    EXPECT_TRUE(ReadAll(dir + "/fonts/symbols.rsc") == std::string(built.begin(), built.end()))
        << "fonts/symbols.rsc differs from its description: run samples/project/regenerate.sh";
}

} // namespace
