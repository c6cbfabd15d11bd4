// Every editor's fields, OK rule, checks and extra behaviour, driven as a
// user drives them: the rule editors, the set, view and data source
// editors with their TALVEN and session-marker paths, and the extended
// properties dialog.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "testsupport/Files.h"

#include <filesystem>

namespace {

using namespace admintest;
using namespace editors;
using common::Answer;
using common::MessageIcon;

// Joins the test framework with the fixture that supplies the document, the recorded message boxes
// and the helpers. GoogleTest creates a new object for each test, so no definitions or boxes carry
// over from one test to the next.
class Editors : public ::testing::Test, public DocumentFixture {
protected:
    testsupport::TempDir dir{"editors"};

    // The document hands out its general editor type, and the cast down to Editor is not checked.
    // Kind and Editor must therefore name the same sort of definition. The new editor has a name
    // but has not been accepted with OK.
    template <typename Editor>
    Editor& added(Kind kind, const std::string& name)
    {
        auto& editor = static_cast<Editor&>(doc.add(kind));
        editor.setName(name);
        return editor;
    }
};

// --- Display rules ---

TEST_F(Editors, DisplayRuleOkRule)
{
    openMap();
    auto& rule = added<frmDisplayRule>(Kind::DisplayRule, "Roads");
    EXPECT_FALSE(rule.okEnabled()) << "a name alone is no rule";
    // Style "0" is a real style, so it must enable OK although it looks like nothing.
    ASSERT_TRUE(rule.chooseListEntry(RuleList::Style, "0"));
    EXPECT_TRUE(rule.okEnabled()) << "only \"(default)\" counts as unset";
    ASSERT_TRUE(rule.chooseListEntry(RuleList::Style, kDefaultEntry));
    EXPECT_FALSE(rule.okEnabled());
    // Each text field has to enable OK by itself, so it is emptied again before the next one is
    // tried.
    for (auto set :
         {&frmDisplayRule::setFontName, &frmDisplayRule::setCharSize, &frmDisplayRule::setFontChar}) {
        (rule.*set)("x");
        EXPECT_TRUE(rule.okEnabled());
        (rule.*set)("");
        EXPECT_FALSE(rule.okEnabled());
    }
    EXPECT_FALSE(rule.chooseListEntry(RuleList::Style, "8")) << "styles 0 to 7";
    EXPECT_FALSE(rule.chooseListEntry(RuleList::Weight, "32"));
    // 7 would be in range, but "07" is not one of the entries, so the text has to match an entry
    // and not just its number.
    EXPECT_FALSE(rule.chooseListEntry(RuleList::Color, "07"));
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Fill, "255"));
    EXPECT_EQ(frmDisplayRule::listEntries(RuleList::Style),
              (std::vector<std::string>{"(default)", "0", "1", "2", "3", "4", "5", "6", "7"}));
    // "(default)" and the colours 0 to 255 make 257 entries.
    EXPECT_EQ(frmDisplayRule::listEntries(RuleList::Color).size(), 257u);
}

TEST_F(Editors, ClearingTheFontResourceDisablesTheFontNameButKeepsIt)
{
    openMap();
    auto& rule = added<frmDisplayRule>(Kind::DisplayRule, "Trees");
    EXPECT_FALSE(rule.fontNameEnabled());
    rule.setFontMap("fonts.fmp");
    EXPECT_TRUE(rule.fontNameEnabled());
    rule.setFontName("SYMBOLS");
    // Emptying the font map locks the font name field but must not erase what was typed there.
    rule.setFontMap("");
    EXPECT_FALSE(rule.fontNameEnabled());
    EXPECT_EQ(rule.fontName(), "SYMBOLS");
    EXPECT_TRUE(rule.okEnabled()) << "the font name still counts";
    ASSERT_TRUE(rule.ok());
    // The font line directly after the heading also shows that the empty font map got no line of
    // its own.
    EXPECT_NE(text().find("[DISPLAYRULE Trees]\r\nfont=SYMBOLS\r\n"), std::string::npos)
        << "and is still written";
}

