// ReadMdf: every key of every kind, every message with its title, icon and
// buttons, the early ends, the pass order and line order, and the round
// trip of a file the administrator wrote.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "document/MdfReader.h"
#include "testsupport/Files.h"

namespace {

using namespace admintest;
using namespace editors;
using common::Answer;
using common::MessageButtons;
using common::MessageIcon;

// The text after the header's date line.
std::string AfterDateLine(const std::string& text)
{
    // The inner find stops at the end of the first line and the outer one at the end of the
    // second. The result begins with that second CR LF, and the first line is left out of the
    // comparison too. The text must hold at least two CR LF pairs.
    return text.substr(text.find("\r\n", text.find("\r\n") + 2));
}

class Reader : public ::testing::Test, public DocumentFixture {
protected:
    testsupport::TempDir dir{"reader"};
    std::unique_ptr<TalvenProject> project_;

    // The project is built on the first call, so tests that need no data source do without it.
    // Later calls return the same object, which keeps the config and seed paths of one test
    // consistent.
    TalvenProject& project()
    {
        if (!project_) project_ = std::make_unique<TalvenProject>(dir);
        return *project_;
    }

    // Reads the text (lines joined with CR LF) as Open does.
    bool read(const std::vector<std::string>& lines)
    {
        // Each call overwrites the same file, so a test can read several texts one after the
        // other.
        const std::string path = dir / "read.mdf";
        testsupport::writeFile(path, Crlf(lines));
        // The document is closed first so that a second read in the same test does not build on
        // the definitions of the first.
        doc.closeDocument();
        doc.setPath(path);
        // Only the boxes are cleared, so they show the messages of this read alone. Answers are
        // left as they are and must be set before the call.
        ui.boxes.clear();
        return document::ReadMdf(doc, path);
    }
    std::vector<std::string> mapLines() const
    {
        // Name and description are both needed for the map properties to load, so this is the
        // smallest section the other tests can put in front of their own.
        return {"[PLX_MAPTYPE]", "name=Roads", "description=Road network"};
    }
    std::vector<std::string> with(std::vector<std::string> lines) const
    {
        // The given lines go last, so keys a test appends afterwards belong to the last section it
        // passed.
        std::vector<std::string> all = mapLines();
        all.insert(all.end(), lines.begin(), lines.end());
        return all;
    }
    std::string sourceLines() { return "[DATASOURCE Utility]"; }
    std::vector<std::string> talvenSourceSection(const std::string& name = "Utility")
    {
        return {"[DATASOURCE " + name + "]", "type=TLVdirect", "dbname=" + project().config,
                "seedfile=" + project().seed};
    }
};

TEST_F(Reader, MapPropertiesAndTheirBuffers)
{
    // 40 and 100 characters go in, 31 and 95 come out. The quotes around one colour and the blanks
    // around the other are not part of the values.
    ASSERT_TRUE(read({"[PLX_MAPTYPE]", "name=" + std::string(40, 'N'), "description=" + std::string(100, 'd'),
                      "framecolor=\"#203040\"", "bordercolor=  #c0a060  "}));
    EXPECT_EQ(doc.layout().name(), std::string(31, 'N'));
    EXPECT_EQ(doc.layout().description(), std::string(95, 'd'));
    EXPECT_EQ(doc.layout().frameColor(), "#203040");
    EXPECT_EQ(doc.layout().borderColor(), "#c0a060");
    EXPECT_EQ(doc.layout().windowState(), WindowState::Minimized);
    EXPECT_TRUE(doc.isOpen());
    // The reader fills and accepts the editors, yet a reading that reaches the end leaves the
    // document unchanged.
    EXPECT_FALSE(doc.changed());
    EXPECT_TRUE(ui.boxes.empty());

    ASSERT_TRUE(read({"[PLX_MAPTYPE]", "name=Roads", "description=x"}));
    // The earlier read set #203040, so this also shows that no colour is carried over from the
    // previous document.
    EXPECT_EQ(doc.layout().frameColor(), "#000000") << "colours default to black";
}

TEST_F(Reader, AMapValueCutByItsBufferLosesTheBlanksTheCutLeavesAtItsEnd)
{
    // The buffer takes 31 (95) characters; the value is cleaned after that,
    // so a cut just behind a blank leaves no trailing blank for NameCheck.
    ASSERT_TRUE(read({"[PLX_MAPTYPE]", "name=" + std::string(30, 'N') + "  Tail",
                      "description=" + std::string(94, 'd') + " e"}));
    // The first 31 characters are 30 letters and one blank, which is then trimmed, leaving 30. In
    // the same way the description's 95 characters shrink to 94.
    EXPECT_EQ(doc.layout().name(), std::string(30, 'N'));
    EXPECT_EQ(doc.layout().description(), std::string(94, 'd'));
    EXPECT_EQ(doc.layout().windowState(), WindowState::Minimized) << "the map properties were accepted";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Reader, MapPropertiesThatCannotBeLoaded)
{
    // Name and description are left out in turn, and so is the whole section; each case has to end
    // in the same single question.
    const std::vector<std::vector<std::string>> files = {
        {"[DISPLAYRULE Red]", "color=1"}, // no map section
        {"[PLX_MAPTYPE]", "name=Roads"},  // no description
        {"[PLX_MAPTYPE]", "description=x"},
        {}, // no section at all
    };
    for (const auto& file : files) {
        ui.answers = {Answer::No};
        EXPECT_FALSE(read(file));
        // One box and no more: answering No must not lead to further messages. The ASSERT also
        // guards the index below.
        ASSERT_EQ(ui.boxes.size(), 1u);
        const common::MessageBoxRequest& box = ui.boxes[0].request;
        EXPECT_EQ(box.text, "Cannot load map properties form.  Continue reading?");
        EXPECT_EQ(box.title, "ERROR in MDF");
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        // The first file does contain a rule. It gets no slot because the map properties are
        // handled before the display rules.
        EXPECT_EQ(doc.slotCount(Kind::DisplayRule), 0);
    }
    // Yes goes on: the rule is read, the map window stays open.
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(read({"[DISPLAYRULE Red]", "color=1"}));
    EXPECT_TRUE(doc.displayRule(1).everAccepted());
    // The window is left open because its properties were never accepted; an accepted map shows as
    // Minimized in the tests above.
    EXPECT_EQ(doc.layout().windowState(), WindowState::Normal);
    // A map name the check refuses: its message, and the reading goes on.
    EXPECT_TRUE(read({"[PLX_MAPTYPE]", "name=3D", "description=x", "[DISPLAYRULE Red]", "color=1"}));
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{
                                    "ERROR: The first letter of the name must be a letter from A to Z."}));
}

