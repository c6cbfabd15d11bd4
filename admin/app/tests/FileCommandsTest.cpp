// The main window's file commands driven without a window: New, Open, a
// recent entry, Save, Save As and Exit; the save-changes question and what
// its Yes means when the save does not happen; the title; the enabled
// commands from no document through a new map to an opened one.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "AppFixture.h"
#include "document/MdfWriter.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <filesystem>

namespace {

using namespace editors;
using app::Command;
using common::Answer;
using common::MessageButtons;
using common::MessageIcon;

constexpr const char* kSaveChanges =
    "Warning: The MDF file has changed.\n\nDo you want to save your changes?";

class FileCommands : public ::testing::Test, public apptest::MainFixture {
protected:
    // Declared before the project, which is built inside it: members are constructed in the order
    // of their declaration.
    testsupport::TempDir dir{"filecommands"};
    admintest::TalvenProject project{dir};

    // New, then the map properties, the data source and the DEFAULT rule
    // filled in and accepted, as a person does after New.
    void newMap(const std::string& name = "City Roads")
    {
        // The ASSERT macros leave only this helper when they fail, not the test that called it;
        // they also require it to return void.
        main.newDocument();
        doc.layout().setName(name);
        doc.layout().setDescription("Streets of the city");
        // Accepting the map properties opens the document, so it comes before the other windows.
        ASSERT_TRUE(doc.layout().ok());
        frmDataSource& source = doc.dataSource(1);
        source.setName("UTILITY");
        ASSERT_TRUE(source.chooseServer(kServerTalven));
        source.dbnameChosen(project.config);
        ASSERT_TRUE(source.ok());
        frmDisplayRule& rule = doc.displayRule(1);
        ASSERT_TRUE(rule.chooseListEntry(RuleList::Color, "3"));
        ASSERT_TRUE(rule.ok());
        // add() gives back a general reference; the cast holds because the kind asked for is
        // Threshold. This window is accepted like the others, since one left open would make the
        // save ask a question.
        frmThreshold& all = static_cast<frmThreshold&>(main.document().add(Kind::Threshold));
        all.setName("All");
        all.setMinimum("0");
        ASSERT_TRUE(all.ok());
    }
    std::string savedMap(const std::string& name = "roads.mdf")
    {
        // Leaves a saved, unchanged document whose path heads the recent list.
        newMap();
        const std::string path = dir / name;
        dialogs.answers = {path};
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(main.saveAs());
        return path;
    }
    std::vector<bool> enabled(std::initializer_list<Command> commands) const
    {
        // The states come in the order of the commands given, so they can be compared with a plain
        // list.
        std::vector<bool> states;
        for (Command c : commands) states.push_back(main.enabled(c));
        return states;
    }
};

TEST_F(FileCommands, TitleThroughNewSaveAndOpen)
{
    // Before the first command the title has neither a path nor the mark of a new document.
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator");
    main.newDocument();
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - [New]");
    EXPECT_EQ(doc.layout().windowState(), WindowState::Normal);
    EXPECT_EQ(doc.layout().caption(), "Map Properties");
    EXPECT_EQ(doc.displayRule(1).name(), "DEFAULT");
    EXPECT_FALSE(doc.displayRule(1).cancelEnabled());
    EXPECT_EQ(doc.dataSource(1).caption(), "New Data Source");

    // savedMap() begins another new map over this one. No answer is queued, because a new map that
    // nobody has touched does not count as changed.
    const std::string path = savedMap();
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - " + path);
    main.newDocument();
    dialogs.answers = {path};
    ASSERT_TRUE(main.open());
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - " + path);
    EXPECT_EQ(doc.path(), path);
    EXPECT_FALSE(doc.changed());
    EXPECT_EQ(dialogs.opened.back().title, "Open File");
    EXPECT_EQ(dialogs.opened.back().filter, "Map Def. Files (*.mdf)");
    EXPECT_EQ(dialogs.opened.back().defaultSuffix, "mdf");
    // Open keeps the setup's default here, while Save As switches it off.
    EXPECT_TRUE(dialogs.opened.back().fileMustExist);
}

TEST_F(FileCommands, CommandsFromNoDocumentThroughANewMapToAnOpenedOne)
{
    const std::initializer_list<Command> fileCommands = {Command::New, Command::Open, Command::Save,
                                                         Command::SaveAs, Command::Properties};
    // Listed in the order in which they become available, so that each step below turns one more
    // false into true: three after the map properties, then four, five, six and seven.
    const std::initializer_list<Command> adds = {
        Command::AddDataSource,  Command::AddDisplayRule, Command::AddAutoscaleRule, Command::AddFeatureSet,
        Command::AddFeatureView, Command::AddThreshold,   Command::AddDisplaySet};
    EXPECT_EQ(enabled(fileCommands), (std::vector<bool>{true, true, false, false, false})) << "no document";
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, false));

    main.newDocument();
    // A new map has its windows already but is not open yet, so the states equal those without a
    // document.
    EXPECT_EQ(enabled(fileCommands), (std::vector<bool>{true, true, false, false, false})) << "being set up";
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, false));

    doc.layout().setName("Roads");
    doc.layout().setDescription("Road network");
    ASSERT_TRUE(doc.layout().ok());
    EXPECT_EQ(enabled(fileCommands), std::vector<bool>(5, true)) << "the map properties' OK opens it";
    EXPECT_EQ(enabled(adds), (std::vector<bool>{true, true, true, false, false, false, false}));

    frmDataSource& source = doc.dataSource(1);
    source.setName("UTILITY");
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    source.dbnameChosen(project.config);
    ASSERT_TRUE(source.ok());
    // The accepted data source makes feature sets possible; in the same way a feature set leads to
    // views, a view to thresholds and a threshold to display sets.
    EXPECT_EQ(enabled(adds), (std::vector<bool>{true, true, true, true, false, false, false}));

    main.add(Kind::FeatureSet);
    frmFeature& set = doc.featureSet(1);
    set.setName("Hydrants");
    ASSERT_TRUE(set.chooseSource("UTILITY"));
    set.markAvailable(1, true);
    set.add();
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(enabled(adds), (std::vector<bool>{true, true, true, true, true, false, false}));

    main.add(Kind::FeatureView);
    frmFeatView& view = doc.featureView(1);
    view.setName("Hydrants");
    ASSERT_TRUE(view.chooseFeatureSet("Hydrants"));
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(enabled(adds), (std::vector<bool>{true, true, true, true, true, true, false}));

    main.add(Kind::Threshold);
    frmThreshold& threshold = doc.threshold(1);
    threshold.setName("All");
    threshold.setMinimum("0");
    ASSERT_TRUE(threshold.ok());
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, true));

    // The DEFAULT rule is still open from the start of the map and has to be accepted, or the save
    // would stop to ask about it.
    ASSERT_TRUE(doc.displayRule(1).chooseListEntry(RuleList::Color, "3"));
    ASSERT_TRUE(doc.displayRule(1).ok());
    const std::string path = dir / "chain.mdf";
    dialogs.answers = {path};
    // The text after the arrows is evaluated only when the check fails, so reading the last
    // message does no harm when there is none.
    ASSERT_TRUE(main.saveAs()) << ui.texts().back();

    // Open: everything the file's definitions allow, at once.
    main.newDocument();
    // The new map must switch the commands off first; otherwise the states after Open could be
    // left over from the map before.
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, false));
    dialogs.answers = {path};
    ASSERT_TRUE(main.open());
    EXPECT_EQ(enabled(fileCommands), std::vector<bool>(5, true));
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, true));

    // Open cancelled: no document.
    dialogs.answers = {std::nullopt};
    // Open closes the document before it shows the dialog, so cancelling does not bring the
    // earlier map back.
    EXPECT_FALSE(main.open());
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - [New]");
    EXPECT_EQ(enabled(fileCommands), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(enabled(adds), std::vector<bool>(7, false));
}