TEST_F(Editors, MissingFilesOfARuleAreRefusedAtOk)
{
    openMap();
    auto& rule = added<frmDisplayRule>(Kind::DisplayRule, "Roads");
    rule.setColorMap(dir / "missing.dgn");
    EXPECT_FALSE(rule.ok());
    // Only the newest box is compared, so earlier ones do not matter.
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: File " + dir / "missing.dgn" + " does not exist.");
    EXPECT_EQ(ui.boxes.back().request.icon, MessageIcon::Exclamation);
    EXPECT_EQ(rule.takeFocusRequest(), "txtColorMap");
    // The colour map now exists, which leaves the font map as the one reason for OK to fail.
    rule.setColorMap(testsupport::sourcePath("samples/project/dgn/seed.dgn"));
    rule.setFontMap("\\\\server\\share\\fonts.rsc");
    EXPECT_FALSE(rule.ok()) << "a network share cannot be opened here";
    EXPECT_EQ(rule.takeFocusRequest(), "txtFontMap");
    // The path exists in the source tree, written here with backslashes, so OK can succeed only if
    // they are understood as separators.
    rule.setFontMap(testsupport::sourcePath("samples\\project\\fonts\\symbols.rsc"));
    EXPECT_TRUE(rule.ok()) << "backslashes are accepted";
}

TEST_F(Editors, DisplayRuleBrowsingAndTheFontMapEditor)
{
    openMap();
    TalvenProject project(dir);
    auto& rule = added<frmDisplayRule>(Kind::DisplayRule, "Roads");
    FileDialogSetup setup = rule.colorMapDialog();
    EXPECT_EQ(setup.title, "Locate Color Map");
    EXPECT_EQ(setup.initialDirectory, "") << "no data source yet";
    // From here on the document has a data source with a seed file, whose folder becomes the
    // starting folder of the dialog.
    talvenSource("Utility", project);
    // This path cannot be opened here. The dialog then starts in the seed's folder and leaves the
    // file name empty instead of presetting the share.
    rule.setColorMap("\\\\server\\share\\seed.dgn");
    setup = rule.colorMapDialog();
    EXPECT_EQ(setup.initialDirectory, project.folder) << "the folder of the highest data source's seed file";
    EXPECT_EQ(setup.fileName, "") << "a network path is not preset";
    rule.colorMapChosen(project.seed);
    EXPECT_EQ(rule.colorMap(), project.seed);
    EXPECT_EQ(rule.fontMapDialog().title, "Locate Resource File");
    EXPECT_EQ(rule.fontMapDialog().defaultSuffix, "rsc");

    std::vector<std::string> opened;
    // Replaces the start of a real text editor by a list of the paths it would have been given.
    doc.setTextEditorLauncher([&](const std::string& path) { opened.push_back(path); });
    // The suffix is in capitals to show that its case does not matter.
    const std::string fmp = dir / "fonts.FMP";
    testsupport::writeFile(fmp, "100 PLENVIA_SYMBOLS\n");
    // Of the three double-clicks only the last may open the editor: the first path ends in .rsc,
    // the second names a .fmp file that is missing, the third one exists.
    rule.setFontMap(dir / "fonts.rsc");
    rule.fontMapDoubleClicked();
    rule.setFontMap(dir / "missing.fmp");
    rule.fontMapDoubleClicked();
    rule.setFontMap(fmp);
    rule.fontMapDoubleClicked();
    EXPECT_EQ(opened, (std::vector<std::string>{fmp}));
}

// --- Thresholds ---