TEST_F(Reader, DisplayRuleKeys)
{
    // The first rule tests how values are converted, the second how they are refused. An unknown
    // key is reported by its name alone, a refused value with its whole line.
    ASSERT_TRUE(read(
        with({"[DISPLAYRULE Trees]", "colormap=" + testsupport::sourcePath("samples/project/dgn/seed.dgn"),
              "fontmap=" + testsupport::sourcePath("samples/project/fonts/fontmap.txt"), "fontname=OLD",
              "font=SYMBOLS", "color=12abc", "fillcolor=&HF", "weight=3.0", "style=x", "fontsize=9",
              "charsize=6", "fontchar=T", "Shade=1", "[DISPLAYRULE Wide]", "weight=32", "color=2.5",
              "fillcolor=-1", "style=1"})));
    const frmDisplayRule& rule = doc.displayRule(1);
    EXPECT_EQ(rule.fontName(), "SYMBOLS") << "fontname and font are one field; the later line wins";
    // The number is taken from the leading digits, so 12abc gives 12 and 3.0 gives 3. The &H
    // prefix marks hexadecimal, so &HF gives 15.
    EXPECT_EQ(rule.listChoice(RuleList::Color), "12");
    EXPECT_EQ(rule.listChoice(RuleList::Fill), "15");
    EXPECT_EQ(rule.listChoice(RuleList::Weight), "3");
    EXPECT_EQ(rule.listChoice(RuleList::Style), "0") << "no digit first: 0";
    // fontsize=9 earlier in the section brings no warning, and the charsize line after it decides
    // the value.
    EXPECT_EQ(rule.charSize(), "6");
    EXPECT_EQ(rule.fontChar(), "T");
    EXPECT_TRUE(rule.everAccepted());
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{
                                    "Warning: Unrecognized DISPLAY RULE symbol 'Shade' in MDF file.",
                                    "Warning: Unrecognized DISPLAY RULE value 'weight=32' in MDF file.",
                                    "Warning: Unrecognized DISPLAY RULE value 'color=2.5' in MDF file.",
                                    "Warning: Unrecognized DISPLAY RULE value 'fillcolor=-1' in MDF file.",
                                }));
    EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Information);
    // A refused value leaves the list on its default entry instead of on a neighbouring number:
    // weight=32 is not clamped.
    EXPECT_EQ(doc.displayRule(2).listChoice(RuleList::Weight), kDefaultEntry);
}

