// WriteMdf: the exact bytes of every layout rule, the write that never
// truncates the previous file, MakeBackup and JoinSelected. Every file
// written here must also load through the generator's loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "AdminFixture.h"
#include "testsupport/Files.h"

namespace {

using namespace admintest;
using namespace editors;
using document::MdfText;
using document::WriteMdf;

// Gives a heading as lines with a blank line before and after it. Two groups without sections are
// therefore parted by two blank lines.
std::vector<std::string> Group(const char* title)
{
    return {"", ";================================", title, ""};
}

// The left side is taken by value, so a chain of + keeps extending one list. A braced list cannot
// be an operand of +, which is why the expected texts spell out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The order is that of the file, and a group keeps its heading even when it has no section.
const std::vector<std::string> kNoDefinitions = Group("; Data Source Connections") + Group("; Feature Sets") +
                                                Group("; Feature Views") + Group("; Display Thresholds") +
                                                Group("; Display Sets") + Group("; Display Rules") +
                                                Group("; Autoscale Rules");

class Writer : public ::testing::Test, public DocumentFixture {
protected:
    testsupport::TempDir dir{"writer"};

    // Writes the document and checks the generator loads the file.
    std::string writeAndLoad()
    {
        // The path is the same on every call, so a second call in a test saves over the first
        // file. EXPECT is used because a failing ASSERT returns without a value, which a function
        // returning a string does not allow.
        const std::string path = dir / "map.mdf";
        EXPECT_TRUE(WriteMdf(doc, path, kStamp));
        EXPECT_EQ(GeneratorLoadProblems(path), "");
        return testsupport::readFile(path);
    }
};

TEST_F(Writer, MapPropertiesOnlyGiveTheHeaderAndTheSevenHeadings)
{
    openMap();
    EXPECT_EQ(writeAndLoad(), Crlf(HeaderLines("Roads", "Road network") + kNoDefinitions));
}

TEST_F(Writer, EveryKindInItsGroupWithItsKeysInOrder)
{
    openMap();
    TalvenProject project(dir);
    // Definitions are created before the ones that name them: rules and the source first, then
    // sets, views and the display set. The file has its own order, with data sources first and
    // display rules near the end.
    displayRule("Hydrant", "23");
    auto& rule = displayRule("Tree", "22");
    rule.setFontMap(testsupport::sourcePath("samples/project/fonts/fontmap.txt"));
    rule.setFontName("SYMBOLS");
    // Set after the font map and font, yet colormap comes first in the expected section: the key
    // order does not depend on the order of the setters.
    rule.setColorMap(project.seed);
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Fill, "12"));
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Style, "0"));
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Weight, "31"));
    rule.setCharSize("6");
    rule.setFontChar("T");
    ASSERT_TRUE(rule.ok());
    talvenSource("Utility", project);
    // Entry 101 is one of the lines TalvenProject puts into feature.dta. Only its number reaches
    // the file, as features=101.
    talvenFeatureSet("Hydrants", "Utility", {TalvenEntry("Hydrant", 101)});
    // Given as water, fire and expected as fire,water: the markers are written in sorted order.
    markerSet("Incidents", {"water", "fire"});
    featureView("Hydrants", "Hydrants", "Hydrant", "http://%site_ip%/h.asp?fnum=%fnum%");
    featureView("Markers", "Incidents");
    threshold("All", "0", "");
    // Accepting the window normalises the number, so 12.50 is written as 12.5.
    threshold("Detail", "12.50", "250");
    // The views are passed as Markers, Hydrants but expected as display=Hydrants,Markers, so the
    // order of selecting has no effect. Hydrants may stand in both lists.
    displaySet("Base", "All", {"Markers", "Hydrants"}, {"Hydrants"});
    // The key for the third argument depends on the rule type: 10 becomes margin here, while 3
    // becomes rangemult in the next rule.
    autoscaleRule("Fit", kSessionFit, "10", "50", "400");
    // The limits are normalised too: the blank inside 1 000 is dropped, giving 1000, and 1E4 is
    // written out as 10000.
    autoscaleRule("Triple", kRangeMult, "3", "1 000", "1E4");

    // Builds 1,2,3 and so on up to 63. The test never picks classes, so a feature set on a Talven
    // source is expected to carry this whole list by itself.
    std::string talvenClass;
    for (int i = 1; i <= 63; ++i) talvenClass += (i > 1 ? "," : "") + std::to_string(i);
    // Sections inside a group follow the order in which they were added, so Hydrant comes before
    // Tree and All before Detail. The comparison covers the whole file, so an extra blank line or
    // key fails it as well.
    const std::vector<std::string> expected =
        HeaderLines("Roads", "Road network") + Group("; Data Source Connections") +
        std::vector<std::string>{"[DATASOURCE Utility]",     "type=TLVdirect",
                                 "dbname=" + project.config, "seedfile=" + project.seed,
                                 "displayrule=DEFAULT",      ""} +
        Group("; Feature Sets") +
        std::vector<std::string>{"[FEATURESET Hydrants]",
                                 "connect=Utility",
                                 "class=" + talvenClass,
                                 "features=101",
                                 "",
                                 "[FEATURESET Incidents]",
                                 "connect=PLX_SESSION_MARKERS",
                                 "features=fire,water",
                                 ""} +
        Group("; Feature Views") +
        std::vector<std::string>{"[FEATUREVIEW Hydrants]",
                                 "featureset=Hydrants",
                                 "displayrule=Hydrant",
                                 "click=http://%site_ip%/h.asp?fnum=%fnum%",
                                 "",
                                 "[FEATUREVIEW Markers]",
                                 "featureset=Incidents",
                                 ""} +
        Group("; Display Thresholds") +
        std::vector<std::string>{
            "[THRESHOLD All]",    "type=PLX_BY_RANGE", "minwidth=0",    "maxwidth= ",   "",
            "[THRESHOLD Detail]", "type=PLX_BY_RANGE", "minwidth=12.5", "maxwidth=250", ""} +
        Group("; Display Sets") +
        std::vector<std::string>{"[DISPLAYSET Base]", "threshold=All", "display=Hydrants,Markers",
                                 "hotspot=Hydrants", ""} +
        Group("; Display Rules") +
        std::vector<std::string>{"[DISPLAYRULE Hydrant]",
                                 "color=23",
                                 "",
                                 "[DISPLAYRULE Tree]",
                                 "colormap=" + project.seed,
                                 "fontmap=" + testsupport::sourcePath("samples/project/fonts/fontmap.txt"),
                                 "font=SYMBOLS",
                                 "color=22",
                                 "fillcolor=12",
                                 "style=0",
                                 "weight=31",
                                 "charsize=6",
                                 "fontchar=T",
                                 ""} +
        Group("; Autoscale Rules") +
        std::vector<std::string>{"[AUTOSCALE Fit]",    "type=PLX_SESSION_FIT", "margin=10",
                                 "minwindow=50",       "maxwindow=400",        "",
                                 "[AUTOSCALE Triple]", "type=PLX_RANGE_MULT",  "rangemult=3",
                                 "minwindow=1000",     "maxwindow=10000",      ""};
    EXPECT_EQ(writeAndLoad(), Crlf(expected));
}