TEST_F(FileCommands, CancellingTheNewMapsPropertiesLeavesNoDocument)
{
    main.newDocument();
    doc.layout().setName("Half");
    doc.layout().cancel();
    // The cancelled map never became open, so there is nothing to save or to add to.
    EXPECT_FALSE(main.enabled(Command::Save));
    EXPECT_FALSE(main.enabled(Command::AddDataSource));
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - [New]");
}

TEST_F(FileCommands, SaveOfANewMapProposesItsNameAndDropsTheProposalWhenCancelled)
{
    newMap("City Roads");
    // An empty optional stands for a dialog that was cancelled.
    dialogs.answers = {std::nullopt};
    EXPECT_FALSE(main.save());
    ASSERT_EQ(dialogs.saved.size(), 1u);
    EXPECT_EQ(dialogs.saved[0].title, "Save As");
    // The blank becomes an underscore and the suffix is added; the layout's name itself is not
    // altered.
    EXPECT_EQ(dialogs.saved[0].fileName, "City_Roads.MDF");
    EXPECT_FALSE(dialogs.saved[0].fileMustExist);
    EXPECT_EQ(doc.path(), "") << "a later Save must not write into the current folder unasked";
    EXPECT_TRUE(doc.changed());

    // The next Save asks again.
    const std::string path = dir / "City_Roads.MDF";
    dialogs.answers = {path};
    EXPECT_TRUE(main.save());
    EXPECT_EQ(dialogs.saved.size(), 2u);
    EXPECT_EQ(doc.path(), path);
    EXPECT_FALSE(doc.changed());
    // The number in the caption is the position plus one, after an ampersand.
    EXPECT_EQ(main.recentFiles().caption(0), "&1 " + path);
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().front();
}

