// The definition life cycle driven as a user drives it: Add, type, choose,
// OK, Cancel, close; NameCheck; publishing into the other editors' lists;
// delete checks down the chain of references; slots; captions; the map
// properties; the main window's commands.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "testsupport/Files.h"

namespace {

using namespace admintest;
using namespace editors;
using common::Answer;
using common::MessageButtons;
using common::MessageIcon;

class LifeCycle : public ::testing::Test, public DocumentFixture {
protected:
    testsupport::TempDir dir{"lifecycle"};

    // Does what Add and typing do and stops short of OK, so the caller decides whether the rule
    // gets accepted. The downcast is unchecked and relies on add() returning the editor of the
    // kind it was asked for. The colour entry "3" is also the accepted value that the Cancel test
    // expects back.
    frmDisplayRule& newRule(const std::string& name)
    {
        auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
        rule.setName(name);
        rule.chooseListEntry(RuleList::Color, "3");
        return rule;
    }
};

TEST_F(LifeCycle, NameCheckTable)
{
    openMap();
    struct Case {
        const char* name;
        const char* message; // null: accepted
    };
    // The first four rows fail on the first character, the empty name included, since it has no
    // first letter. The next two begin well but hold a character outside the permitted set; \xe9
    // is a single byte above ASCII. A space is fine inside a name, even doubled, but not at its
    // end.
    const Case cases[] = {
        {"", "The first letter of the name must be a letter from A to Z."},
        {"3D Roads", "The first letter of the name must be a letter from A to Z."},
        {" Roads", "The first letter of the name must be a letter from A to Z."},
        {"_Roads", "The first letter of the name must be a letter from A to Z."},
        {"Road-1", "A name can contain only numbers, letters, spaces, and underbars."},
        {"Caf\xe9", "A name can contain only numbers, letters, spaces, and underbars."},
        {"Roads ", "A name cannot end with a space."},
        {"Main  Roads", nullptr},
        {"road_2 b", nullptr},
        {"z", nullptr},
    };
    // The rules pile up in one document, and a refused one still holds its name. A new row must
    // therefore not repeat an earlier name, or it would meet the duplicate check instead of the
    // result in its table row.
    for (const Case& c : cases) {
        ui.boxes.clear();
        ui.beeps = 0;
        auto& rule = newRule(c.name);
        const bool accepted = rule.ok();
        EXPECT_EQ(accepted, c.message == nullptr) << c.name;
        // A refused OK leaves the editor as the user needs it to correct the name: window open,
        // name box still enabled and the focus asked for there. Exactly one box and one beep are
        // expected, which is why both are reset at the top of the loop.
        if (c.message) {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
            EXPECT_EQ(ui.titledTexts()[0], std::string("ERROR: ") + c.message);
            EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
            EXPECT_EQ(ui.beeps, 1);
            EXPECT_EQ(rule.takeFocusRequest(), "txtName");
            EXPECT_EQ(rule.windowState(), WindowState::Normal);
            EXPECT_TRUE(rule.nameEnabled());
        }
    }
}

TEST_F(LifeCycle, DuplicatesAreRefusedCaseIncludedAndUnacceptedOnesCount)
{
    openMap();
    ASSERT_TRUE(newRule("Roads").ok());
    auto& second = newRule("Roads");
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: Duplicate name in Display Rule form.");
    EXPECT_TRUE(newRule("ROADS").ok()) << "Roads and ROADS are different names";

    // A definition never accepted holds its name too.
    auto& pending = static_cast<frmThreshold&>(doc.add(Kind::Threshold));
    // No OK follows, so this threshold stays unaccepted for the rest of the test. Setting the name
    // is enough to make the next threshold's OK fail.
    pending.setName("Wide");
    auto& other = static_cast<frmThreshold&>(doc.add(Kind::Threshold));
    other.setName("Wide");
    other.setMaximum("100");
    EXPECT_FALSE(other.ok());
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: Duplicate name in Threshold form.");

    // Autoscale rules: any characters, only duplicates refused, the focus stays.
    auto& fit = autoscaleRule("1:1 fit", kSessionFit, "0", "1", "2");
    EXPECT_EQ(fit.acceptedName(), "1:1 fit");
    auto& again = static_cast<frmAutoScale&>(doc.add(Kind::AutoscaleRule));
    again.setName("1:1 fit");
    again.setNumber("3");
    again.setMinimum("1");
    again.setMaximum("2");
    // Discards the focus request left from adding the editor. The empty string read after the
    // refused OK then proves that the refusal itself asked for no focus move.
    again.takeFocusRequest();
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: Duplicate name in AutoScale form.");
    EXPECT_EQ(again.takeFocusRequest(), "");
}

TEST_F(LifeCycle, OkAcceptsCommitsAndMinimises)
{
    openMap();
    // Reset after openMap(), so the flag checked after OK reflects this test's own steps. The test
    // of cancelling a new definition shows that adding and filling in a rule leave the flag clear,
    // so it is OK that sets it.
    doc.setChanged(false);
    auto& rule = newRule("Roads");
    EXPECT_EQ(rule.caption(), "New Display Rule");
    EXPECT_EQ(rule.windowState(), WindowState::Normal);
    EXPECT_EQ(rule.takeFocusRequest(), "txtName");
    EXPECT_FALSE(rule.committed());
    ASSERT_TRUE(rule.ok());
    EXPECT_TRUE(rule.committed());
    // Other editors refer to a definition by the text of its name, as chooseDisplayRule("roads")
    // does further down. A name that stays fixed once accepted keeps those references valid.
    EXPECT_FALSE(rule.nameEnabled());
    EXPECT_EQ(rule.caption(), "Roads");
    EXPECT_EQ(rule.windowState(), WindowState::Minimized);
    EXPECT_TRUE(doc.changed());

    // The caption rule: restored, "Display Rule " + name; minimised, the name.
    rule.restore();
    EXPECT_EQ(rule.caption(), "Display Rule Roads");
    rule.minimize();
    EXPECT_EQ(rule.caption(), "Roads");
    // A new editor keeps its caption when restored.
    auto& fresh = newRule("Other");
    fresh.minimize();
    fresh.restore();
    EXPECT_EQ(fresh.caption(), "New Display Rule");
}

TEST_F(LifeCycle, CancelRevertsAndNeverMarksTheDocumentChanged)
{
    openMap();
    auto& rule = newRule("Roads");
    ASSERT_TRUE(rule.ok());
    // Starting from false shows that Cancel does not set the flag, and starting from true shows
    // that it does not clear it. The flag is set before the edits, so the check covers editing and
    // cancelling together. In both rounds the colour goes 3, 9 and back to 3, and the character
    // size returns to empty because newRule() left it unset.
    for (bool changedBefore : {false, true}) {
        doc.setChanged(changedBefore);
        rule.restore();
        ASSERT_TRUE(rule.chooseListEntry(RuleList::Color, "9"));
        rule.setCharSize("4");
        rule.cancel();
        EXPECT_EQ(rule.listChoice(RuleList::Color), "3");
        EXPECT_EQ(rule.charSize(), "");
        EXPECT_EQ(rule.windowState(), WindowState::Minimized) << "the accepted values pass OK again";
        EXPECT_EQ(doc.changed(), changedBefore);
    }
    // Cancelling an accepted definition puts no question to the user, unlike the new definition in
    // the next test.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LifeCycle, CancelOnANewDefinitionAsksToRemoveIt)
{
    openMap();
    doc.setChanged(false);
    auto& rule = newRule("Roads");
    ui.answers = {Answer::No};
    rule.cancel();
    ASSERT_EQ(ui.boxes.size(), 1u);
    const common::MessageBoxRequest& box = ui.boxes[0].request;
    EXPECT_EQ(box.text, "Remove this form and all associated data?");
    EXPECT_EQ(box.title, "Are you sure?");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::Question);
    EXPECT_TRUE(rule.live());
    // The rule was added and filled in after the flag was cleared, yet the document still counts
    // as unchanged. Changing the flag is left to the confirmed removal below.
    EXPECT_FALSE(doc.changed());

    ui.answers = {Answer::Yes};
    rule.cancel();
    EXPECT_FALSE(rule.live());
    EXPECT_EQ(rule.windowState(), WindowState::Hidden);
    EXPECT_TRUE(doc.changed()) << "a deletion marks the document changed";
}

TEST_F(LifeCycle, PublishingOrderAndTheChoiceListsOfOtherEditors)
{
    openMap();
    TalvenProject project(dir);
    talvenSource("Utility", project);
    talvenFeatureSet("Trees", "Utility", {TalvenEntry("Tree", 102)});
    // The view is opened before there is a display rule in the document. The names expected below
    // must therefore reach an editor that already exists, not merely one that fills its list when
    // it is created.
    auto& view = static_cast<frmFeatView&>(doc.add(Kind::FeatureView));
    EXPECT_EQ(view.displayRuleList().entries(), (std::vector<std::string>{"(none)"}));
    // Accepted afterwards, listed at once, alphabetical without regard to case.
    displayRule("roads");
    displayRule("Parcels");
    newRule("Pending"); // never accepted: not offered
    displayRule("Alpha");
    EXPECT_EQ(view.displayRuleList().entries(),
              (std::vector<std::string>{"(none)", "Alpha", "Parcels", "roads"}));
    // Choosing a text that the list does not offer returns false. "Pending" is missing because it
    // was not accepted, and "Roads" differs from the listed "roads" in the case of one letter.
    EXPECT_FALSE(view.chooseDisplayRule("Pending"));
    EXPECT_FALSE(view.chooseDisplayRule("Roads")) << "exact text";
    EXPECT_TRUE(view.chooseDisplayRule("roads"));
    EXPECT_EQ(view.featureSetList().entries(), (std::vector<std::string>{"Trees"}));
}

TEST_F(LifeCycle, TheDefaultRuleIsListedFromItsCreationOnceAndCannotBeDeleted)
{
    doc.startNew();
    // startNew() has already put this rule into slot 1. It counts as committed without an OK, so
    // its name is published and locked from the start, while Cancel stays disabled until the first
    // OK.
    auto& rule = doc.displayRule(1);
    EXPECT_EQ(rule.name(), "DEFAULT");
    EXPECT_TRUE(rule.committed());
    EXPECT_FALSE(rule.nameEnabled());
    EXPECT_FALSE(rule.cancelEnabled());
    EXPECT_EQ(doc.committedNames(Kind::DisplayRule).names(), (std::vector<std::string>{"DEFAULT"}));
    ASSERT_TRUE(rule.chooseListEntry(RuleList::Weight, "2"));
    ASSERT_TRUE(rule.ok());
    EXPECT_TRUE(rule.cancelEnabled());
    EXPECT_EQ(doc.committedNames(Kind::DisplayRule).names(), (std::vector<std::string>{"DEFAULT"}))
        << "published again at its first OK, listed once";

    // The one scripted Yes answers the confirmation, which comes before the refusal. Even the rule
    // that cannot be deleted asks first and then reports the error.
    ui.answers = {Answer::Yes};
    rule.closeBox();
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"Are you sure?: Remove this form and all associated data?",
                                        "ERROR: You cannot delete the default display rule."}));
    EXPECT_TRUE(rule.live());
}