TEST_F(Editors, ThresholdChecks)
{
    openMap();
    // One pair of typed widths with either the expected error or the texts that the fields show
    // after OK.
    struct Case {
        const char* min;
        const char* max;
        const char* message; // null: accepted
        const char* acceptedMin;
        const char* acceptedMax;
    };
    // Equal bounds pass. "12abc" is read up to the first letter, "1 000" across its blank, and
    // "1D4" as 10000. "&H1F" is 31 and "&O17" is 15, so that pair fails on its order. The order is
    // checked before the sign: ".5" with "-3" reports the order, while "-3" without a minimum
    // reports the sign.
    const Case cases[] = {
        {"100", "100", nullptr, "100", "100"},
        {"200", "100", "'Max' value must be greater than 'Min' value.", "", ""},
        {"-1", "", "Threshold values must be positive.", "", ""},
        {"", "-5", "Threshold values must be positive.", "", ""},
        {"12abc", "", nullptr, "12", ""},
        {"", "250", nullptr, "", "250"},
        {"0", "", nullptr, "0", ""},
        {"12.50", "1 000", nullptr, "12.5", "1000"},
        {"&H1F", "&O17", "'Max' value must be greater than 'Min' value.", "", ""},
        {"1E3", "1D4", nullptr, "1000", "10000"},
        {".5", "-3", "'Max' value must be greater than 'Min' value.", "", ""},
        {"", "-3", "Threshold values must be positive.", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below covers this threshold alone.
        ui.boxes.clear();
        // The thresholds of earlier cases stay in the document, so each one gets its own name, T1,
        // T2 and so on.
        auto& threshold = added<frmThreshold>(Kind::Threshold, "T" + std::to_string(++n));
        EXPECT_EQ(threshold.thresholdType(), "BY_RANGE");
        EXPECT_TRUE(threshold.rangeVisible());
        threshold.setMinimum(c.min);
        threshold.setMaximum(c.max);
        EXPECT_EQ(threshold.ok(), c.message == nullptr) << c.min << " " << c.max;
        if (c.message) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.titledTexts()[0], std::string("ERROR: ") + c.message);
        } else {
            // An accepted value is rewritten in its normal form, so "12.50" comes back as "12.5".
            // An empty field stays empty.
            EXPECT_EQ(threshold.minimum(), c.acceptedMin);
            EXPECT_EQ(threshold.maximum(), c.acceptedMax);
        }
    }
    auto& empty = added<frmThreshold>(Kind::Threshold, "Empty");
    EXPECT_FALSE(empty.okEnabled()) << "a minimum or a maximum is needed";
    // Two blanks are not an empty field. They enable OK, and accepting turns them into "0", unlike
    // a field that was left empty.
    empty.setMinimum("  ");
    EXPECT_TRUE(empty.okEnabled()) << "blanks are text";
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.minimum(), "0") << "and read as 0";
}

TEST_F(Editors, WidthLabelsShowTheUnitOfTheRightDataSource)
{
    openMap();
    // Without any data source there is no unit to show, and the labels go without brackets.
    EXPECT_EQ(added<frmThreshold>(Kind::Threshold, "A").minLabel(), "Enter min. display width:");
    EXPECT_EQ(added<frmAutoScale>(Kind::AutoscaleRule, "A").maxLabel(), "Enter max. display width:");
    TalvenProject project(dir);
    auto& source = talvenSource("Utility", project);
    // The stored unit is two characters wide and in capitals, while unitName gives the form that
    // the labels use.
    EXPECT_EQ(source.masterUnit(), "M ") << "the seed's 'm' and a NUL read as a blank";
    EXPECT_EQ(source.unitName(), "m");
    auto& threshold = added<frmThreshold>(Kind::Threshold, "B");
    EXPECT_EQ(threshold.minLabel(), "Enter min. display width (m):");
    EXPECT_EQ(threshold.maxLabel(), "Enter max. display width (m):");
    auto& rule = added<frmAutoScale>(Kind::AutoscaleRule, "B");
    EXPECT_EQ(rule.minLabel(), "Enter min. display width (m):");
    // The session fit type has a length as its number, so its label carries the unit too.
    ASSERT_TRUE(rule.chooseRuleType(kSessionFit));
    EXPECT_EQ(rule.rangeLabel(), "Margin (m):");
}