TEST_F(FileCommands, SaveAsWritesWhatTheModelsWriteAndSaveMakesTheBackup)
{
    const std::string path = savedMap();
    EXPECT_EQ(testsupport::readFile(path), document::MdfText(doc, document::CurrentStamp()));
    // The first save found no earlier file, so there was nothing to keep as a backup.
    EXPECT_FALSE(std::filesystem::exists(dir / "roads.BAK"));

    // Save: same path, the previous file kept as the backup.
    const std::string before = testsupport::readFile(path);
    // The properties window is opened again for the change and accepted once more, so that no open
    // window interrupts the save.
    doc.layout().restore();
    doc.layout().setDescription("Streets and lanes");
    ASSERT_TRUE(doc.layout().ok());
    ASSERT_TRUE(main.save());
    EXPECT_EQ(dialogs.saved.size(), 1u) << "no dialog";
    EXPECT_EQ(testsupport::readFile(dir / "roads.BAK"), before);
    // The line ends in the file are a carriage return and a line feed.
    EXPECT_NE(testsupport::readFile(path).find("description=Streets and lanes\r\n"), std::string::npos);
}

TEST_F(FileCommands, AFailedWriteIsReportedAndTheDocumentStaysChanged)
{
    newMap();
    // The folder is not created, so the checks pass and the writing itself fails.
    dialogs.answers = {dir / "missing-folder/roads.mdf"};
    EXPECT_FALSE(main.saveAs());
    ASSERT_EQ(ui.titledTexts(), (std::vector<std::string>{"ERROR: Cannot write output file."}));
    EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(doc.changed());
    // The title follows a finished write, so it still shows a new document although a path was
    // chosen.
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - [New]");
}