TEST_F(Writer, KeyOmissions)
{
    openMap();
    TalvenProject project(dir);
    talvenSource("Utility", project); // no display rule of its own: DEFAULT
    // Picks another line of feature.dta than the test above, so the number in features= is seen to
    // follow the chosen entry.
    talvenFeatureSet("Trees", "Utility", {TalvenEntry("Tree", 102)});
    featureView("Plain", "Trees");                     // "(none)" and an empty URL: neither key
    threshold("Wide", "100", "");                      // an empty maximum: a single blank
    displaySet("OnlyHotspots", "Wide", {}, {"Plain"}); // nothing for display: no display key
    std::string talvenClass;
    for (int i = 1; i <= 63; ++i) talvenClass += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(
        writeAndLoad(),
        Crlf(HeaderLines("Roads", "Road network") + Group("; Data Source Connections") +
             std::vector<std::string>{"[DATASOURCE Utility]", "type=TLVdirect", "dbname=" + project.config,
                                      "seedfile=" + project.seed, "displayrule=DEFAULT", ""} +
             Group("; Feature Sets") +
             std::vector<std::string>{"[FEATURESET Trees]", "connect=Utility", "class=" + talvenClass,
                                      "features=102", ""} +
             Group("; Feature Views") +
             std::vector<std::string>{"[FEATUREVIEW Plain]", "featureset=Trees", ""} +
             Group("; Display Thresholds") +
             std::vector<std::string>{"[THRESHOLD Wide]", "type=PLX_BY_RANGE", "minwidth=100",
                                      "maxwidth= ", ""} +
             Group("; Display Sets") +
             std::vector<std::string>{"[DISPLAYSET OnlyHotspots]", "threshold=Wide", "hotspot=Plain", ""} +
             Group("; Display Rules") + Group("; Autoscale Rules")));
}