TEST_F(Editors, WidthLabelsOfADataSourceWithoutAUnitYet)
{
    // The labels take the form with the unit whenever the data source is
    // there, even before its seed file was read (as in a new map).
    openMap();
    // The source is added but not accepted, and no seed file has been read, so its unit is empty.
    doc.add(Kind::DataSource);
    auto& threshold = added<frmThreshold>(Kind::Threshold, "A");
    // The threshold labels already count this source and show empty brackets.
    EXPECT_EQ(threshold.minLabel(), "Enter min. display width ():");
    EXPECT_EQ(threshold.maxLabel(), "Enter max. display width ():");
    auto& rule = added<frmAutoScale>(Kind::AutoscaleRule, "A");
    // The width labels of an autoscale rule wait for an accepted source, whereas its margin label
    // below does not.
    EXPECT_EQ(rule.minLabel(), "Enter min. display width:") << "no committed data source: unchanged";
    ASSERT_TRUE(rule.chooseRuleType(kSessionFit));
    EXPECT_EQ(rule.rangeLabel(), "Margin ():");
}

// --- Autoscale rules ---

TEST_F(Editors, AutoscaleRuleTypesAndChecks)
{
    openMap();
    auto& rule = added<frmAutoScale>(Kind::AutoscaleRule, "Fit");
    EXPECT_EQ(rule.ruleType(), kRangeMult);
    EXPECT_EQ(rule.number(), "") << "a new rule's number field is empty";
    EXPECT_EQ(rule.rangeLabel(), "Range Multiplier:");
    // Switching to session fit and back is what fills in the "3.0". A new rule starts as a range
    // multiplier too, but with an empty number.
    ASSERT_TRUE(rule.chooseRuleType(kSessionFit));
    EXPECT_EQ(rule.rangeLabel(), "Margin:");
    EXPECT_EQ(rule.number(), "");
    ASSERT_TRUE(rule.chooseRuleType(kRangeMult));
    EXPECT_EQ(rule.number(), "3.0");
    // The number alone is not enough, both widths are needed as well.
    EXPECT_FALSE(rule.okEnabled());
    rule.setMinimum("10");
    rule.setMaximum("20");
    EXPECT_TRUE(rule.okEnabled());

    // Normalising leaves an empty field empty: OK pressed on one only beeps.
    auto& unfinished = added<frmAutoScale>(Kind::AutoscaleRule, "Unfinished");
    unfinished.setMinimum("10");
    unfinished.setMaximum("20");
    // Remembered so that the check counts just the beep of this one OK.
    const int beeps = ui.beeps;
    EXPECT_FALSE(unfinished.ok());
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(unfinished.number(), "");
    EXPECT_FALSE(unfinished.everAccepted());
    EXPECT_TRUE(ui.boxes.empty());

    struct Case {
        const char* type;
        const char* number;
        const char* min;
        const char* max;
        const char* message;
    };
    // The limits themselves pass: a multiplier of 1 and a margin of 0 are accepted, 0.5 and -1 are
    // not. The last two cases have a good number and fail on their widths.
    const Case cases[] = {
        {kRangeMult, "1", "10", "20", nullptr},
        {kRangeMult, "0.5", "10", "20", "Scale multiplier must be greater than 1."},
        {kSessionFit, "0", "10", "20", nullptr},
        {kSessionFit, "-1", "10", "20", "Margin must be greater than 0."},
        {kSessionFit, "5", "30", "20", "'Max' value must be greater than 'Min' value."},
        {kRangeMult, "2", "-1", "20", "Threshold values must be positive."},
    };
    int n = 0;
    for (const Case& c : cases) {
        ui.boxes.clear();
        auto& r = added<frmAutoScale>(Kind::AutoscaleRule, "R" + std::to_string(++n));
        ASSERT_TRUE(r.chooseRuleType(c.type));
        // Set after the type, because choosing a type can put its own value into the number field,
        // like the "3.0" above.
        r.setNumber(c.number);
        r.setMinimum(c.min);
        r.setMaximum(c.max);
        EXPECT_EQ(r.ok(), c.message == nullptr) << c.type << " " << c.number;
        // at() throws if no box was shown, so a missing message fails the test instead of reading
        // past the end of the list.
        if (c.message) EXPECT_EQ(ui.titledTexts().at(0), std::string("ERROR: ") + c.message);
    }
}

// --- Feature views and display sets ---