TEST_F(FileCommands, SavingWhileAWindowIsOpenAsksAndNoStops)
{
    newMap();
    main.add(Kind::AutoscaleRule); // a new window, not minimised
    dialogs.answers = {dir / "open.mdf"};
    // Answers the question whether to continue the save, not the one about saving changes.
    ui.answers = {Answer::No};
    EXPECT_FALSE(main.saveAs());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].request.text,
              "Before saving, you should OK/Cancel all Web Map sub-forms\nto guarantee data integrity.\n\n"
              "Continue SAVE?");
    // Buttons are counted from 0, so 1 is the second one.
    EXPECT_EQ(ui.boxes[0].request.defaultButton, 1) << "No preselected";
    EXPECT_FALSE(std::filesystem::exists(dir / "open.mdf"));
    EXPECT_EQ(doc.path(), dir / "open.mdf") << "the chosen path is the document's";
}

// Cancel to the save-changes question of New, Open, a recent entry and Exit
// changes nothing; so does Yes when the save does not happen.
TEST_F(FileCommands, TheSaveChangesQuestionGoesOnOnlyWhenTheSaveHappened)
{
    // Puts this file at position 0 of the recent list for the third command. None of the saves in
    // the loop succeeds, so it stays there.
    const std::string other = savedMap("other.mdf");
    // Hides app::Command inside this test; here a command is a name for the failure messages and a
    // call.
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    bool exitAnswer = false;
    const std::vector<Command> commands = {
        {"New", [&] { main.newDocument(); }},
        {"Open", [&] { main.open(); }},
        {"recent entry", [&] { main.openRecent(0); }},
        {"Exit", [&] { exitAnswer = main.exit(); }},
    };
    for (const Command& command : commands) {
        // A changed document without a path.
        doc.setChanged(false);
        // The flag was cleared just before, so starting this map asks nothing about the one left
        // by the previous command. Filling it in sets the flag again.
        newMap("Unsaved");
        // The text the document would write serves as a snapshot: if it is the same after the
        // command, the map was left alone.
        const std::string text = document::MdfText(doc, document::CurrentStamp());

        // Cancel.
        ui.boxes.clear();
        ui.answers = {Answer::Cancel};
        // Ready for the Open dialog in case the command goes on by mistake; then the other map
        // would be loaded and the comparison below would fail.
        dialogs.answers = {other};
        exitAnswer = false;
        command.run();
        ASSERT_FALSE(ui.boxes.empty()) << command.name;
        EXPECT_EQ(ui.titledTexts()[0], kSaveChanges) << command.name;
        EXPECT_EQ(ui.boxes[0].request.buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(ui.boxes[0].request.icon, MessageIcon::Question);
        EXPECT_EQ(document::MdfText(doc, document::CurrentStamp()), text) << command.name;
        EXPECT_TRUE(doc.changed()) << command.name;
        EXPECT_FALSE(exitAnswer) << command.name;

        // Yes, and the Save As dialog cancelled: stops as Cancel does.
        ui.boxes.clear();
        ui.answers = {Answer::Yes};
        // The first answer is for the Save As dialog, which appears because the map has no path;
        // the second would be used if Open went on after it.
        dialogs.answers = {std::nullopt, other};
        exitAnswer = false;
        command.run();
        EXPECT_EQ(document::MdfText(doc, document::CurrentStamp()), text) << command.name;
        EXPECT_TRUE(doc.changed()) << command.name;
        EXPECT_EQ(doc.layout().name(), "Unsaved") << command.name;
        EXPECT_FALSE(exitAnswer) << command.name;

        // Yes, refused at the checks before saving (No to the open window).
        main.add(Kind::AutoscaleRule);
        ui.boxes.clear();
        // Yes answers the save-changes question, and No the question about the open window that
        // the save then raises.
        ui.answers = {Answer::Yes, Answer::No};
        dialogs.answers = {dir / "unsaved.mdf", other};
        exitAnswer = false;
        command.run();
        // The name shows that the same map is still there; a command that had gone on would have
        // replaced it.
        EXPECT_EQ(doc.layout().name(), "Unsaved") << command.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "unsaved.mdf")) << command.name;
        EXPECT_FALSE(exitAnswer) << command.name;
    }
}