TEST_F(LifeCycle, SlotsAreReusedFirstFreeFirst)
{
    openMap();
    for (const char* name : {"A", "B", "C", "D"}) displayRule(name);
    ui.answers = {Answer::Yes, Answer::Yes};
    // C in slot 3 goes first and B in slot 2 second, yet the next add gets 2, then 3, then 5. The
    // lowest free number wins, not the order of deletion, and a new slot is opened when no gap is
    // left.
    doc.displayRule(3).closeBox();
    doc.displayRule(2).closeBox();
    EXPECT_EQ(doc.add(Kind::DisplayRule).slot(), 2);
    EXPECT_EQ(doc.add(Kind::DisplayRule).slot(), 3);
    EXPECT_EQ(doc.add(Kind::DisplayRule).slot(), 5);
    EXPECT_EQ(doc.slotCount(Kind::DisplayRule), 5);
    // Slots 2, 3 and 5 hold new, unaccepted rules, so they add nothing to the published names.
    EXPECT_EQ(doc.committedNames(Kind::DisplayRule).names(), (std::vector<std::string>{"A", "D"}));
    auto& reused = doc.displayRule(2);
    EXPECT_EQ(reused.name(), "") << "a reused slot starts empty";
    EXPECT_EQ(reused.caption(), "New Display Rule");
    EXPECT_TRUE(reused.nameEnabled());
}