TEST_F(Reader, DataSourceKeys)
{
    // The unknown rule Blue comes before the valid Red, which shows that a failed lookup warns
    // without blocking a later line for the same key. The fentity line is accepted without a
    // message.
    ASSERT_TRUE(read(with({"[DISPLAYRULE Red]", "color=1", "[DATASOURCE Utility]", "type=TLVdirect",
                           "dbname=" + project().config, "seedfile=" + project().seed, "fentity=99",
                           "displayrule=Blue", "displayrule=Red", "Extra=1"})));
    const frmDataSource& source = doc.dataSource(1);
    EXPECT_EQ(source.serverType(), kServerTalven);
    EXPECT_EQ(source.displayRuleName(), "Red");
    EXPECT_TRUE(source.everAccepted());
    // No line of the section states a unit. The trailing blank belongs to the expected value and
    // must not be trimmed.
    EXPECT_EQ(source.masterUnit(), "M ");
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"Warning: Display Rule 'Blue' not found.",
                                        "Warning: Unrecognized DATA SOURCE symbol 'Extra' in MDF file."}));
    EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
}

TEST_F(Reader, DataSourceProblemsThatEndTheReading)
{
    const std::string missing = dir / "missing.ini";
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    // Each case ends the reading at one bad line. A null message stands for a text that contains
    // the temporary path and so has to be put together in the loop.
    const Case cases[] = {
        {{"type=PDX"}, "ERROR: Server Not Found"},
        {{"type=Unknown"}, "ERROR: Server Not Found"},
        {{"type=TLVdirect", "PDXServer=Main"}, "ERROR: Invalid PDX Server"},
        {{"dbname=" + missing, "type=Unknown"}, nullptr}, // line order: the dbname check comes first
        {{"type=OXAdirect", "dbname=" + project().config, "ODBC=DSN=Roads;UID=;PWD=;"},
         "ERROR: ODBC Data Source Not Found"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = with({"[DATASOURCE Utility]"});
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // The rule is placed behind the failing section on purpose: that it is accepted all the
        // same proves that the reader goes by kind and not by position in the file.
        lines.push_back("[DISPLAYRULE Red]");
        lines.push_back("color=1");
        EXPECT_FALSE(read(lines));
        const std::string expected = c.message ? c.message : "ERROR: File '" + missing + "' does not exist.";
        // The comparison takes the whole list, so these errors must end the reading at once,
        // without a question and without a second message.
        EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{expected}));
        EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
        EXPECT_EQ(doc.slotCount(Kind::DataSource), 1) << "what was read stays";
        EXPECT_TRUE(doc.displayRule(1).everAccepted()) << "display rules are read first";
        EXPECT_TRUE(doc.changed()) << "an early end leaves `changed` as the OKs set it";
    }
}

TEST_F(Reader, AMissingSeedIsAWarning)
{
    // A missing dbname file ends the reading, a missing seed file does not. The / of the temporary
    // directory binds tighter than +, so the path is complete before it is appended.
    EXPECT_TRUE(read(with({"[DATASOURCE Utility]", "type=TLVdirect", "dbname=" + project().config,
                           "seedfile=" + dir / "gone.dgn"})));
    EXPECT_EQ(ui.texts().at(0), "Seed file '" + dir / "gone.dgn" + "' does not exist.");
    EXPECT_EQ(ui.texts().at(1), "File " + dir / "gone.dgn" + " does not exist.") << "then OK refuses it";
    // The source is read and keeps its slot, but it does not count as accepted.
    EXPECT_FALSE(doc.dataSource(1).everAccepted());
}

