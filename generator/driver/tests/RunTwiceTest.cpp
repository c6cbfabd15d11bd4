// plenweb's run called again and again in one process, as a map service
// would call it per request: every run writes the same picture, report and
// marker lists, prints the same, and leaves no file open (the sanitizer
// build adds that it leaves no memory behind).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "InProcessRun.h"
#include "driver/RunDriver.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Everything one run leaves: its output files and what it printed.
struct RunOutputs {
    int status = -1;
    std::string out, err, picture, report, entities, features;
    bool operator==(const RunOutputs&) const = default;
};

class RunTwice : public ::testing::Test {
protected:
    // Runs plenweb in this process from the repository root (the sample's
    // paths are relative to it) and takes its outputs away, so that the next
    // run starts from the same empty folder.
    RunOutputs Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.end(), {"-o", dir_ / "map.cgm", "-r", dir_ / "report.log", "-l",
                                           dir_ / "entities.txt", "-L", dir_ / "features.txt"});
        const test::InProcessRun run =
            test::RunInProcess(arguments, dir_, [](int argc, char** argv, std::FILE* out, std::FILE* err) {
                const int descriptors = OpenDescriptors();
                const int status = RunPlenweb(argc, argv, out, err);
                EXPECT_EQ(OpenDescriptors(), descriptors) << "a run left a file open";
                return status;
            });
        RunOutputs outputs;
        outputs.status = run.status;
        outputs.out = run.out;
        outputs.err = run.err;
        outputs.picture = Take("map.cgm");
        outputs.report = Take("report.log");
        outputs.entities = Take("entities.txt");
        outputs.features = Take("features.txt");
        return outputs;
    }

    std::string Take(const std::string& name)
    {
        const std::string text = testsupport::readFile(dir_ / name);
        std::filesystem::remove(dir_ / name);
        return text;
    }

    testsupport::TempDir dir_{"run-twice"};
};

const std::vector<std::string> kMillbrook{"-f", "samples/project/filelist.txt",
                                          "-m", "samples/project/millbrook.mdf",
                                          "-M", "samples/project/session.mrk",
                                          "-N", "maps.example.org",
                                          "-d", "4"};

TEST_F(RunTwice, EveryRunOfTheSampleGivesTheSameOutputs)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"whole block, binary", {"-c", "10000000,20000000,10400000,20300000"}},
        {"detail, clear text", {"-c", "10050000,20100000,10250000,20250000", "-a"}},
        {"no clip rectangle", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = kMillbrook;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunOutputs first = Run(arguments);
        ASSERT_EQ(first.status, 0) << c.name << ": " << first.err;
        EXPECT_FALSE(first.picture.empty()) << c.name;
        EXPECT_FALSE(first.report.empty()) << c.name;
        EXPECT_FALSE(first.entities.empty()) << c.name;
        EXPECT_FALSE(first.features.empty()) << c.name;
        for (int again = 0; again < 2; ++again) EXPECT_TRUE(Run(arguments) == first) << c.name;
    }
}

TEST_F(RunTwice, AFailedRunLeavesNothingForTheNext)
{
    const RunOutputs good = Run(kMillbrook);
    ASSERT_EQ(good.status, 0) << good.err;
    // The second file-list entry names a data source the map does not have.
    testsupport::writeFile(dir_ / "files.txt", "ROADS samples/project/dgn/roads.dgn 1\nRIVERS none.dgn\n");
    std::vector<std::string> failing = kMillbrook;
    failing[1] = dir_ / "files.txt";
    const RunOutputs failed = Run(failing);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "-1.000000\n");
    EXPECT_TRUE(Run(kMillbrook) == good);
}

} // namespace
} // namespace driver
