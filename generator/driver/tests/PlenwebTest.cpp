// plenweb end to end: the built program run with an argument vector, its
// standard output, standard error, exit status and report file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dgnwrite/DesignFileWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

using testsupport::readFile;

// Starts the built plenweb as a program of its own and checks what a calling script would see:
// exit status, standard output, standard error and the report. A failing run is expected to give
// status 1, "-1.000000" on standard output and a last line made by Failure(). A good run gives
// status 0 and prints the scale, or nothing when no picture was asked for. The fixture's helpers
// write the input files and build the expected texts.
const std::string kPlenweb = testsupport::buildPath("generator/driver/plenweb");

// The status starts at -1, which is neither of the two values the tests expect.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// GoogleTest makes a new fixture object for each test, and with it a new dir_, so the tests can
// use the same file names, such as run.log.
class Plenweb : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return dir_ / name; }
    // A file whose first element is a design file control block (type 9).
    std::string DesignFile(const std::string& name) const
    {
        // A control block of 1 UOR per subunit and 1 subunit per master unit
        // (32-bit values at bytes 1112 and 1116, high word first), no elements.
        std::string block = std::string("\x08\x09\xfe\x02", 4) + std::string(1532, '\0');
        // With the high word first, bytes 1112 and 1113 hold the high word and 1114 is the low
        // byte of the low word. Setting it to 1 makes the whole value 1; byte 1118 does the same
        // for the second value.
        block[1114] = 1;
        block[1118] = 1;
        return dir_.write(name, block);
    }

    // Runs plenweb with the arguments, in the folder when one is given.
    RunResult Start(const std::vector<std::string>& arguments, const std::string& folder = "") const
    {
        testsupport::ProgramRun run;
        // The program's path goes first as its own name; the option errors expected below begin
        // with it.
        run.arguments = {kPlenweb};
        run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
        run.workingDirectory = folder;
        const testsupport::ProgramResult result = testsupport::runProgram(run);
        return {result.exitStatus, result.standardOutput, result.standardError};
    }

    // The usage text as the scripts know it (the one golden copy).
    static std::string Usage()
    {
        return readFile(testsupport::sourcePath("generator/driver/tests/usage.txt"));
    }

    // Without a text the blank after the colon remains, so Failure() is "Translation failed: " and
    // a line end.
    static std::string Failure(const std::string& errorText = "")
    {
        return "Translation failed: " + errorText + "\n";
    }

    testsupport::TempDir dir_{"plenweb"};
};