TEST_F(Writer, NewDocumentKeepsItsUnacceptedDefaultRuleAndLeavesOutTheUnnamedSource)
{
    // Only the layout is filled in and accepted below; the rule and the data source that
    // startNew() creates are left untouched.
    doc.startNew();
    doc.layout().setName("City Roads");
    doc.layout().setDescription("Town");
    ASSERT_TRUE(doc.layout().ok());
    // The DEFAULT rule with every list at "(default)" is its section line
    // alone; New's data source has no name yet and is left out.
    EXPECT_EQ(writeAndLoad(),
              Crlf(HeaderLines("City Roads", "Town") + Group("; Data Source Connections") +
                   Group("; Feature Sets") + Group("; Feature Views") + Group("; Display Thresholds") +
                   Group("; Display Sets") + Group("; Display Rules") +
                   std::vector<std::string>{"[DISPLAYRULE DEFAULT]", ""} + Group("; Autoscale Rules")));
}

TEST_F(Writer, ADataSourceWithoutAServerIsLeftOut)
{
    // plenweb requires a data source's type and would refuse the whole map.
    openMap();
    // Named, but with no server chosen there is no type to write. The expected text is the same as
    // for a map without definitions.
    auto& source = static_cast<frmDataSource&>(doc.add(Kind::DataSource));
    source.setName("Pending");
    EXPECT_EQ(writeAndLoad(), Crlf(HeaderLines("Roads", "Road network") + kNoDefinitions));
}

TEST_F(Writer, ColoursReadFromAFileAreWrittenBack)
{
    openMap();
    // No ok() follows on the layout, so the colours must reach the file straight from this call.
    doc.layout().setColors("#203040", "#c0a060");
    const std::string text = writeAndLoad();
    // The searched text runs on to the next heading, which also fixes the two colours as the last
    // keys of the header. Of the two blank lines, one ends the header and the other begins the
    // group.
    EXPECT_NE(
        text.find("description=Road network\r\nframecolor=#203040\r\nbordercolor=#c0a060\r\n\r\n\r\n;="),
        std::string::npos);
}

TEST_F(Writer, ADeletedSlotIsSkippedAndReusedInItsPosition)
{
    openMap();
    displayRule("First", "1");
    displayRule("Second", "2");
    displayRule("Third", "3");
    // closeBox() asks its question during the call, so the answer has to be queued before it.
    ui.answers.push_back(common::Answer::Yes); // Remove this form and all associated data?
    doc.displayRule(2).closeBox();
    ASSERT_FALSE(doc.displayRule(2).live());
    std::string text = writeAndLoad();
    EXPECT_EQ(text.find("Second"), std::string::npos);
    // The deleted rule left slot 2 free and the next rule added takes it. Fourth is therefore
    // written between First and Third although it was created last.
    auto& reused = displayRule("Fourth", "4");
    EXPECT_EQ(reused.slot(), 2);
    text = writeAndLoad();
    const std::size_t first = text.find("[DISPLAYRULE First]"), fourth = text.find("[DISPLAYRULE Fourth]"),
                      third = text.find("[DISPLAYRULE Third]");
    EXPECT_LT(first, fourth);
    EXPECT_LT(fourth, third) << "the reused slot 2 comes before slot 3";
}