TEST_F(Reader, FeatureSetKeys)
{
    // The five sets cover in turn an unmatched piece, exclusion, an empty feature list, session
    // markers and a source that does not exist.
    std::vector<std::string> lines = with(talvenSourceSection());
    for (const std::string& line :
         {"[FEATURESET Hydrants]", "connect=Utility", "features=101,999,12:3", "[FEATURESET Others]",
          "connect=Utility", "features=-101,102", "class=4", "[FEATURESET All]", "connect=Utility",
          "features=", "[FEATURESET Incidents]", "connect=PLX_SESSION_MARKERS", "features=-water,fire",
          "[FEATURESET Lost]", "connect=Gone", "class=1", "features=5", "Colour=2"})
        lines.push_back(line);
    // Only the set Lost raises a question, so one answer is enough.
    ui.answers = {Answer::Yes};
    ASSERT_TRUE(read(lines));
    // The number 101 is turned into the full entry text of its feature. The expected order differs
    // from that of the line, 101,999,12:3.
    EXPECT_EQ(doc.featureSet(1).selectedEntries(),
              (std::vector<std::string>{"12:3", "999", TalvenEntry("Hydrant", 101)}))
        << "a piece no entry matches is kept as it stands";
    // A single minus in front of the first number excludes the whole list, not just 101. The
    // stored text puts it back once, at the front.
    EXPECT_TRUE(doc.featureSet(2).exclude());
    EXPECT_EQ(doc.featureSet(2).storedValues().features, "-101,102");
    EXPECT_EQ(doc.featureSet(2).classOverride(), "4");
    EXPECT_EQ(doc.featureSet(3).storedValues().features, "") << "an empty value selects everything";
    EXPECT_EQ(doc.featureSet(3).availableCount(), 1u);
    // The minus of -water,fire is dropped and both names end up selected, so the set means the
    // opposite of what the same sign means for numbers.
    EXPECT_FALSE(doc.featureSet(4).exclude()) << "markers are never excluded";
    EXPECT_EQ(doc.featureSet(4).selectedEntries(), (std::vector<std::string>{"fire", "water"}));
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(doc.featureSet(slot).everAccepted()) << slot;

    // The question comes after the warnings of its section because the form is accepted only when
    // all its lines have been read.
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"Warning: Data Source 'Gone' not found.",
                                        "Warning: Unrecognized FEATURE SET symbol 'Colour' in MDF file.",
                                        "ERROR in MDF: Cannot load feature set form.  Continue reading?"}));
    // Never given a source, it writes back what it was read with.
    const FeatureSetValues kept = doc.featureSet(5).storedValues();
    // The source name, class and features survive although the lookup failed, so saving the
    // document again does not lose them.
    EXPECT_EQ(kept.connect, "Gone");
    EXPECT_EQ(kept.classList, "1");
    EXPECT_EQ(kept.features, "5");
}

TEST_F(Reader, FeatureViewDisplaySetAndThresholdKeys)
{
    // The sections depend on each other, so one fault travels on: Broken has no features, which
    // makes the view Bad invalid, which in turn makes the display set's reference to Bad fail.
    std::vector<std::string> lines = with(talvenSourceSection());
    for (const std::string& line : {"[FEATURESET Trees]",
                                    "connect=Utility",
                                    "features=102",
                                    "[FEATURESET Broken]",
                                    "connect=Utility",
                                    "[DISPLAYRULE Green]",
                                    "color=3",
                                    "[FEATUREVIEW Trees]",
                                    "featureset=Trees",
                                    "displayrule=Green",
                                    "click=http://x/?a=1",
                                    "[FEATUREVIEW Bad]",
                                    "featureset=Broken",
                                    "displayrule=Blue",
                                    "zoom=2",
                                    "[THRESHOLD All]",
                                    "type=PLX_BY_RANGE",
                                    "minwidth= ",
                                    "maxwidth=",
                                    "[THRESHOLD Odd]",
                                    "type=PLX_BY_SIZE",
                                    "maxwidth=10",
                                    "kind=1",
                                    "[DISPLAYSET Base]",
                                    "threshold=All",
                                    "display=Trees, Bad,Trees",
                                    "hotspot=Trees,Bad",
                                    "markers=Trees",
                                    "[DISPLAYSET Lost]",
                                    "threshold=None"})
        lines.push_back(line);
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
    ASSERT_TRUE(read(lines));
    // The value itself contains an equals sign, so a line has to be split at its first one only.
    EXPECT_EQ(doc.featureView(1).click(), "http://x/?a=1");
    EXPECT_EQ(doc.featureView(1).displayRule(), "Green");
    // Trees stands twice in the display line. The second mention brings no message, and the view
    // is simply selected.
    EXPECT_TRUE(doc.displaySet(1).isSelected(ViewList::Display, "Trees"));
    EXPECT_TRUE(doc.displaySet(1).isSelected(ViewList::Hotspot, "Trees"));
    EXPECT_FALSE(doc.threshold(1).everAccepted()) << "neither bound: its OK rule refuses";
    // An unknown type only warns. The upper bound of 10 is enough for the OK, although no lower
    // bound is given.
    EXPECT_TRUE(doc.threshold(2).everAccepted());
    // Pieces of a display list are not trimmed, hence the blank inside ' Bad'. The hotspot list
    // has no blank there, and its message shows that Bad is missing because its form failed.
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{
                                    "ERROR in MDF: Cannot load feature set form.  Continue reading?",
                                    "Warning: Feature 'Broken' is invalid.",
                                    "Warning: Display Rule 'Blue' is invalid.",
                                    "Warning: Unrecognized FEATURE VIEW symbol 'zoom' in MDF file.",
                                    "ERROR in MDF: Cannot load feature view form.  Continue reading?",
                                    "ERROR in MDF: Cannot load threshold form.  Continue reading?",
                                    "Warning: Invalid Threshold Type",
                                    "Warning: Unrecognized THRESHOLD symbol 'kind' in MDF file.",
                                    "Warning: Threshold 'All' not found.", // it failed its own OK
                                    "Warning: Feature View ' Bad' not found.",
                                    "Warning: Feature View hotspot 'Bad' not found.",
                                    "Warning: Unrecognized DISPLAY SET symbol 'markers' in MDF file.",
                                    "ERROR in MDF: Cannot load display set form.  Continue reading?",
                                    "Warning: Threshold 'None' not found.",
                                    "ERROR in MDF: Cannot load display set form.  Continue reading?",
                                }));
}