TEST_F(Editors, FeatureViewAndDisplaySetOkRules)
{
    openMap();
    TalvenProject project(dir);
    talvenSource("Utility", project);
    auto& view = added<frmFeatView>(Kind::FeatureView, "Trees");
    EXPECT_FALSE(view.okEnabled()) << "no feature set to choose yet";
    // The view was created before this feature set, and the set must still appear among its
    // choices.
    talvenFeatureSet("Trees", "Utility", {TalvenEntry("Tree", 102)});
    ASSERT_TRUE(view.chooseFeatureSet("Trees"));
    EXPECT_TRUE(view.okEnabled()) << "the URL and the rule are optional";
    ASSERT_TRUE(view.ok());

    threshold("All", "0", "");
    auto& set = added<frmDisplay>(Kind::DisplaySet, "Base");
    ASSERT_TRUE(set.chooseThreshold("All"));
    EXPECT_FALSE(set.okEnabled()) << "nothing selected in either list";
    // A selection in one of the two lists is enough for OK.
    ASSERT_TRUE(set.setSelected(ViewList::Hotspot, "Trees", true));
    EXPECT_TRUE(set.okEnabled());
    ASSERT_TRUE(set.ok());
    // The blank line directly after the hotspot line shows that nothing else was written, in
    // particular no empty display line.
    EXPECT_NE(text().find("[DISPLAYSET Base]\r\nthreshold=All\r\nhotspot=Trees\r\n\r\n"), std::string::npos);
    // A view that does not exist cannot be selected.
    EXPECT_FALSE(set.setSelected(ViewList::Display, "Nothing", true));

    // Cancel brings back the selection by its text.
    set.restore();
    ASSERT_TRUE(set.setSelected(ViewList::Hotspot, "Trees", false));
    ASSERT_TRUE(set.setSelected(ViewList::Display, "Trees", true));
    set.cancel();
    EXPECT_TRUE(set.isSelected(ViewList::Hotspot, "Trees"));
    EXPECT_FALSE(set.isSelected(ViewList::Display, "Trees"));
}

// --- Data sources ---

TEST_F(Editors, TalvenDataSource)
{
    openMap();
    TalvenProject project(dir);
    auto& source = added<frmDataSource>(Kind::DataSource, "Utility");
    EXPECT_EQ(source.caption(), "New Data Source");
    EXPECT_FALSE(source.dbnameEnabled()) << "nothing before a server is chosen";
    EXPECT_FALSE(source.seedEnabled());
    // A server that is not on offer is refused, and the source stays without one until the next
    // step.
    EXPECT_FALSE(source.chooseServer("PDX"));
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    EXPECT_TRUE(source.dbnameEnabled());
    EXPECT_TRUE(source.seedEnabled());
    EXPECT_FALSE(source.connectEnabled()) << "TALVEN needs no connect string";
    EXPECT_EQ(source.dbnameDialog().filter, "INI Files (*.ini)");

    // Stands for a file picked in the dialog, which is checked at once and not only at OK.
    source.dbnameChosen(dir / "missing.ini");
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: File " + dir / "missing.ini" + " does not exist.");
    EXPECT_EQ(ui.boxes.back().request.icon, MessageIcon::Warning);
    EXPECT_FALSE(source.okEnabled());

    source.dbnameChosen(project.config);
    // Choosing the configuration file fills in the seed file as well, so the source is complete
    // and the focus moves on to OK.
    EXPECT_EQ(source.seedFile(), project.seed) << "the configuration's DefaultMasterFile";
    EXPECT_TRUE(source.okEnabled());
    EXPECT_EQ(source.takeFocusRequest(), "cmdOK");

    // A seed that went missing is refused at OK.
    std::filesystem::rename(project.seed, project.seed + ".away");
    EXPECT_FALSE(source.ok());
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: File " + project.seed + " does not exist.");
    EXPECT_EQ(source.takeFocusRequest(), "txtSeed");
    std::filesystem::rename(project.seed + ".away", project.seed);
    ASSERT_TRUE(source.ok());
    // The caption changes from "New Data Source" to the name only once the source has been
    // accepted.
    EXPECT_EQ(source.caption(), "Utility");
    EXPECT_EQ(source.displayRuleName(), "DEFAULT");
}

