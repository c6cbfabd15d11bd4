// Starting editors and programs by argument vector, without waiting.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/ProgramStarter.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace common {
namespace {

TEST(ProgramStarter, EditorArgumentVectorFromTheSettingThenThePath)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(EditorCommand("/tmp/my log.LOG", nullptr), (V{"xdg-open", "/tmp/my log.LOG"}));
    EXPECT_EQ(EditorCommand("/tmp/x.LOG", "  "), (V{"xdg-open", "/tmp/x.LOG"}));
    EXPECT_EQ(EditorCommand("/tmp/x.LOG", "gedit  --new-window"), (V{"gedit", "--new-window", "/tmp/x.LOG"}));
    EXPECT_EQ(EditorCommand("a;rm -rf b", "kate"), (V{"kate", "a;rm -rf b"}));
}

TEST(ProgramStarter, StartsWithoutAShellAndWithoutWaiting)
{
    testsupport::TempDir dir("start");
    // A name with a blank and a semicolon arrives as one argument.
    const std::string target = dir / "made by; touch";
    ASSERT_TRUE(StartProgram({"touch", target}));
    for (int i = 0; i < 200 && !testsupport::fileExists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(testsupport::fileExists(target));

    EXPECT_FALSE(StartProgram({"/nonexistent/program"}));
    EXPECT_FALSE(StartProgram({}));
}

} // namespace
} // namespace common
