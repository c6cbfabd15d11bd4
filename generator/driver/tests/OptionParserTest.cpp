// Option parsing into RunOptions, the clip rectangle and the session name.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/OptionParser.h"
#include "driver/RunDriver.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

// Runs the parser on the words (program name added) with messages going to
// a temporary stream; returns the status and the messages.
struct Parsed {
    ParseStatus status;
    std::string messages;
};

Parsed Parse(RunOptions& options, std::vector<std::string> words)
{
    // This must come before the pointers are taken: inserting moves the strings and would leave
    // argv pointing at old storage.
    words.insert(words.begin(), "plenweb");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    // The closing null pointer is what main's argv has too; it is not counted in the argument
    // count, which comes from words.
    argv.push_back(nullptr);
    std::FILE* err = std::tmpfile();
    const ParseStatus status = ParseOptions(static_cast<int>(words.size()), argv.data(), options, err);
    // The parser's writes leave the position at the end of the stream. Without going back, the
    // first fread would return 0 and the messages would seem empty.
    std::rewind(err);
    std::string messages;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, err)) > 0) messages.append(buffer, n);
    // Closing a stream from tmpfile also deletes its file.
    std::fclose(err);
    return {status, messages};
}

TEST(OptionParser, Defaults)
{
    RunOptions options;
    EXPECT_EQ(Parse(options, {}).status, ParseStatus::Ok);
    EXPECT_EQ(options.cgmEncoding, kBinaryCgm);
    EXPECT_EQ(options.detailLevel, 2);
    EXPECT_EQ(options.uorsPerMaster, 0);
    EXPECT_FALSE(options.clip);
    EXPECT_EQ(options.backgroundColor[0], "255");
    EXPECT_TRUE(options.fileList.empty());
    EXPECT_TRUE(options.outputFile.empty());
}

// One long command line covers the ways of writing an option: argument in the next word, argument
// attached as in -mmap.mdf, and -a with no argument at all. The marker path with mixed separators
// must come through unchanged.
TEST(OptionParser, EachOptionStoresItsArgument)
{
    RunOptions options;
    const Parsed parsed = Parse(options, {"-o",
                                          "out.cgm",
                                          "-mmap.mdf",
                                          "-M",
                                          "C:\\maps/tmp\\sess42.mrk",
                                          "-p",
                                          "p.txt",
                                          "-P",
                                          "tp.txt",
                                          "-C",
                                          "colors.dgn",
                                          "-t",
                                          "xyz",
                                          "-a",
                                          "-r",
                                          "run.log",
                                          "-d",
                                          "4",
                                          "-l",
                                          "ent.lst",
                                          "-L",
                                          "feat.lst",
                                          "-N",
                                          "10.0.0.1",
                                          "-u",
                                          "1000",
                                          "-i",
                                          "d:\\dgn\\r1.dgn",
                                          "-o",
                                          "later.cgm"});
    EXPECT_EQ(parsed.status, ParseStatus::Ok);
    EXPECT_EQ(options.outputFile, "later.cgm"); // a later option overwrites
    EXPECT_EQ(options.mdfFile, "map.mdf");
    EXPECT_EQ(options.markerFile, "C:\\maps/tmp\\sess42.mrk");
    EXPECT_EQ(options.paintSpecFile, "p.txt");
    EXPECT_EQ(options.talvenPaintSpecFile, "tp.txt");
    EXPECT_EQ(options.colorTableFile, "colors.dgn");
    // Only the first letter of "xyz" is kept.
    EXPECT_EQ(options.outputType, 'x');
    EXPECT_EQ(options.cgmEncoding, kClearTextCgm);
    EXPECT_EQ(options.report.Path(), "run.log");
    EXPECT_EQ(options.detailLevel, 4);
    EXPECT_EQ(options.markerLists.EntityListFile(), "ent.lst");
    EXPECT_EQ(options.markerLists.FeatureListFile(), "feat.lst");
    EXPECT_EQ(options.siteAddress, "10.0.0.1");
    EXPECT_EQ(options.uorsPerMaster, 1000);
    ASSERT_EQ(options.fileList.size(), 1u);
    // A file given with -i has no source name and no segment number, which shows as an empty
    // string and -1.
    EXPECT_EQ(options.fileList[0].path, "d:\\dgn\\r1.dgn");
    EXPECT_EQ(options.fileList[0].sourceName, "");
    EXPECT_EQ(options.fileList[0].segment, -1);
}