TEST_F(Reader, AutoscaleKeysAndTheOrderOfLines)
{
    // Early and Triple differ from Fit in how their lines are ordered and combined. A number key
    // is judged against the type in force when its line is read, so type has to come before
    // margin.
    ASSERT_TRUE(
        read(with({"[AUTOSCALE Fit]",     "type=PLX_SESSION_FIT", "margin=10",     "minwindow=50",
                   "maxwindow=400",       "[AUTOSCALE Early]",    "margin=5",      "type=PLX_SESSION_FIT",
                   "rangemult=2",         "minwindow=1",          "maxwindow=2",   "[AUTOSCALE Triple]",
                   "type=PLX_RANGE_MULT", "rangemult=3",          "minwindow=1",   "maxwindow=2",
                   "[AUTOSCALE Bad]",     "type=SESSION_FIT",     "type=PLX_ZOOM", "rangemult=4",
                   "minwindow=1",         "maxwindow=2",          "Size=3"})));
    EXPECT_EQ(doc.autoscaleRule(1).number(), "10");
    EXPECT_EQ(doc.autoscaleRule(3).number(), "3");
    // Both type lines of Bad are refused, so the rule stays the range multiplier it began as, and
    // rangemult=4 fits it. That is why no question follows for this rule.
    EXPECT_EQ(doc.autoscaleRule(4).ruleType(), kRangeMult);
    // Early begins as a range multiplier, so margin=5 is refused. After its type line it is a
    // session fit, so rangemult=2 is refused as well, and the form cannot be loaded. A type
    // without the PLX_ prefix and one with an unknown word after it get different messages; the
    // second quotes ZOOM with the prefix removed.
    EXPECT_EQ(
        ui.titledTexts(),
        (std::vector<std::string>{
            "Warning: Error in Autoscale Rule\nCannot combine 'RANGE_MULT' rule with a margin value.",
            "Warning: Error in Autoscale Rule\nCannot combine 'SESSION_FIT' rule with a range multiplier.",
            "ERROR in MDF: Cannot load autoscale rule form.  Continue reading?",
            "Warning: Unrecognized Autoscale Rule",
            "Warning: Autoscale Rule 'ZOOM' is invalid.",
            "Warning: Unrecognized AUTOSCALE RULE symbol 'Size' in MDF file.",
        }));
}

