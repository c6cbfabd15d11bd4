// mdfcheck end to end: the built program on files written by hand and by
// the administrator's own writer.

#include <gtest/gtest.h>

#include <regex>

#include "AdminFixture.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

namespace {

using namespace admintest;
using namespace editors;

// Runs the built program in a fixed environment: LC_ALL=C settles the form of the date in the
// written header, and USERNAME the name that stands beside it.
testsupport::ProgramResult Check(const std::vector<std::string>& arguments)
{
    testsupport::ProgramRun run;
    run.arguments = {testsupport::buildPath("admin/mdfcheck/mdfcheck")};
    run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
    run.environment = {"LC_ALL=C", "USERNAME=webadmin"};
    run.timeoutSeconds = 60;
    return testsupport::runProgram(run);
}

// A map whose faults build on each other. The display rule has an unknown symbol, the feature view
// names a feature set that is not there, and the threshold's minimum of 200 exceeds its maximum of
// 100. The display set then refers to that view and that threshold.
const std::string kHandWritten = Crlf(
    {"[PLX_MAPTYPE]", "name=Check", "description=Script test", "[DISPLAYRULE Red]", "color=1", "shade=2",
     "[FEATUREVIEW View]", "featureset=Nowhere", "displayrule=Red", "[THRESHOLD Bad]", "type=PLX_BY_RANGE",
     "minwidth=200", "maxwidth=100", "[DISPLAYSET Base]", "threshold=Bad", "display=View"});

// With the default answer the reading goes on past each "Continue reading?", so the later faults
// are reported as well. The display set's complaints follow from the earlier failures: neither
// threshold nor view was kept. Messages were shown but the reading reached the end, hence status 1
// and not 2.
TEST(MdfCheck, PrintsTheReadersMessagesInOrder)
{
    testsupport::TempDir dir("mdfcheck");
    testsupport::writeFile(dir / "hand.mdf", kHandWritten);
    const testsupport::ProgramResult result = Check({dir / "hand.mdf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "Warning: Unrecognized DISPLAY RULE symbol 'shade' in MDF file.\n"
                                    "Warning: Feature 'Nowhere' is invalid.\n"
                                    "ERROR in MDF: Cannot load feature view form.  Continue reading?\n"
                                    "ERROR: 'Max' value must be greater than 'Min' value.\n"
                                    "Warning: Threshold 'Bad' not found.\n"
                                    "Warning: Feature View 'View' not found.\n"
                                    "ERROR in MDF: Cannot load display set form.  Continue reading?\n");
}

// The same file, but the first question is answered with no. The output stops right after that
// question, so the four later lines of the test above are missing. The status is 2, and the output
// file is never made, although --write was given.
TEST(MdfCheck, AnsweringNoEndsTheReadingAndWritesNothing)
{
    testsupport::TempDir dir("mdfcheck");
    testsupport::writeFile(dir / "hand.mdf", kHandWritten);
    const testsupport::ProgramResult result =
        Check({dir / "hand.mdf", "--answer", "no", "--write", dir / "out.mdf"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError, "Warning: Unrecognized DISPLAY RULE symbol 'shade' in MDF file.\n"
                                    "Warning: Feature 'Nowhere' is invalid.\n"
                                    "ERROR in MDF: Cannot load feature view form.  Continue reading?\n");
    EXPECT_FALSE(testsupport::fileExists(dir / "out.mdf"));
}

// Round trip: a document is built through the editors, written to a file, read and saved again by
// the program, and both files are compared. Status 0 and an empty error output also require that
// neither the reading nor the save checks had anything to say.
TEST(MdfCheck, WriteReproducesAnAdministratorWrittenFile)
{
    testsupport::TempDir dir("mdfcheck");
    // A document as New makes it, with the colours a document read from a
    // file holds (New leaves them unset; a reading fills in "#000000").
    DocumentFixture made;
    TalvenProject project(dir);
    made.doc.startNew();
    made.doc.layout().setName("Utilities");
    made.doc.layout().setDescription("Water and trees");
    made.doc.layout().setColors("#000000", "#000000");
    ASSERT_TRUE(made.doc.layout().ok());
    frmDisplayRule& defaultRule = made.doc.displayRule(1);
    ASSERT_TRUE(defaultRule.chooseListEntry(RuleList::Color, "1"));
    ASSERT_TRUE(defaultRule.ok());
    frmDataSource& source = made.doc.dataSource(1);
    source.setName("Utility");
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    source.dbnameChosen(project.config);
    ASSERT_TRUE(source.ok());
    made.displayRule("Blue", "21");
    made.talvenFeatureSet("Mains", "Utility", {TalvenEntry("Water Main", 201)});
    made.markerSet("Incidents", {"fire"});
    made.featureView("Mains", "Mains", "Blue", "http://x/?fnum=%fnum%");
    made.featureView("Marks", "Incidents");
    // The lower limit of zero matters: a lowest threshold above zero draws the warning that the
    // save checks give for narrow.mdf below, and the error output would not be empty.
    made.threshold("All", "0", "");
    made.displaySet("Base", "All", {"Mains", "Marks"}, {"Mains"});
    made.autoscaleRule("Fit", kSessionFit, "10", "50", "400");
    const std::string input = dir / "map.mdf";
    // The input gets a given stamp, while the program puts its own into the output. The second
    // line is therefore the one line allowed to differ.
    ASSERT_TRUE(document::WriteMdf(made.doc, input, kStamp));

    const testsupport::ProgramResult result = Check({input, "--write", dir / "out.mdf"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::vector<std::string> in = testsupport::readLines(input),
                                   out = testsupport::readLines(dir / "out.mdf");
    // An assertion that ends the test, since the loop below indexes out by the length of in.
    ASSERT_EQ(in.size(), out.size());
    // The second line is checked by its form alone: a date of three two-digit groups, then the
    // user name that Check() sets.
    EXPECT_TRUE(std::regex_match(out[1], std::regex("; Plenvia Web Map - MDF File\\.  Created "
                                                    "[0-9][0-9]/[0-9][0-9]/[0-9][0-9] by webadmin")))
        << out[1];
    for (std::size_t i = 0; i < in.size(); ++i)
        if (i != 1) EXPECT_EQ(out[i], in[i]) << "line " << i + 1;
    // Compares the raw bytes too, line ends included, from the first empty line on. The offset is
    // found in the output and used for both files, so the headers before it must have the same
    // length.
    const std::string bytes = testsupport::readFile(dir / "out.mdf");
    EXPECT_EQ(bytes.substr(bytes.find("\r\n\r\n")),
              testsupport::readFile(input).substr(bytes.find("\r\n\r\n")));
    EXPECT_EQ(GeneratorLoadProblems(dir / "out.mdf"), "");
}

// Goes through the statuses around saving: a warning accepted, a warning refused, a file that
// cannot be written, a missing input and wrong command lines.
TEST(MdfCheck, SaveChecksAndWriteFailures)
{
    testsupport::TempDir dir("mdfcheck");
    testsupport::writeFile(dir / "narrow.mdf",
                           Crlf({"[PLX_MAPTYPE]", "name=Narrow", "description=x", "[THRESHOLD Near]",
                                 "type=PLX_BY_RANGE", "minwidth=10", "maxwidth=20"}));
    // The minimum of 10 leaves scales below it uncovered, which brings up the question. It is
    // answered with yes and the file is written; the status stays 0 because it was settled by the
    // reading alone.
    testsupport::ProgramResult result = Check({dir / "narrow.mdf", "--write", dir / "out.mdf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "Warning: You have no lower threshold limit of zero.  \n"
                                    "Map display errors may occur at very small scales.\n\nContinue SAVE?\n");
    EXPECT_TRUE(testsupport::fileExists(dir / "out.mdf"));

    // With "no" the save is refused before anything is written, which gives 3. The reading itself
    // asked nothing, otherwise the same answer could have ended it with 2.
    result = Check({dir / "narrow.mdf", "--write", dir / "refused.mdf", "--answer", "no"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find("Plenvia Web Map Administrator: Edit this threshold now?\n"),
              std::string::npos);
    EXPECT_FALSE(testsupport::fileExists(dir / "refused.mdf"));

    // The directory "missing" is never made, so the checks pass and the writing itself fails. The
    // status is 3 again, this time with a message about the file.
    result = Check({dir / "narrow.mdf", "--write", dir / "missing/out.mdf"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find("ERROR: Cannot write output file.\n"), std::string::npos);

    // A well-formed command line with no file behind it: status 2 as for a wrong one, but with a
    // message instead of the usage line.
    result = Check({dir / "absent.mdf"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError, "ERROR: MDF File does not exist.\n");

    // In order: no input file, an answer other than yes or no, a second input file, and --write
    // without a file name. None of these files needs to exist, since the arguments are refused
    // before any file is looked for.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                  {"--answer", "maybe", "a.mdf"},
                                                  {"a.mdf", "b.mdf"},
                                                  {"a.mdf", "--write"}}) {
        result = Check(wrong);
        EXPECT_EQ(result.exitStatus, 2);
        // rfind() with position 0 can match only at the start, so this checks that the output
        // begins with the usage line.
        EXPECT_EQ(result.standardError.rfind("usage: mdfcheck", 0), 0u);
    }
}

} // namespace