TEST_F(Writer, EditsNeverAcceptedAreWritten)
{
    openMap();
    auto& rule = displayRule("Roads", "1");
    // The rule was accepted with colour 1 and is now opened again. Choosing 7 without another ok()
    // is enough for the file to get 7.
    rule.restore();
    ASSERT_TRUE(rule.chooseListEntry(RuleList::Color, "7"));
    // The minimum is never set and comes out as a single blank, while the maximum keeps its
    // trailing letters.
    auto& fresh = static_cast<frmThreshold&>(doc.add(Kind::Threshold));
    fresh.setName("Pending");
    fresh.setMaximum("12abc"); // not normalised: OK was never pressed
    const std::string text = writeAndLoad();
    EXPECT_NE(text.find("[DISPLAYRULE Roads]\r\ncolor=7\r\n"), std::string::npos);
    EXPECT_NE(text.find("[THRESHOLD Pending]\r\ntype=PLX_BY_RANGE\r\nminwidth= \r\nmaxwidth=12abc\r\n"),
              std::string::npos);
}

TEST_F(Writer, NamesOfSetsAndViewsAreTrimmedTheOthersWrittenAsTyped)
{
    openMap();
    TalvenProject project(dir);
    auto& source = static_cast<frmDataSource&>(doc.add(Kind::DataSource));
    source.setName(" Utility "); // never accepted: NameCheck would refuse the blanks
    // The server and database are needed although only the name is tested: a source without a
    // server is left out of the file, and there would be no section line to find.
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    source.dbnameChosen(project.config);
    auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
    // The trailing blank has to survive in the section line of a display rule, whereas the data
    // source above loses the blanks on both sides.
    rule.setName("Red ");
    // The qualifier is needed: the new variable is already in scope inside its own initialiser, so
    // a plain text() would name the string and not the method.
    const std::string text = DocumentFixture::text();
    EXPECT_NE(text.find("[DATASOURCE Utility]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[DISPLAYRULE Red ]\r\n"), std::string::npos);
}

TEST_F(Writer, ANumberIsWrittenWithAPointInEveryLocale)
{
    openMap();
    threshold("Detail", "0,5", "1 234,5"); // read as a person's number reads: 0 and 1234
    const std::string text = writeAndLoad();
    EXPECT_NE(text.find("minwidth=0\r\nmaxwidth=1234\r\n"), std::string::npos) << text;
}

TEST_F(Writer, NeverTruncatesTheFileInPlace)
{
    openMap();
    const std::string path = dir / "map.mdf";
    // A known old content lets the checks below tell a replaced file from one that was kept.
    testsupport::writeFile(path, "previous");
    ASSERT_TRUE(WriteMdf(doc, path, kStamp));
    // A search with rfind from position 0 can match only at the start, so this asks whether the
    // file begins with the header's line of equals signs.
    EXPECT_EQ(testsupport::readFile(path).rfind(";=", 0), 0u);

    // An existing target that is not writable is a failure; the file stays.
    testsupport::writeFile(path, "previous");
    ::chmod(path.c_str(), 0444);
    // Root may write in spite of the mode bits, so the refusal can be expected only for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteMdf(doc, path, kStamp));
        EXPECT_EQ(testsupport::readFile(path), "previous");
    }
    ::chmod(path.c_str(), 0644);

    // A missing folder: nothing written, no temp file left anywhere.
    EXPECT_FALSE(WriteMdf(doc, dir / "missing/map.mdf", kStamp));
    // The iterator does not descend, but a newly created missing folder would itself be an entry.
    // A count of 1 therefore means that neither that folder nor a temporary file remains from the
    // writes above.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "only map.mdf";
}

TEST_F(Writer, BackslashPathsAreWrittenAsTypedAndOpenedAsSlashes)
{
    openMap();
    // A backslash is an ordinary character in a POSIX file name. Without the conversion the file
    // would land beside the temporary folder, under a name containing the backslash, and the path
    // checked below would not exist.
    const std::string path = dir.str() + "\\map.mdf";
    ASSERT_TRUE(WriteMdf(doc, path, kStamp));
    EXPECT_TRUE(testsupport::fileExists(dir / "map.mdf"));
}

// --- MakeBackup ---

class Backup : public ::testing::Test {
protected:
    testsupport::TempDir dir{"backup"};
    // MakeBackup works from the path alone, so these tests need no document, only the scripted
    // answers and the record of the boxes shown.
    testsupport::ScriptedUi ui;
};