class DeleteChecks : public LifeCycle {
protected:
    // Builds one complete chain in which each step names something made before it: the view
    // TreeView uses the feature set Trees and the rule Red, Trees uses the source Utility, and the
    // display set Base uses the threshold All and TreeView. The order of the calls matters for
    // that reason. Each kind has one definition, in slot 1, which the tests below address by
    // number.
    void SetUp() override
    {
        openMap();
        project_ = std::make_unique<TalvenProject>(dir);
        displayRule("Red");
        talvenSource("Utility", *project_);
        talvenFeatureSet("Trees", "Utility", {TalvenEntry("Tree", 102)});
        featureView("TreeView", "Trees", "Red");
        threshold("All", "0", "");
        displaySet("Base", "All", {"TreeView"}, {});
        // With all editors minimised, a window found in the Normal state later was opened by the
        // delete check under test. Slots count from 1, so the loop includes slotCount() itself.
        for (Kind kind : kStorageOrder)
            for (int slot = 1; slot <= doc.slotCount(kind); ++slot) doc.editor(kind, slot).minimize();
        ui.boxes.clear();
    }
    // Being a member of the derived class, it is destroyed before dir, from which it was built. It
    // is kept beyond SetUp() so that a test can add a further source on the same project.
    std::unique_ptr<TalvenProject> project_;
};

