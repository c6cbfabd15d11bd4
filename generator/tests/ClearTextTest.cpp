// The clear-text map (-a) of a request carries the same elements as the
// binary map of the same request: the binary one decoded with our decoder
// and the clear text agree line by line from the first picture on (the
// descriptors differ by design: the file name and how precisions are
// spelled).
#include <gtest/gtest.h>

#include <algorithm>

#include "MillbrookRuns.h"

namespace millbrook {
namespace {

std::vector<std::string> FromFirstPicture(const std::vector<std::string>& lines)
{
    auto first = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("BEGPIC ", 0) == 0; });
    return {first, lines.end()};
}

TEST(ClearText, AgreesWithTheBinaryMapElementByElement)
{
    for (const Window& window : {kWholeBlock, kDetail}) {
        SCOPED_TRACE(window.xhigh - window.xlow);
        testsupport::TempDir folder{"e2e"};
        const testsupport::ProgramResult binary = RunSample(window, {"-o", folder / "map.cgm"});
        const testsupport::ProgramResult text = RunSample(window, {"-a", "-o", folder / "map.txt"});
        ASSERT_EQ(binary.exitStatus, 0) << binary.standardError;
        ASSERT_EQ(text.exitStatus, 0) << text.standardError;
        EXPECT_EQ(binary.standardOutput, text.standardOutput) << "the same scale";

        std::string error;
        const auto decoded = FromFirstPicture(DecodedLines(folder / "map.cgm", error));
        ASSERT_TRUE(error.empty()) << error;
        const std::string clearText = testsupport::readFile(folder / "map.txt");
        ASSERT_EQ(clearText.rfind("BEGMF \"" + (folder / "map.txt") + "\";\n", 0), 0u);
        const auto lines = FromFirstPicture(ClearTextLines(clearText));
        ASSERT_GT(lines.size(), 100u);
        EXPECT_EQ(lines.back(), "ENDMF;");
        ASSERT_EQ(decoded.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(decoded[i], lines[i]) << "element " << i;
    }
}

} // namespace
} // namespace millbrook