// Help does not end the run: the usage comes first, then the run goes on and fails because no
// design file was named.
TEST_F(Plenweb, HelpAloneFailsForWantOfDesignFiles)
{
    const RunResult run = Start({"-h"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-1.000000\n");
    EXPECT_EQ(run.err, Usage() + "No design files specified, -f option required\n" + Failure());
}

TEST_F(Plenweb, UnknownOptionsAndMissingArguments)
{
    const RunResult unknown = Start({"-x", "-i", "a.dgn"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "-1.000000\n");
    // The first line is the message of getopt, which starts with the program name; plenweb's own
    // line, the usage and the failure line follow in that order.
    EXPECT_EQ(unknown.err, kPlenweb + ": invalid option -- 'x'\nInvalid Input\n" + Usage() + Failure());

    // The -o stands last on purpose, so that no word is left to serve as its argument.
    const RunResult missing = Start({"-i", "a.dgn", "-o"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "-1.000000\n");
    EXPECT_EQ(missing.err,
              kPlenweb + ": option requires an argument -- 'o'\nInvalid Input\n" + Usage() + Failure());
}

TEST_F(Plenweb, FileListProblems)
{
    const RunResult missing = Start({"-f", File("no-such-list.txt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "-1.000000\n");
    EXPECT_EQ(missing.err, " Unable to open file: " + File("no-such-list.txt") + "\n" + Failure());

    // Lines holding only blanks and line ends make no entry, so the list opens but counts as
    // empty, with the same message as when no list is given.
    const RunResult empty = Start({"-f", dir_.write("empty.txt", "\r\n  \r\n")});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "-1.000000\n");
    EXPECT_EQ(empty.err, "No design files specified, -f option required\n" + Failure());

    // The line has 4 + 100000 + 4 characters, far over the 249 allowed. It must be refused with
    // its line number, not cut into a path that names another file.
    const std::string longLine = dir_.write("long.txt", "src " + std::string(100000, 'x') + ".dgn\n");
    const RunResult tooLong = Start({"-f", longLine});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.out, "-1.000000\n");
    EXPECT_EQ(tooLong.err, "File list " + longLine + ": line 1 is longer than 249 characters\n" + Failure());
}

TEST_F(Plenweb, OverlongArgumentIsRefused)
{
    const RunResult run = Start({"-i", "a.dgn", "-o", std::string(300, 'o')});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-1.000000\n");
    // Only the message and the failure line are expected; the usage is printed for invalid
    // options, not for an overlong argument.
    EXPECT_EQ(run.err, "Argument of -o is 300 characters long; at most 119 are allowed\n" + Failure());
}

TEST_F(Plenweb, MdfWithoutSectionsFailsTheRun)
{
    // The file opens and can be read, but a comment alone leaves the MDF without a section.
    const std::string mdf = dir_.write("empty.mdf", "; nothing here\r\n");
    const RunResult run = Start({"-i", DesignFile("a.dgn"), "-m", mdf, "-r", File("run.log")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-1.000000\n");
    // Standard error carries just the general text. Which file was at fault is told in the report.
    EXPECT_EQ(run.err, Failure("Unable to initialize MDF File"));
    EXPECT_EQ(readFile(File("run.log")), "ERROR: Invalid MDF File " + mdf + "\n");
}

TEST_F(Plenweb, PaintSpecificationFilesMustOpen)
{
    // No a.dgn is written for this test; the expected text speaks of the paint file alone.
    const RunResult plain = Start({"-i", "a.dgn", "-p", File("none.txt")});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "Unable to open Paint specification file " + File("none.txt") + "\n" + Failure());
    const RunResult talven = Start({"-i", "a.dgn", "-P", File("none.txt")});
    EXPECT_EQ(talven.status, 1);
    EXPECT_EQ(talven.err,
              "Unable to open TALVEN Paint specification file " + File("none.txt") + "\n" + Failure());
}

TEST_F(Plenweb, DesignFilesThatCannotBeReadAreReportedAndSkipped)
{
    const std::string missing = File("missing.dgn");
    const std::string notDgn = dir_.write("text.dgn", "plain text, not a design file\n");
    const std::string dgn = DesignFile("good.dgn");
    // A missing file, a file that is no design file and a good one, in that order: the run has to
    // get past the first two to reach the third.
    const std::string list =
        dir_.write("list.txt", "roads " + missing + "\r\nRoads " + notDgn + "\r\nroads " + dgn + " 3\r\n");
    const std::string mdf =
        dir_.write("map.mdf", "[THRESHOLD T]\r\nminwidth=1\r\n[DATASOURCE Roads]\r\ntype=TLVdirect\r\n");
    // The report starts with a line of its own, so the comparison below shows that plenweb appends
    // and does not overwrite.
    const std::string report = dir_.write("run.log", "earlier\n");

    // No -o: no picture, nothing on standard output, exit 0.
    const RunResult run = Start({"-f", list, "-m", mdf, "-r", report, "-d", "4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // The section gives only minwidth, yet a note for MAXWIDTH is expected as well: the loader
    // notes the fields it looks for, present or not. The two skipped files follow in list order,
    // and the good file adds no line.
    EXPECT_EQ(readFile(report), "earlier\n"
                                "TRACE: Initializing MDF file " +
                                    mdf +
                                    "\n"
                                    "NOTE: Parsing Section THRESHOLD T\n"
                                    "NOTE: Loading Field  MINWIDTH\n"
                                    "NOTE: Loading Field  MAXWIDTH\n"
                                    "NOTE: Parsing Section DATASOURCE Roads\n"
                                    "NOTE: Loading Field  TYPE\n"
                                    "Cannot open input file, file skipped " +
                                    missing +
                                    "\n"
                                    "Invalid VTF file (NO TYPE 9), file skipped " +
                                    notDgn + "\n");

    // -d 0 keeps the driver lines and drops the loader's.
    const std::string quiet = File("quiet.log");
    EXPECT_EQ(Start({"-f", list, "-m", mdf, "-r", quiet, "-d", "0"}).status, 0);
    // rfind with position 0 asks whether the text begins with the message. As the first line is
    // already the driver's, no loader line came before it.
    EXPECT_EQ(readFile(quiet).rfind("Cannot open input file, file skipped ", 0), 0u);

    // No -r: no report at all.
    EXPECT_EQ(Start({"-f", list, "-m", mdf, "-d", "5"}).status, 0);
}

TEST_F(Plenweb, ADataSourceMissingFromTheMdfFailsTheRun)
{
    // Only Roads is defined, while the second entry of the list asks for rivers. Unlike a file
    // that cannot be read, a source without a section ends the run.
    const std::string mdf = dir_.write("map.mdf", "[DATASOURCE Roads]\r\ntype=TLVdirect\r\n");
    const std::string list =
        dir_.write("list.txt", "roads " + DesignFile("a.dgn") + "\r\nrivers " + DesignFile("b.dgn") + "\r\n");
    const RunResult run = Start({"-f", list, "-m", mdf, "-r", File("run.log"), "-d", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-1.000000\n");
    // The reason is not on standard error; it appears only in the report, with the name in
    // capitals.
    EXPECT_EQ(run.err, Failure());
    EXPECT_EQ(readFile(File("run.log")), "ERROR: Specified Data Source not found RIVERS\n");
}

TEST_F(Plenweb, MissingMarkerFileIsReportedAndTheRunGoesOn)
{
    const std::string mdf = dir_.write("map.mdf", "[DATASOURCE X]\r\ntype=PDX\r\n");
    const std::string report = File("run.log");
    // The file sess.mrk is never written, which is the point of the test; the run still has to
    // succeed.
    const RunResult run = Start({"-f", dir_.write("list.txt", "x " + DesignFile("a.dgn")), "-m", mdf, "-M",
                                 File("sess.mrk"), "-r", report, "-d", "0"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(report).rfind("Unable to open MARKER file  :  " + File("sess.mrk") + "\n", 0), 0u);

    // A folder in the marker file's place is no marker file either.
    std::filesystem::create_directory(File("folder.mrk"));
    // A report of its own is needed because reports are appended to: in the first one, the earlier
    // message would still stand at the front and the check below would fail.
    const std::string again = File("again.log");
    const RunResult folder = Start({"-f", dir_.write("list2.txt", "x " + DesignFile("a.dgn")), "-m", mdf,
                                    "-M", File("folder.mrk"), "-r", again, "-d", "0"});
    EXPECT_EQ(folder.status, 0);
    EXPECT_EQ(readFile(again).rfind("Unable to open MARKER file  :  " + File("folder.mrk") + "\n", 0), 0u);
}

TEST_F(Plenweb, APictureIsWrittenAndItsScalePrinted)
{
    // 64 x 32 master units: the larger side over 64000 picture units.
    const std::string dgn = DesignFile("a.dgn");
    const RunResult run = Start({"-i", dgn, "-o", File("map.cgm"), "-c", "0,0,64000,32000", "-u", "1000"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The scale is 64 / 64000 = 0.001, set to the right in eight columns. A longer number is
    // printed in full, as the 0.0015625 of the minimal sample shows.
    EXPECT_EQ(run.out, "   0.001\n");
    EXPECT_EQ(run.err, "");
    // Stops the test here if there is no picture, since its content is read next.
    ASSERT_TRUE(std::filesystem::exists(File("map.cgm")));

    // -t changes nothing in the output (the picture names its own file).
    const std::string picture = readFile(File("map.cgm"));
    const RunResult typed =
        Start({"-i", dgn, "-o", File("map.cgm"), "-c", "0,0,64000,32000", "-u", "1000", "-t", "x"});
    EXPECT_EQ(typed.out, run.out);
    EXPECT_EQ(readFile(File("map.cgm")), picture);

    const RunResult failed =
        Start({"-i", dgn, "-o", File("no/such/folder/map.cgm"), "-c", "0,0,64000,32000"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "-1.000000\n");
    // Only the beginning and the end of the text are compared, which leaves the error details in
    // between open.
    EXPECT_EQ(failed.err.rfind("Error Writing CGM file: ", 0), 0u) << failed.err;
    EXPECT_EQ(failed.err.substr(failed.err.size() - Failure().size()), Failure());
}

TEST_F(Plenweb, OutputWritesTheComposedMapAndPrintsTheScale)
{
    // Nothing is inserted and no clip rectangle is given: the map is a point,
    // drawn at one design unit per picture unit.
    const RunResult run = Start({"-i", DesignFile("a.dgn"), "-o", File("map.cgm"), "-a", "-N", "ortho"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "       1\n");
    std::vector<std::string> pictures;
    // With -a the picture is clear text, so the start of each picture in it can be picked out line
    // by line.
    for (const std::string& line : testsupport::readLines(File("map.cgm")))
        if (line.rfind("BEGPIC \"", 0) == 0) pictures.push_back(line);
    // Even an empty map gets all three pictures, in this order, and the word given with -N appears
    // in the name of the first.
    EXPECT_EQ(pictures, (std::vector<std::string>{
                            "BEGPIC \"BGROUND ortho        0        0        1 :type:overlay\";",
                            "BEGPIC \"FRAME:type:overlay\";", "BEGPIC \"Hotspot.cgm:type:hotspot\";"}));
}

TEST_F(Plenweb, OutputFailureIsReported)
{
    const RunResult run = Start({"-i", DesignFile("a.dgn"), "-o", File("no-such-folder/map.cgm")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-1.000000\n");
    // Two line ends follow the number: there is an empty line between the error text and the
    // failure line.
    EXPECT_EQ(run.err, "Error Writing CGM file: Open failed with error: 3002\n\n" + Failure());
}

TEST_F(Plenweb, GarbageMdfEndsCleanly)
{
    std::string garbage;
    // A fixed seed, so the same bytes come out on each run; being unsigned, the state wraps at 32
    // bits.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        garbage += static_cast<char>(state >> 24);
    }
    // Adds a section at the start of a line whatever the random part holds, with unprintable bytes
    // in its name and in a value.
    garbage += "\n[DISPLAYSET \x01]\nthreshold=\xff\n";
    const RunResult run = Start({"-i", DesignFile("a.dgn"), "-m", dir_.write("garbage.mdf", garbage), "-r",
                                 File("run.log"), "-d", "5"});
    // Either ending is accepted, since the bytes may or may not load as an MDF; any other status
    // fails the test.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
    if (run.status == 1) { // the MDF failed to load, or names no data source ""
        EXPECT_TRUE(run.err == Failure("Unable to initialize MDF File") || run.err == Failure()) << run.err;
    }
}

TEST_F(Plenweb, TheMinimalSampleDrawsItsTwoStreets)
{
    const std::string sample = PLENVIA_SOURCE_DIR "/samples/minimal";
    // The committed design file is what its description gives.
    dgnwrite::Bytes built;
    std::string error;
    // A failed build must stop the test, as the comparison that follows needs the built bytes.
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(readFile(sample + "/roads.txt"), built, error), 0) << error;
    const std::string committed = readFile(sample + "/roads.dgn");
    EXPECT_EQ(std::string(built.begin(), built.end()), committed)
        << "run dgnwrite on samples/minimal/roads.txt";

    // plenweb runs in the sample's folder (its paths are relative to it).
    const RunResult run = Start({"-f", "files.lst", "-m", "minimal.mdf", "-o", File("map.cgm"), "-a", "-N",
                                 "localhost", "-L", File("features.txt")},
                                sample);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0.0015625\n"); // 100 m over 64000 picture units
    EXPECT_EQ(run.err, "");
    // Two streets give two lines. The second starts at 1602, so the first element takes 1602 -
    // 1536 = 66 bytes. The path is written as the list gives it, relative to the sample's folder.
    EXPECT_EQ(readFile(File("features.txt")), "ROADS|1|10|20|1|301|1|0|roads.dgn|1536\n"
                                              "ROADS|1|10|20|2|301|1|0|roads.dgn|1602\n");
    const std::string picture = readFile(File("map.cgm"));
    // The 100 m span 64000 picture units around the middle, from -32000 to 32000, and the two
    // streets cross at 0,0.
    EXPECT_NE(picture.find("LINE -32000 0 32000 0;"), std::string::npos);
    EXPECT_NE(picture.find("LINE 0 -32000 0 32000;"), std::string::npos);
    // The 10 and 20 are the same numbers as in the feature list above, filled into the link of the
    // street.
    EXPECT_NE(picture.find("http://localhost/roads?sid=10&gid=20&session="), std::string::npos);
}

TEST_F(Plenweb, TheMarkerFileNamesTheSession)
{
    // The marker file need not exist: its base name still becomes the session
    // name, and the run goes on without markers.
    const std::string sample = PLENVIA_SOURCE_DIR "/samples/minimal";
    // The last separator in this path is a backslash, so the base name is sess42.mrk and the
    // session sess42. The folder part does not exist, so the file cannot be opened.
    const std::string marker = dir_.str() + "/C:\\maps/tmp\\sess42.mrk";
    const RunResult run = Start({"-f", "files.lst", "-m", "minimal.mdf", "-o", File("map.cgm"), "-a", "-N",
                                 "localhost", "-M", marker, "-r", File("run.log")},
                                sample);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(readFile(File("map.cgm")).find("http://localhost/roads?sid=10&gid=20&session=sess42"),
              std::string::npos);
    // This line is the whole report: at the default detail level the loader adds no notes for a
    // good MDF.
    EXPECT_EQ(readFile(File("run.log")), "Unable to open MARKER file  :  " + marker + "\n");
}

} // namespace
} // namespace driver
