// plenweb on several threads: for files of every element type, repeated and
// turned about so that the runs the design-file pass's threads take start
// at every kind of element (and, for large maps, the parts of the picture
// the composition's threads encode start at every kind of entry), plenweb
// writes the same picture, report, marker lists and output on two and four
// threads as on one, byte for byte.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "MillbrookRuns.h"
#include "dgnwrite/DesignFileWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;
using millbrook::kPlenweb;

// The element descriptions of an every-element file: its header (design,
// units, colour table) and its elements, each with the lines that belong to
// it (components, linkages).
struct Description {
    std::string header;
    std::vector<std::string> elements;
};

Description ReadDescription(const std::string& path)
{
    Description d;
    bool inColourTable = false, inElements = false;
    for (const std::string& line : testsupport::readLines(path)) {
        if (line.empty() || line[0] == '#') continue;
        if (!inElements) {
            if (line.rfind("colortable", 0) == 0) inColourTable = true;
            const bool headerLine = inColourTable || line.rfind("design", 0) == 0 ||
                                    line.rfind("units", 0) == 0 || line.rfind("coordinates", 0) == 0;
            if (headerLine) {
                d.header += line + "\n";
                if (line == "end") inColourTable = false;
                continue;
            }
            inElements = true;
        }
        const bool belongsToLast = line[0] == ' ' || line == "end" || line.rfind("link", 0) == 0;
        if (belongsToLast && !d.elements.empty())
            d.elements.back() += line + "\n";
        else
            d.elements.push_back(line + "\n");
    }
    return d;
}

// `copies` times the elements, each time starting one element further on;
// without texts and symbols (level 3) when `texts` is false: a thread hands
// those to the pass, the rest it translates itself.
std::string Repeated(const Description& d, int copies, bool texts)
{
    std::vector<std::string> kept;
    for (const std::string& element : d.elements)
        if (texts ||
            (element.find("text ") == std::string::npos && element.find("level=3") == std::string::npos))
            kept.push_back(element);
    std::string out = d.header;
    for (int c = 0; c < copies; ++c)
        for (std::size_t i = 0; i < kept.size(); ++i) out += kept[(i + c) % kept.size()];
    return out;
}

struct Outputs {
    testsupport::ProgramResult result;
    std::vector<std::string> files;
};

struct Case {
    const char* name;
    const char* dimension;
    bool texts;
    std::vector<std::string> arguments;
    int copies = 40;
};

class ParallelPass : public ::testing::TestWithParam<Case> {
protected:
    // plenweb in its own folder of `root`, on `threads` threads.
    Outputs Run(const std::string& run, const std::string& design, int threads)
    {
        const fs::path folder = dir_.path() / run;
        fs::create_directories(folder);
        fs::create_symlink(testsupport::sourcePath("samples"), folder / "samples");
        fs::copy_file(design, folder / "elements.dgn");
        testsupport::writeFile(folder / "elements.lst", "ELEMENTS elements.dgn\n");
        fs::copy_file(testsupport::sourcePath("generator/bench/same-bytes/elements.mdf"),
                      folder / "elements.mdf");
        testsupport::writeFile(folder / "fontmap.txt",
                               "SYMBOLS samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS\n"
                               "100 samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS\n");
        testsupport::ProgramRun program;
        program.arguments = {kPlenweb,     "-f", "elements.lst", "-o", "map.cgm",     "-r",
                             "report.log", "-l", "entities.txt", "-L", "features.txt"};
        for (const std::string& a : GetParam().arguments) program.arguments.push_back(a);
        program.workingDirectory = folder;
        // From one byte on: every file, however small, is cut into runs.
        program.environment = {"PLENWEB_THREADS=" + std::to_string(threads), "PLENWEB_PARALLEL_FROM=1"};
        Outputs outputs;
        outputs.result = testsupport::runProgram(program);
        for (const char* name : {"map.cgm", "report.log", "entities.txt", "features.txt"})
            outputs.files.push_back(fs::exists(folder / name) ? testsupport::readFile(folder / name)
                                                              : "(none)");
        return outputs;
    }

    testsupport::TempDir dir_;
};

