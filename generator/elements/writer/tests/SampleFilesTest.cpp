// The sample project's binary files are exactly what dgnwrite makes of
// their descriptions, so the two never drift apart
// (samples/project/regenerate.sh rebuilds them).
#include <gtest/gtest.h>

#include "TestFile.h"

namespace dgnwrite {
namespace {

using test::SampleFile;

TEST(SampleFiles, MatchTheirDescriptions)
{
    const char* names[][2] = {
        {"dgn/seed.txt", "dgn/seed.dgn"},       {"dgn/roads.txt", "dgn/roads.dgn"},
        {"dgn/parcels.txt", "dgn/parcels.dgn"}, {"dgn/utilities.txt", "dgn/utilities.dgn"},
        {"session.txt", "session.mrk"},
    };
    for (const auto& [description, binary] : names) {
        SCOPED_TRACE(description);
        Bytes built;
        std::string error;
        ASSERT_EQ(BuildFileFromDescription(SampleFile(description), built, error), 0) << error;
        const std::string committed = SampleFile(binary);
        EXPECT_TRUE(committed == std::string(built.begin(), built.end()))
            << binary << " differs from its description: run samples/project/regenerate.sh";
    }
}

} // namespace
} // namespace dgnwrite