TEST(OptionParser, NumbersAndLevels)
{
    struct Case {
        std::vector<std::string> words;
        std::int32_t uors;
        std::int8_t level;
    };
    // A case sets one option, so the other column holds its default, 0 for the UORs and 2 for the
    // level. Numbers out of range stop at the largest value of the type: 99999999999 gives
    // 2147483647 and 300 gives 127. Text after the digits is ignored, so "12x" is 12. An
    // unreadable level gives 0 and not the default 2.
    const Case cases[] = {
        {{"-u", "abc"}, 0, 2},  {{"-u", " 12"}, 0, 2}, // must begin with a digit
        {{"-u", "12x"}, 12, 2}, {{"-u", "99999999999"}, 2147483647, 2},
        {{"-d", "0"}, 0, 0},    {{"-d", "9"}, 0, 9}, // the loader clamps it to 5
        {{"-d", "-3"}, 0, -3},  {{"-d", "300"}, 0, 127},
        {{"-d", "x"}, 0, 0},
    };
    for (const Case& c : cases) {
        // New options for each case, or a value stored by the case before would hide a missing
        // default.
        RunOptions options;
        EXPECT_EQ(Parse(options, c.words).status, ParseStatus::Ok);
        EXPECT_EQ(options.uorsPerMaster, c.uors) << c.words[1];
        EXPECT_EQ(options.detailLevel, c.level) << c.words[1];
    }
}

TEST(OptionParser, PaintSpecLinesAccumulateInOrder)
{
    RunOptions options;
    // Four options leave three entries: "0,7", whose first key is 0, adds none, so "13,8" lands at
    // index 2. The form tells the options apart, 'M' for -k and 'F' for -K.
    Parse(options, {"-k", "12,7,300,2,5,40", "-K", "1,2,3", "-k", "0,7", "-k", "13,8"});
    ASSERT_EQ(options.paintSpecs.size(), 3u);
    EXPECT_EQ(options.paintSpecs[0].form, 'M');
    EXPECT_EQ(options.paintSpecs[0].key1, 12);
    EXPECT_EQ(options.paintSpecs[1].form, 'F');
    EXPECT_EQ(options.paintSpecs[2].key1, 13);
}

// Covers an unknown letter, an option with no word left for its argument, and an unknown letter
// between good options. The last shows that a valid option after the bad one does not turn the
// status back to Ok.
TEST(OptionParser, UnknownOptionsAndMissingArgumentsAreInvalid)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-x"}, {"-o"}, {"-a", "-q", "-o", "x.cgm"}}) {
        RunOptions options;
        EXPECT_EQ(Parse(options, words).status, ParseStatus::Invalid) << words[0];
    }
}

TEST(OptionParser, UsageTextIsExactlyWhatTheScriptsKnow)
{
    // usage.txt holds it byte for byte: the tabs and the blank before the
    // line end of the -c line included.
    EXPECT_EQ(UsageText(),
              testsupport::readFile(testsupport::sourcePath("generator/driver/tests/usage.txt")));
}

TEST(OptionParser, HelpPrintsTheUsageAndGoesOn)
{
    // The usage is printed once for each -h, hence twice here, and the -o between them is still
    // stored.
    RunOptions options;
    const Parsed parsed = Parse(options, {"-h", "-o", "x.cgm", "-h"});
    EXPECT_EQ(parsed.status, ParseStatus::Ok);
    EXPECT_EQ(parsed.messages, UsageText() + UsageText());
    EXPECT_EQ(options.outputFile, "x.cgm");
}

TEST(OptionParser, OverlongArgumentsAreRefusedNotCut)
{
    // The longest accepted and the shortest refused length, so the limit is pinned from both
    // sides.
    const std::string fits(119, 'a');
    const std::string tooLong(120, 'a');
    for (const char* option : {"-o", "-m", "-M", "-p", "-P", "-C", "-r", "-l", "-L", "-N"}) {
        RunOptions accepted;
        EXPECT_EQ(Parse(accepted, {option, fits}).status, ParseStatus::Ok) << option;
        RunOptions refused;
        const Parsed parsed = Parse(refused, {option, tooLong});
        // The status is Failed here, not the Invalid of an unknown option, and the one line below
        // is the whole output.
        EXPECT_EQ(parsed.status, ParseStatus::Failed) << option;
        EXPECT_EQ(parsed.messages, std::string("Argument of ") + option +
                                       " is 120 characters long; at most 119 are allowed\n");
    }
    // A design file path has no such limit.
    RunOptions options;
    EXPECT_EQ(Parse(options, {"-i", std::string(4000, 'd')}).status, ParseStatus::Ok);
    EXPECT_EQ(options.fileList.at(0).path.size(), 4000u);
}