TEST_F(Reader, PassOrderExactKindWordsAndNames)
{
    // The data source's rule is defined further down the file; a section in
    // lower case is no section of the administrator's; a name keeps its case.
    std::vector<std::string> lines = with(talvenSourceSection());
    // The source section is the last one so far, so this line becomes one of its keys.
    lines.push_back("displayrule=Later");
    // The kind is matched by how the header begins, in exact case: DISPLAYRULEX still counts as a
    // display rule, while displayrule is passed over together with its color line.
    for (const std::string& line : {"[displayrule Roads]", "color=1", "[DISPLAYRULE Later]", "color=2",
                                    "[DISPLAYRULEX  Odd Name]", "color=3", "[DISPLAYRULE]", "color=4"})
        lines.push_back(line);
    ui.answers = {Answer::Yes};
    ASSERT_TRUE(read(lines));
    // Three headers out of four take a slot, including the one whose name is refused afterwards.
    // The ASSERT protects the slot numbers used below.
    ASSERT_EQ(doc.slotCount(Kind::DisplayRule), 3);
    EXPECT_EQ(doc.displayRule(1).name(), "Later");
    EXPECT_EQ(doc.displayRule(2).name(), " Odd Name") << "everything after the first blank";
    EXPECT_EQ(doc.displayRule(3).name(), "DISPLAYRULE") << "no blank: the whole text";
    EXPECT_TRUE(doc.displayRule(3).everAccepted());
    EXPECT_EQ(doc.dataSource(1).displayRuleName(), "Later");
    // The only complaint is about ' Odd Name', which begins with a blank instead of a letter. The
    // lower-case section is skipped without a message.
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{
                                    "ERROR: The first letter of the name must be a letter from A to Z.",
                                }));
}

TEST_F(Reader, ASectionWithoutLinesAndALineWithoutEquals)
{
    ui.answers = {Answer::Yes};
    // The display set stands first in the file, yet its question comes last, because display rules
    // are read before display sets. A line without an equals sign is reported whole, as if it were
    // a key.
    ASSERT_TRUE(read(with({"[DISPLAYSET Empty]", "[DISPLAYRULE Red]", "color=1", "just words"})));
    EXPECT_EQ(doc.displaySet(1).name(), "Empty");
    // A section without lines still takes a slot under its name, but its form is not accepted.
    EXPECT_FALSE(doc.displaySet(1).everAccepted());
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"Warning: Unrecognized DISPLAY RULE symbol 'just words' in MDF file.",
                                        "ERROR in MDF: Cannot load display set form.  Continue reading?"}));
    ui.answers = {Answer::No};
    // Autoscale rules are read after display sets, so answering No at the empty set means that the
    // valid header behind it is never reached.
    EXPECT_FALSE(read(with({"[DISPLAYSET Empty]", "[AUTOSCALE Fit]", "type=PLX_RANGE_MULT"})));
    EXPECT_EQ(doc.slotCount(Kind::AutoscaleRule), 0) << "No ended the reading";
}