TEST_F(Editors, SeedFilesShorterThanTheirHeader)
{
    openMap();
    TalvenProject project(dir);
    struct Case {
        std::string bytes;
        const char* unit;
    };
    // The unit is the two bytes after the first 1120. A file that ends there gives no unit, one
    // byte more gives "F" and two give "FT". The last case needs its explicit length of 2, since a
    // plain literal would end at the NUL, which is then read as a blank.
    const Case cases[] = {{std::string(1120, 'x'), ""},
                          {std::string(1120, 'x') + "f", "F"},
                          {std::string(1120, 'x') + "ft", "FT"},
                          {std::string(1120, 'x') + std::string("k\0", 2), "K "}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string seed = dir / ("seed" + std::to_string(++n) + ".dgn");
        testsupport::writeFile(seed, c.bytes);
        auto& source = added<frmDataSource>(Kind::DataSource, "S" + std::to_string(n));
        ASSERT_TRUE(source.chooseServer(kServerTalven));
        source.setSeedFile(seed);
        source.dbnameChosen(project.config);
        // Choosing the configuration can replace the seed file by the one named in it, so the
        // short seed has to be set once more before OK.
        source.setSeedFile(seed);
        ASSERT_TRUE(source.ok());
        EXPECT_EQ(source.masterUnit(), c.unit);
    }
}

TEST_F(Editors, LeavingTheDataSourceFieldReportsAMissingFile)
{
    openMap();
    auto& source = added<frmDataSource>(Kind::DataSource, "Utility");
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    // Sets the text as typing does. The file is looked for only when the field is left.
    source.setDbname(dir / "missing.ini");
    EXPECT_TRUE(ui.boxes.empty()) << "typing alone runs nothing";
    source.dbnameLeft();
    // This message names no file, unlike the one after choosing in the dialog.
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: File does not exist.");
}

// --- Feature sets ---

class FeatureSets : public Editors {
protected:
    // The order matters: the map has to be open before a source can be added, and the source needs
    // the project files. Each test below starts with the accepted source "Utility".
    void SetUp() override
    {
        openMap();
        project_ = std::make_unique<TalvenProject>(dir);
        talvenSource("Utility", *project_);
    }
    // Uses EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot
    // stand in a function that returns a reference.
    frmFeature& newSet(const std::string& source)
    {
        auto& set = added<frmFeature>(Kind::FeatureSet, "Set");
        EXPECT_TRUE(set.chooseSource(source));
        return set;
    }
    // Finds the entry by its text, as positions shift when entries move between the lists. A text
    // that is not there marks nothing, and the checks after it would show that.
    void mark(frmFeature& set, const std::string& entry)
    {
        const std::vector<std::string> entries = set.availableEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) set.markAvailable(i, true);
    }
    // Built in SetUp and kept for the whole test, so that tests can make further sources from the
    // same project.
    std::unique_ptr<TalvenProject> project_;
};