TEST_F(Backup, CopiesTheFileOverTheBakName)
{
    const std::string path = dir / "roads.mdf";
    testsupport::writeFile(path, "version 2");
    // An older backup already exists and is replaced without a question.
    testsupport::writeFile(dir / "roads.BAK", "version 1");
    EXPECT_TRUE(document::MakeBackup(path, ui));
    EXPECT_EQ(testsupport::readFile(dir / "roads.BAK"), "version 2");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Backup, AShortPathCannotBeSaved)
{
    // Four characters are too few for a file name: the result is false, which stops the save, and
    // the user gets a message without a choice.
    EXPECT_FALSE(document::MakeBackup("a.md", ui));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.titledTexts()[0], "ERROR: Error in file name.  Cannot make backup MDF file.");
    EXPECT_EQ(ui.boxes[0].request.icon, common::MessageIcon::Exclamation);
    EXPECT_TRUE(document::MakeBackup("a.mdf", ui)) << "five characters: no file yet, nothing to back up";
}

TEST_F(Backup, NoFileYetMeansNoBackup)
{
    // A first save has nothing to copy. That counts as success, so the save can go on without a
    // message.
    EXPECT_TRUE(document::MakeBackup(dir / "new.mdf", ui));
    EXPECT_FALSE(testsupport::fileExists(dir / "new.BAK"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Backup, ADocumentNamedLikeItsBackupHasNone)
{
    // The backup name would be the document's own name. No copy is wanted then, and the contents
    // must come through unchanged.
    const std::string path = dir / "roads.BAK";
    testsupport::writeFile(path, "the document");
    EXPECT_TRUE(document::MakeBackup(path, ui));
    EXPECT_EQ(testsupport::readFile(path), "the document");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Backup, ACopyFailureAsksWhetherToSaveAnyway)
{
    const std::string path = dir / "roads.mdf";
    testsupport::writeFile(path, "version 2");
    // The backup's name is taken by a folder: the copy cannot replace it.
    std::filesystem::create_directory(dir / "roads.BAK");
    // The result follows the answer: No stops the save, Yes lets it go on without a new backup.
    for (common::Answer answer : {common::Answer::No, common::Answer::Yes}) {
        // Without clearing, the second pass would find two boxes and fail the size check.
        ui.boxes.clear();
        ui.answers = {answer};
        EXPECT_EQ(document::MakeBackup(path, ui), answer == common::Answer::Yes);
        ASSERT_EQ(ui.boxes.size(), 1u);
        const common::MessageBoxRequest& box = ui.boxes[0].request;
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(box.buttons, common::MessageButtons::YesNo);
        EXPECT_EQ(box.icon, common::MessageIcon::Question);
        // The text opens with the system's own description, whose wording can differ, so only the
        // end and the file name are compared.
        const std::string tail = "\nCannot overwrite existing backup file.  Continue save?";
        // Guards the subtraction below: with a shorter text the unsigned difference would wrap
        // around and substr would throw. Strictly greater also demands some description before the
        // tail.
        ASSERT_GT(box.text.size(), tail.size());
        EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail);
        EXPECT_NE(box.text.find("roads.BAK"), std::string::npos) << "the system's description names the file";
    }
}

TEST(JoinSelected, SelectedEntriesInListOrder)
{
    using document::JoinSelected;
    // The flags belong to the entries by position. The result keeps the list order, and a list
    // with nothing selected gives an empty string without a stray comma.
    EXPECT_EQ(JoinSelected({"A", "B", "C"}, {true, false, true}), "A,C");
    EXPECT_EQ(JoinSelected({"A", "B"}, {false, false}), "");
    EXPECT_EQ(JoinSelected({"Main Roads", "b"}, {true, true}), "Main Roads,b");
    // A Selection orders itself: inserted as roads, Alpha, ROADS it comes out as
    // Alpha,ROADS,roads. Spellings that differ only in case remain separate entries.
    Selection selection;
    selection.insert("roads");
    selection.insert("Alpha");
    selection.insert("ROADS");
    EXPECT_EQ(JoinSelected(selection), "Alpha,ROADS,roads") << "alphabetical without regard to case";
    EXPECT_EQ(JoinSelected(Selection{}), "");
}

} // namespace