TEST_F(Reader, RoundTrip)
{
    // Definitions are made in the order in which they refer to each other: rules, source, feature
    // sets, views, thresholds, display sets. The values are chosen so that most kinds appear in
    // more than one form.
    openMap("Millbrook", "Town centre");
    doc.layout().setColors("#203040", "#c0a060");
    displayRule("Hydrant", "23");
    auto& tree = displayRule("Tree", "22");
    // The finished rule is opened again before the edits and accepted after them; the exclusion of
    // the second feature set below follows the same steps.
    tree.restore();
    tree.setFontMap(testsupport::sourcePath("samples/project/fonts/fontmap.txt"));
    tree.setFontName("SYMBOLS");
    tree.setCharSize("6");
    tree.setFontChar("T");
    ASSERT_TRUE(tree.ok());
    auto& source = talvenSource("Utility", project());
    source.setDisplayRuleName("Hydrant");
    talvenFeatureSet("Hydrants", "Utility", {TalvenEntry("Hydrant", 101)});
    talvenFeatureSet("Everything", "Utility",
                     {TalvenEntry("Hydrant", 101), TalvenEntry("Tree", 102), TalvenEntry("Water Main", 201)});
    doc.featureSet(2).restore();
    // This makes the writer produce a list with a leading minus, which the reader has to turn back
    // into the same flag and the same three entries.
    doc.featureSet(2).setExclude(true);
    ASSERT_TRUE(doc.featureSet(2).ok());
    markerSet("Incidents", {"fire", "water"});
    featureView("Hydrants", "Hydrants", "Hydrant", "http://%site_ip%/h.asp?fnum=%fnum%");
    // With neither a rule nor a click URL given, this view covers the optional parts being absent,
    // next to a view that has both.
    featureView("Markers", "Incidents");
    // An empty upper bound must come back empty and not as 0; the next threshold has both bounds
    // for comparison.
    threshold("All", "0", "");
    threshold("Detail", "0", "250");
    displaySet("Base", "All", {"Markers"}, {"Hydrants", "Markers"});
    displaySet("Detail", "Detail", {"Hydrants"}, {});
    autoscaleRule("Fit", kSessionFit, "10", "50", "400");
    autoscaleRule("Triple", kRangeMult, "3", "1", "9");

    const std::string path = dir / "round.mdf";
    // The fixed stamp makes the written bytes repeatable, which the last comparison of this test
    // relies on.
    ASSERT_TRUE(document::WriteMdf(doc, path, kStamp));
    ASSERT_EQ(GeneratorLoadProblems(path), "");
    const std::string written = testsupport::readFile(path);

    // A second fixture brings its own document and message list, so nothing from the first can
    // hide a value the reader failed to restore.
    DocumentFixture second;
    second.doc.setPath(path);
    ASSERT_TRUE(document::ReadMdf(second.doc, path));
    // A file the administrator wrote itself must load without a single message, or the user would
    // get warnings about their own saved map.
    EXPECT_TRUE(second.ui.boxes.empty()) << second.ui.titledTexts().front();
    EXPECT_FALSE(second.doc.changed());
    for (Kind kind : kStorageOrder) {
        // Slots count from 1, so the loop includes slotCount itself.
        for (int slot = 1; slot <= second.doc.slotCount(kind); ++slot) {
            const DefinitionEditor& editor = second.doc.editor(kind, slot);
            EXPECT_TRUE(editor.everAccepted()) << editor.name();
            EXPECT_EQ(editor.windowState(), WindowState::Minimized) << editor.name();
            // The caption has to be the bare name, with nothing added to it by the loading.
            EXPECT_EQ(editor.caption(), editor.name());
        }
    }
    EXPECT_EQ(second.doc.layout().windowState(), WindowState::Minimized);
    // A different stamp is used on purpose: equality behind the date line shows that the stamp
    // affects nothing further down.
    const std::string again = document::MdfText(second.doc, document::WriteStamp{"01/02/03", "someone"});
    EXPECT_EQ(AfterDateLine(again), AfterDateLine(written)) << "byte-equal but for the date line";
    // With the original stamp the whole text has to match, including the two lines the comparison
    // above leaves out.
    EXPECT_EQ(document::MdfText(second.doc, kStamp), written);
}

TEST(SplitNulList, PiecesAndTheBufferWarning)
{
    testsupport::ScriptedUi ui;
    using V = std::vector<std::string>;
    // The length is passed because a string built from the literal alone would end at the first
    // NUL. Here 1 + 1 + 3 + 2 characters make 7; a changed literal needs a new count.
    EXPECT_EQ(document::SplitNulList(std::string("a\0b c\0\0", 7), ui), (V{"a", "b c"}));
    // Two NULs in a row end the list, so b is not returned even though it lies within the string.
    EXPECT_EQ(document::SplitNulList(std::string("a\0\0b\0\0", 6), ui), (V{"a"}))
        << "cut before the first pair";
    // A lone NUL and an empty string both give an empty list, not a list with one empty piece.
    EXPECT_EQ(document::SplitNulList(std::string("\0", 1), ui), V{});
    EXPECT_EQ(document::SplitNulList("", ui), V{});
    // A last piece without a closing NUL is still returned.
    EXPECT_EQ(document::SplitNulList("last", ui), (V{"last"}));
    EXPECT_TRUE(ui.boxes.empty());
    // The text has 9 characters, one fewer than the limit of 10, and that already brings the
    // warning. The pieces are returned nevertheless, so the message does not stop the split.
    EXPECT_EQ(document::SplitNulList(std::string("abcd\0ef\0\0", 9), ui, 10), (V{"abcd", "ef"}));
    EXPECT_EQ(ui.titledTexts(), (V{"Internal Error: Insufficitnt buffer space to read MDF file"}));
    // The value is cut at the NUL before its ends are trimmed. In the other order the blank in
    // front of the NUL would be left at the end.
    EXPECT_EQ(document::CleanProfileValue(std::string(" value \0rest", 12)), "value");
    // Tabs and line ends are trimmed as well as blanks.
    EXPECT_EQ(document::CleanProfileValue("\t x \r\n"), "x");
}

} // namespace