TEST_F(DeleteChecks, AThresholdInUseIsKeptAndItsDisplaySetShownOnYes)
{
    for (Answer show : {Answer::No, Answer::Yes}) {
        ui.boxes.clear();
        // The Yes round opens the display set, so it is minimised anew in each round to give the
        // window check a known start. The threshold needs no rebuilding because the delete was
        // refused.
        doc.displaySet(1).minimize();
        ui.answers = {Answer::Yes, show};
        doc.threshold(1).closeBox();
        EXPECT_TRUE(doc.threshold(1).live());
        ASSERT_EQ(ui.boxes.size(), 2u);
        const common::MessageBoxRequest& box = ui.boxes[1].request;
        EXPECT_EQ(box.text, "Threshold contains related data.\nShow related data?");
        EXPECT_EQ(box.title, "DELETE INTERRUPTED");
        EXPECT_EQ(box.icon, MessageIcon::Question);
        EXPECT_EQ(doc.threshold(1).windowState(), WindowState::Normal) << "the delete check restores it";
        EXPECT_EQ(doc.displaySet(1).windowState(),
                  show == Answer::Yes ? WindowState::Normal : WindowState::Minimized);
        EXPECT_EQ(doc.committedNames(Kind::Threshold).names(), (std::vector<std::string>{"All"}));
    }
}

TEST_F(DeleteChecks, DownTheChainFromADataSource)
{
    // The first Yes confirms the deletion and each of the other three opens the next level:
    // feature set, feature view, display set. The chain ends there, since nothing refers to a
    // display set.
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
    doc.dataSource(1).closeBox();
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Remove this form and all associated data?",
                                        "Data Source contains related data.\nShow related data?",
                                        "Feature Set contains related data.\nShow related data?",
                                        "Feature View contains related data.\nShow related data?"}));
    EXPECT_EQ(doc.featureSet(1).windowState(), WindowState::Normal);
    EXPECT_EQ(doc.featureView(1).windowState(), WindowState::Normal);
    EXPECT_EQ(doc.displaySet(1).windowState(), WindowState::Normal);
    EXPECT_TRUE(doc.dataSource(1).live());
    EXPECT_EQ(doc.committedNames(Kind::FeatureSet).names(), (std::vector<std::string>{"Trees"}))
        << "showing changes no list";

    // No to the second question: the feature view stays as it was.
    doc.featureView(1).minimize();
    doc.displaySet(1).minimize();
    ui.boxes.clear();
    // Confirm, show the feature set, then decline to show the feature view. The refusal ends the
    // walk, so the question about the view's own display sets is not asked and three boxes remain.
    ui.answers = {Answer::Yes, Answer::Yes, Answer::No};
    doc.dataSource(1).closeBox();
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(doc.featureView(1).windowState(), WindowState::Minimized);
}