TEST(OptionParser, ClipRectangle)
{
    struct Case {
        std::string text;
        ClipRectangle clip;
    };
    // Blanks, tabs and commas all end a value, and an empty value counts as 0 but keeps its place.
    // So "1, 2,3,4" is read as 1, empty, 2, 3, and the 4 is a fifth value that is dropped. Text
    // that is no number gives 0 too.
    const Case cases[] = {
        {"0,0,64000,32000", {0, 0, 64000, 32000}},
        {"1.5 2.5\t3e2,-4", {1.5, 2.5, 300, -4}},
        {"1,,3,4", {1, 0, 3, 4}},
        {"1, 2,3,4", {1, 0, 2, 3}}, // the blank ends a value of its own
        {"7,8", {7, 8, 0, 0}},      // missing corners stay 0
        {"1,2,3,4,5,6", {1, 2, 3, 4}},
        {"a,b,c,d", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ClipRectangle clip = ParseClipRectangle(c.text);
        EXPECT_DOUBLE_EQ(clip.xLow, c.clip.xLow) << c.text;
        EXPECT_DOUBLE_EQ(clip.yLow, c.clip.yLow) << c.text;
        EXPECT_DOUBLE_EQ(clip.xHigh, c.clip.xHigh) << c.text;
        EXPECT_DOUBLE_EQ(clip.yHigh, c.clip.yHigh) << c.text;
    }
    // Through the option the rectangle also sets the clip flag, which is false by default; an
    // all-zero rectangle alone could not tell whether one was given.
    RunOptions options;
    Parse(options, {"-c", "0,0,64000,32000"});
    EXPECT_TRUE(options.clip);
    EXPECT_DOUBLE_EQ(options.clipRectangle.xHigh, 64000);
}

TEST(OptionParser, ClipExtentInMasterUnits)
{
    RunOptions options;
    Parse(options, {"-c", "0,0,64000,32000", "-u", "1000"});
    // The corners are divided by the UORs per master unit: 64000 / 1000 = 64 and 32000 / 1000 =
    // 32. Without -u that number is 0, and the corners come back as they were given.
    EXPECT_EQ(ClipExtentInMasterUnits(options), (std::array<double, 4>{0, 0, 64, 32}));
    RunOptions noUors;
    Parse(noUors, {"-c", "10,20,30,40"});
    EXPECT_EQ(ClipExtentInMasterUnits(noUors), (std::array<double, 4>{10, 20, 30, 40}));
}

TEST(OptionParser, FileListsAppendAndSingleFilesReplace)
{
    testsupport::TempDir dir("options");
    const std::string list = dir / "two-entries.lst";
    testsupport::writeFile(list, "a /m/a.dgn\nb /m/b.dgn\n");
    // The same list twice is not reduced to its distinct entries: 2 + 2 = 4.
    RunOptions twice;
    Parse(twice, {"-f", list, "-f", list});
    EXPECT_EQ(twice.fileList.size(), 4u);
    // The order of the options decides: -i drops the two entries read before it and leaves its
    // own, then the second -f appends two more, 1 + 2 = 3. So c.dgn is at index 0 and b at index
    // 2.
    RunOptions replaced;
    Parse(replaced, {"-f", list, "-i", "/m/c.dgn", "-f", list});
    ASSERT_EQ(replaced.fileList.size(), 3u);
    EXPECT_EQ(replaced.fileList[0].path, "/m/c.dgn");
    EXPECT_EQ(replaced.fileList[2].sourceName, "b");
}

TEST(OptionParser, SessionNameFromMarkerPath)
{
    // The name starts after the last slash or backslash and loses only its last extension, so
    // "sess.x.mrk" keeps "sess.x". The dot in the folder a.b must not be taken for an extension. A
    // name that is all extension gives an empty session.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\maps/tmp\\sess42.mrk", "sess42"},
        {"/tmp/a.b/sess.x.mrk", "sess.x"},
        {"/tmp/a.b/sess", "sess"},
        {"sess42.mrk", "sess42"},
        {"/tmp/.mrk", ""},
    };
    for (const auto& [path, session] : cases) EXPECT_EQ(SessionNameFromMarkerPath(path), session) << path;
}

} // namespace
} // namespace driver