TEST_P(ParallelPass, WritesWhatOneThreadWrites)
{
    const Case& c = GetParam();
    const Description description = ReadDescription(
        testsupport::sourcePath(std::string("generator/bench/same-bytes/elements-") + c.dimension + ".txt"));
    const std::string design = dir_.path() / "elements.dgn";
    std::string error;
    ASSERT_EQ(dgnwrite::WriteFileFromDescription(Repeated(description, c.copies, c.texts), design, error), 0)
        << error;

    const Outputs one = Run("one", design, 1);
    ASSERT_EQ(one.result.exitStatus, 0) << one.result.standardError;
    ASSERT_GT(one.files[0].size(), 10000u);
    for (int threads : {2, 4}) {
        const Outputs several = Run("threads-" + std::to_string(threads), design, threads);
        EXPECT_EQ(several.result.exitStatus, one.result.exitStatus) << threads << " threads";
        EXPECT_EQ(several.result.standardOutput, one.result.standardOutput) << threads << " threads";
        EXPECT_EQ(several.result.standardError, one.result.standardError) << threads << " threads";
        for (std::size_t i = 0; i < one.files.size(); ++i)
            EXPECT_TRUE(several.files[i] == one.files[i])
                << threads << " threads, output " << i << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryElement, ParallelPass,
    ::testing::Values(Case{"Plain2d", "2d", false, {"-m", "elements.mdf", "-N", "localhost", "-d", "5"}},
                      Case{"Texts2d", "2d", true, {"-m", "elements.mdf", "-N", "localhost", "-d", "5"}},
                      Case{"Plain3d", "3d", false, {"-m", "elements.mdf", "-a"}},
                      Case{"Texts3d", "3d", true, {"-m", "elements.mdf", "-d", "5"}},
                      Case{"NoMapDefinition", "2d", true, {}},
                      // Lists large enough for the picture to be encoded on
                      // threads too; with texts it is not.
                      Case{"LargePicture", "2d", false, {"-m", "elements.mdf", "-N", "localhost"}, 4000},
                      Case{"LargePictureClearText", "3d", false, {"-m", "elements.mdf", "-a"}, 4000},
                      Case{"LargePictureWithTexts", "2d", true, {"-m", "elements.mdf"}, 3000}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A picture the disk cannot take whole (a file size limit; SIGXFSZ ignored,
// so the write fails): the run fails with the message of the call whose
// flush failed, on four threads as on one, wherever the limit falls.
TEST(ParallelPicture, AWriteThatFailsIsReportedAsOnOneThread)
{
    testsupport::TempDir dir;
    const Description description =
        ReadDescription(testsupport::sourcePath("generator/bench/same-bytes/elements-2d.txt"));
    std::string error;
    ASSERT_EQ(dgnwrite::WriteFileFromDescription(Repeated(description, 4000, false),
                                                 dir.path() / "elements.dgn", error),
              0)
        << error;
    testsupport::writeFile(dir.path() / "elements.lst", "ELEMENTS elements.dgn\n");
    fs::copy_file(testsupport::sourcePath("generator/bench/same-bytes/elements.mdf"),
                  dir.path() / "elements.mdf");
    std::signal(SIGXFSZ, SIG_IGN);
    auto run = [&](int threads, long limit) {
        testsupport::ProgramRun program;
        program.arguments = {"prlimit", "--fsize=" + std::to_string(limit),
                             "--",      kPlenweb,
                             "-f",      "elements.lst",
                             "-m",      "elements.mdf",
                             "-o",      "map.cgm"};
        program.workingDirectory = dir.path();
        program.environment = {"PLENWEB_THREADS=" + std::to_string(threads), "PLENWEB_PARALLEL_FROM=1"};
        return testsupport::runProgram(program);
    };
    // Limits inside the overlay pictures and inside the hotspot picture.
    for (const long limit : {40000L, 300000L, 1000000L, 2000000L, 3500000L, 9000000L}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const testsupport::ProgramResult one = run(1, limit);
        const testsupport::ProgramResult four = run(4, limit);
        EXPECT_NE(one.exitStatus, 0);
        EXPECT_NE(one.standardError.find("3003"), std::string::npos) << one.standardError;
        EXPECT_EQ(four.exitStatus, one.exitStatus);
        EXPECT_EQ(four.standardError, one.standardError);
        EXPECT_EQ(four.standardOutput, one.standardOutput);
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

} // namespace