TEST_F(DeleteChecks, ARuleOnlyADataSourceNamesIsKept)
{
    // The view from SetUp() names Red as well, so it is moved to "(none)" and accepted first. That
    // leaves the data source as the one holder of the rule's name. Its name is set directly,
    // without an OK on the source.
    auto& view = doc.featureView(1);
    view.restore();
    ASSERT_TRUE(view.chooseDisplayRule("(none)"));
    ASSERT_TRUE(view.ok());
    doc.dataSource(1).setDisplayRuleName("Red");
    ui.answers = {Answer::Yes, Answer::Yes, Answer::No};
    doc.displayRule(1).closeBox();
    EXPECT_TRUE(doc.displayRule(1).live());
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Remove this form and all associated data?",
                                        "Display Rule contains related data.\nShow related data?",
                                        "Data Source contains related data.\nShow related data?"}))
        << "and on down the chain from the data source";
    EXPECT_EQ(doc.dataSource(1).windowState(), WindowState::Normal);
}

TEST_F(DeleteChecks, ADeletedViewLeavesEveryDisplaySetsLists)
{
    featureView("Spare", "Trees");
    // Accepting the set with Spare selected and then deselecting it leaves Spare offered but
    // unused. A selected view would interrupt the deletion; an offered one has to disappear from
    // the lists of both display sets.
    auto& other = displaySet("Other", "All", {"Spare", "TreeView"}, {});
    other.restore();
    ASSERT_TRUE(other.setSelected(ViewList::Display, "Spare", false));
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.viewList().entries(), (std::vector<std::string>{"Spare", "TreeView"}));
    ui.answers = {Answer::Yes};
    doc.featureView(2).closeBox();
    ASSERT_FALSE(doc.featureView(2).live());
    EXPECT_EQ(other.viewList().entries(), (std::vector<std::string>{"TreeView"}));
    EXPECT_EQ(doc.displaySet(1).viewList().entries(), (std::vector<std::string>{"TreeView"}));
}

TEST_F(DeleteChecks, AFreeDataSourceLeavesTheFeatureSetsSourceLists)
{
    // Lands in slot 2, and no feature set uses it, so one Yes is enough to delete it.
    // SESSION_MARKERS stays in the list before and after, as it does not come from the deleted
    // source.
    talvenSource("Spare", *project_);
    auto& set = doc.featureSet(1);
    EXPECT_EQ(set.sourceList().entries(), (std::vector<std::string>{"SESSION_MARKERS", "Spare", "Utility"}));
    ui.answers = {Answer::Yes};
    doc.dataSource(2).closeBox();
    EXPECT_FALSE(doc.dataSource(2).live());
    EXPECT_EQ(set.sourceList().entries(), (std::vector<std::string>{"SESSION_MARKERS", "Utility"}));
    EXPECT_TRUE(doc.changed());
}

TEST_F(DeleteChecks, AnUnacceptedNamesakeIsNotWhatTheReferencesMean)
{
    // Base refers to the accepted "All", so this unaccepted twin is free to go although its name
    // is the same. Removing it must also leave the published "All" in place, which a removal by
    // text alone would not.
    auto& twin = static_cast<frmThreshold&>(doc.add(Kind::Threshold));
    twin.setName("All");
    ui.answers = {Answer::Yes};
    twin.closeBox();
    EXPECT_FALSE(twin.live());
    EXPECT_EQ(ui.boxes.size(), 1u) << "no related-data question";
    EXPECT_EQ(doc.committedNames(Kind::Threshold).names(), (std::vector<std::string>{"All"}));
}

TEST_F(DeleteChecks, DisplaySetsAndAutoscaleRulesAreAlwaysFree)
{
    autoscaleRule("Fit", kSessionFit, "5", "1", "9");
    ui.answers = {Answer::Yes, Answer::Yes};
    doc.displaySet(1).closeBox();
    doc.autoscaleRule(1).closeBox();
    EXPECT_FALSE(doc.displaySet(1).live());
    EXPECT_FALSE(doc.autoscaleRule(1).live());
}