TEST_F(FeatureSets, TheTalvenCatalogue)
{
    auto& set = newSet("Utility");
    // The line that opens the dialog for extended features comes first, followed by the three
    // features of the catalogue.
    EXPECT_EQ(set.availableEntries(),
              (std::vector<std::string>{"-- Add CAD Features --", TalvenEntry("Hydrant", 101),
                                        TalvenEntry("Tree", 102), TalvenEntry("Water Main", 201)}))
        << "the first line and the numbers below 1 are never entries";
    EXPECT_FALSE(set.okEnabled());
    EXPECT_TRUE(set.includeExcludeEnabled());
    mark(set, TalvenEntry("Tree", 102));
    // Marked in the reverse order on purpose: the selected list shows Hydrant first all the same.
    mark(set, TalvenEntry("Hydrant", 101));
    set.add();
    EXPECT_EQ(set.selectedEntries(),
              (std::vector<std::string>{TalvenEntry("Hydrant", 101), TalvenEntry("Tree", 102)}));
    EXPECT_EQ(set.availableCount(), 2u);
    EXPECT_TRUE(set.okEnabled());
    // The file gets the numbers of the features, not their names.
    EXPECT_EQ(set.storedValues().features, "101,102");

    // Takes over everything but the pseudo entry, which stays in the available list.
    set.addAll();
    EXPECT_EQ(set.availableEntries(), (std::vector<std::string>{"-- Add CAD Features --"}));
    EXPECT_EQ(set.storedValues().features, "") << "every feature: an empty list";
    set.setExclude(true);
    // An empty list already means every feature, so leaving out all of them needs a sign of its
    // own, the dash.
    EXPECT_EQ(set.storedValues().features, "-");
    std::string all;
    // Builds "1,2,3" and so on up to 63, with a comma before each number but the first.
    for (int i = 1; i <= 63; ++i) all += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(set.storedValues().classList, all);
    // A class list set from outside takes the place of the 63 computed numbers.
    set.setClassOverride("1,2");
    EXPECT_EQ(set.storedValues().classList, "1,2") << "a class read from the file";

    set.markSelected(0, true);
    set.removeMarked();
    // Position 0 is the pseudo entry, so the returned Hydrant is at 1.
    EXPECT_EQ(set.availableEntries().at(1), TalvenEntry("Hydrant", 101)) << "back to the available list";
    set.removeAll();
    EXPECT_TRUE(set.selectedEntries().empty());
    EXPECT_EQ(set.availableCount(), 4u);
    EXPECT_FALSE(set.okEnabled());
}

TEST_F(FeatureSets, ExtendedFeaturesComeFromTheDialogAndAreDroppedOnRemoval)
{
    auto& set = newSet("Utility");
    std::vector<std::string> shown;
    // Plays the user of the dialog. The function runs inside add(), so the checks in it see the
    // dialog as it has just been opened.
    doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
        EXPECT_TRUE(cad.listVisible(2));
        EXPECT_FALSE(cad.listVisible(1));
        shown.push_back(std::to_string(cad.tag()) + ":" + std::to_string(cad.selection(0)));
        // Tree, state 3, colour 7.
        const auto& features = cad.entries(0);
        for (std::size_t i = 0; i < features.size(); ++i)
            if (features[i] == TalvenEntry("Tree", 102)) cad.select(0, static_cast<int>(i));
        // Positions are not values. In list 2 position 3 stands for state 3, but in list 7
        // position 8 stands for colour 7, because the colours start at 0 behind the first entry.
        cad.select(2, 3);
        cad.select(7, 8);
        EXPECT_TRUE(cad.ok());
    });
    set.markAvailable(0, true); // the pseudo entry
    set.add();
    // The parts are separated by colons, and those left on all are empty: feature 102 is first,
    // state 3 second and colour 7 seventh.
    EXPECT_EQ(set.selectedEntries(), (std::vector<std::string>{"102:3:::::7"}));
    // The dialog was opened once, with the tag 1 and the first list on its first entry.
    EXPECT_EQ(shown, (std::vector<std::string>{"1:0"}));

    // Edit passes the text and preselects from it.
    doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
        EXPECT_EQ(cad.entries(0).at(static_cast<std::size_t>(cad.selection(0))), TalvenEntry("Tree", 102));
        EXPECT_EQ(cad.selection(2), 3);
        EXPECT_EQ(cad.entries(7).at(static_cast<std::size_t>(cad.selection(7))), "7");
        // With state and colour back on the first entry only the feature remains, and the text
        // turns back into the plain catalogue entry.
        cad.select(2, 0);
        cad.select(7, 0);
        EXPECT_TRUE(cad.ok()) << "only the feature: the catalogue entry itself";
    });
    set.markSelected(0, true);
    EXPECT_TRUE(set.editEnabled());
    set.edit();
    EXPECT_EQ(set.selectedEntries(), (std::vector<std::string>{TalvenEntry("Tree", 102)}));

    // A new extended feature, then removed: dropped, not returned.
    doc.setExtendedPropertiesRunner([](frmCAD& cad) {
        cad.select(4, 5); // level 5
        cad.ok();
    });
    set.markAvailable(0, true);
    set.add();
    // Without a feature the first three parts are empty and the level stands in the fourth.
    EXPECT_EQ(set.selectedEntries(), (std::vector<std::string>{":::5", TalvenEntry("Tree", 102)}));
    set.removeAll();
    EXPECT_EQ(set.availableCount(), 4u) << "the catalogue entry came back, the extended feature did not";

    doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
        ui.beeps = 0;
        EXPECT_FALSE(cad.ok()) << "every list on -- All --";
        EXPECT_EQ(ui.beeps, 1);
        // The refused OK leaves the dialog open, so it has to be cancelled, and add() then gets
        // nothing to insert.
        cad.cancel();
    });
    set.markAvailable(0, true);
    set.add();
    EXPECT_TRUE(set.selectedEntries().empty()) << "cancelled";
}