TEST_F(FileCommands, YesSavesAndGoesOnNoGoesOnWithoutSaving)
{
    newMap("Kept");
    const std::string kept = dir / "kept.mdf";
    ui.answers = {Answer::Yes};
    dialogs.answers = {kept};
    // The Yes leads to the Save As dialog, since the map has no path, and then on to the new map.
    main.newDocument();
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(doc.layout().name(), "") << "a new map";
    EXPECT_FALSE(doc.changed());

    newMap("Dropped");
    ui.answers = {Answer::No};
    EXPECT_TRUE(main.exit());
    // The one dialog is that of the first half; the No opened none.
    EXPECT_EQ(dialogs.saved.size(), 1u);
}

TEST_F(FileCommands, ARecentEntryOpensItsFileAndAMissingOneDropsOut)
{
    const std::string first = savedMap("first.mdf");
    main.newDocument();
    const std::string second = savedMap("second.mdf");
    EXPECT_EQ(main.recentFiles().caption(0), "&1 " + second);
    // The newest file comes first and moves the earlier one down.
    EXPECT_EQ(main.recentFiles().caption(1), "&2 " + first);

    main.openRecent(1);
    EXPECT_EQ(doc.path(), first);
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - " + first);
    // Opening an entry moves it to the front, so the second file is now at position 1.
    EXPECT_EQ(main.recentFiles().caption(0), "&1 " + first);

    std::filesystem::remove(second);
    // Asks for the file just removed.
    main.openRecent(1);
    EXPECT_EQ(ui.titledTexts().back(), "ERROR: MDF File does not exist.");
    EXPECT_EQ(main.recentFiles().caption(0), "&1 " + first);
    EXPECT_EQ(main.recentFiles().caption(1), "");
    // The document was closed before the missing file was noticed, so the first map is no longer
    // open.
    EXPECT_FALSE(main.enabled(Command::Save)) << "no document";
    EXPECT_EQ(main.title(), "Plenvia Web Map Administrator - [New]");
}

TEST_F(FileCommands, ClosingStoresThePlacementAndTheUsersCloseAsksWhenChanged)
{
    // The four numbers are top, left, height and width. The document is unchanged, so the user's
    // close goes through without a question.
    EXPECT_TRUE(main.closing(app::CloseReason::User, {100, 200, 3000, 4000}));
    EXPECT_EQ(settings.value("Form", "Top"), "100");
    EXPECT_EQ(settings.value("Form", "Width"), "4000");

    newMap();
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(main.closing(app::CloseReason::User, {150, 200, 3000, 4000}));
    EXPECT_EQ(settings.value("Form", "Top"), "150") << "stored before the question";
    EXPECT_EQ(ui.boxes.size(), 1u);
    // The map still has unsaved changes, which shows that the reason for closing, and not the
    // state of the document, keeps the question away.
    EXPECT_TRUE(main.closing(app::CloseReason::System, {150, 200, 3000, 4000}));
    EXPECT_TRUE(main.closing(app::CloseReason::Program, {150, 200, 3000, 4000}));
    EXPECT_EQ(ui.boxes.size(), 1u) << "no questions";
}

TEST_F(FileCommands, ADoubleClickNearTheCornerOpensTheFileInTheTextEditor)
{
    const std::string path = savedMap();
    // Across, 600 is outside the corner of 500, though 100 down is inside; both have to be within
    // it.
    main.backgroundMouseMoved(600, 100);
    main.backgroundDoubleClicked();
    // 499 is the last value that still counts.
    main.backgroundMouseMoved(100, 499);
    main.backgroundDoubleClicked();
    EXPECT_EQ(editorFiles, (std::vector<std::string>{path}));
    main.newDocument();
    // The mouse is still in the corner, so the missing file alone is what stops the editor.
    main.backgroundDoubleClicked();
    EXPECT_EQ(editorFiles.size(), 1u) << "a document without a file";
}

} // namespace