TEST_F(LifeCycle, MapProperties)
{
    doc.startNew();
    frmLayout& map = doc.layout();
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(map.caption(), "Map Properties");
    EXPECT_EQ(map.windowState(), WindowState::Normal);
    map.setName("Roads");
    EXPECT_FALSE(map.okEnabled()) << "a description is needed too";
    map.setDescription("Road network");
    EXPECT_TRUE(map.okEnabled());
    // OK is enabled as soon as both fields are filled; the name rules are applied when it is
    // pressed. "3D Roads" therefore gets past the enabling and fails in ok().
    map.setName("3D Roads");
    EXPECT_FALSE(map.ok());
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: The first letter of the name must be a letter from A to Z.");
    map.setName("Roads");
    ASSERT_TRUE(map.ok());
    EXPECT_EQ(map.caption(), "Roads");
    EXPECT_EQ(map.windowState(), WindowState::Minimized);
    EXPECT_FALSE(map.nameEnabled());
    EXPECT_TRUE(doc.commands().save);
    map.restore();
    EXPECT_EQ(map.caption(), "Map Properties - Roads");

    // The close box puts the accepted values back and only minimises.
    map.setDescription("changed");
    map.closeBox();
    EXPECT_EQ(map.description(), "Road network");
    EXPECT_EQ(map.windowState(), WindowState::Minimized);
    EXPECT_TRUE(doc.isOpen());

    // Cancel after edits: back, OK again, `changed` as before.
    doc.setChanged(false);
    map.restore();
    map.setDescription("edited");
    map.cancel();
    EXPECT_EQ(map.description(), "Road network");
    EXPECT_FALSE(doc.changed());
}

TEST_F(LifeCycle, CancellingANewMapAbandonsIt)
{
    doc.startNew();
    doc.layout().setName("Half");
    doc.layout().cancel();
    // startNew() had already made a data source and the DEFAULT rule. Cancelling before the first
    // OK removes them along with the map, down to a slot count of 0, and puts the commands back to
    // their initial states.
    EXPECT_FALSE(doc.isOpen());
    EXPECT_EQ(doc.slotCount(Kind::DataSource), 0);
    EXPECT_EQ(doc.slotCount(Kind::DisplayRule), 0);
    EXPECT_EQ(doc.layout().windowState(), WindowState::Hidden);
    EXPECT_EQ(doc.commands(), document::CommandStates{});
}

TEST_F(LifeCycle, CommandsFollowTheChainOfKinds)
{
    doc.startNew();
    EXPECT_EQ(doc.commands(), document::CommandStates{}) << "nothing until the first OK";
    doc.layout().setName("Roads");
    doc.layout().setDescription("Road network");
    ASSERT_TRUE(doc.layout().ok());
    // The whole structure is compared after each step, so a step that enabled a second command by
    // mistake would fail too. The chain runs from data source to feature set, feature view,
    // threshold and display set, and an accepted definition unlocks the next Add.
    document::CommandStates expected;
    expected.save = expected.saveAs = expected.properties = true;
    expected.addDataSource = expected.addDisplayRule = expected.addAutoscaleRule = true;
    EXPECT_EQ(doc.commands(), expected) << "New's data source cannot be accepted yet";

    TalvenProject project(dir);
    // This is the source startNew() made, still unaccepted, which is why Add Feature Set was off
    // in the comparison above. Accepting it, not merely having it, switches the command on.
    auto& source = doc.dataSource(1);
    source.setName("Utility");
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    source.dbnameChosen(project.config);
    ASSERT_TRUE(source.ok());
    expected.addFeatureSet = true;
    EXPECT_EQ(doc.commands(), expected);
    talvenFeatureSet("Trees", "Utility", {TalvenEntry("Tree", 102)});
    expected.addFeatureView = true;
    EXPECT_EQ(doc.commands(), expected);
    featureView("TreeView", "Trees");
    expected.addThreshold = true;
    EXPECT_EQ(doc.commands(), expected);
    threshold("All", "0", "");
    expected.addDisplaySet = true;
    EXPECT_EQ(doc.commands(), expected);

    // Deleting the only threshold disables Add Display Set again.
    ui.answers = {Answer::Yes};
    doc.threshold(1).closeBox();
    expected.addDisplaySet = false;
    EXPECT_EQ(doc.commands(), expected);
}

} // namespace