TEST_F(FeatureSets, SessionMarkers)
{
    // This source is built in, so the set works without any of the catalogue's features.
    auto& set = newSet("SESSION_MARKERS");
    EXPECT_TRUE(set.markerMode());
    EXPECT_EQ(set.availableEntries(), (std::vector<std::string>{"Named Marker"}));
    EXPECT_FALSE(set.includeExcludeEnabled());
    // Five answers for the five questions below. " water " in blanks is trimmed, the empty one and
    // the cancelled one add nothing, the second "water" is a duplicate and reports an error, and
    // "fire" is added.
    ui.inputs = {std::string("  water "), std::string(""), std::nullopt, std::string("water"),
                 std::string("fire")};
    for (int i = 0; i < 4; ++i) set.add();
    set.addAll(); // ">>" asks as ">" does
    EXPECT_EQ(ui.inputPrompts.size(), 5u);
    EXPECT_EQ(ui.inputPrompts[0], "Enter session marker name:");
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{"ERROR: Duplicate names not allowed."}));
    // The later "fire" stands before "water", so the list is not kept in the order of entry.
    EXPECT_EQ(set.selectedEntries(), (std::vector<std::string>{"fire", "water"}));
    const FeatureSetValues values = set.storedValues();
    EXPECT_EQ(values.connect, "PLX_SESSION_MARKERS");
    // Markers have no classes, so the value is absent and not just empty, and WriteFeatureSet
    // leaves the line out.
    EXPECT_FALSE(values.classList.has_value());
    EXPECT_EQ(values.features, "fire,water");
    set.markSelected(0, true);
    set.removeMarked();
    EXPECT_EQ(set.availableEntries(), (std::vector<std::string>{"Named Marker"})) << "markers do not go back";
}

TEST_F(FeatureSets, ChangingTheSourceOfAnAcceptedSetClearsTheClassFromTheFile)
{
    // A second source on the same project, so that the change below is one of source and not of
    // content.
    talvenSource("Other", *project_);
    auto& set = newSet("Utility");
    set.setClassOverride("5");
    set.addAll();
    ASSERT_TRUE(set.ok());
    // Accepting alone must not touch the class that came from the file.
    EXPECT_EQ(set.classOverride(), "5");
    set.restore();
    // The old class belonged to the old source, so it must be gone after the next OK.
    ASSERT_TRUE(set.chooseSource("Other"));
    set.addAll();
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(set.classOverride(), "");
}

TEST_F(FeatureSets, CancelReloadsTheSourceAndPutsTheSelectionBack)
{
    auto& set = newSet("Utility");
    mark(set, TalvenEntry("Tree", 102));
    set.add();
    set.setExclude(true);
    ASSERT_TRUE(set.ok());
    // The state accepted above is now what Cancel has to bring back. The following lines change
    // both the exclude option and the selection.
    set.restore();
    set.setExclude(false);
    set.addAll();
    // Cleared just before Cancel, so the check below shows whether Cancel itself marks the
    // document as changed.
    doc.setChanged(false);
    set.cancel();
    EXPECT_EQ(set.selectedEntries(), (std::vector<std::string>{TalvenEntry("Tree", 102)}));
    // Of the four entries Tree is selected again, which leaves three.
    EXPECT_EQ(set.availableCount(), 3u);
    EXPECT_TRUE(set.exclude());
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ(set.windowState(), WindowState::Minimized);
}

} // namespace
