// The main window driven as a person drives it, on the offscreen platform:
// a map made with New and filled in window by window, saved with Save As
// into the same bytes the models write for the same definitions, opened
// again with every window minimised to an icon with its caption, and the
// commands and toolbar buttons enabled through the chain of kinds.

#include "AdminFixture.h"
#include "WindowFixture.h"
#include "document/MdfWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <algorithm>

#include <QMenu>

namespace {

using namespace apptest;
using app::Command;
using editors::Kind;

// Builds a complete map through the child windows and checks what each step enables, what is saved
// and how windows turn into icons and back. makeMap() follows the chain in which one kind needs
// another: data source, feature set, feature view, threshold, display set. All tests but the one
// that cancels a new map start from its result, and modelText() makes the same definitions without
// windows for comparison. The placeholders in this URL stay in the map until plenweb draws it.
constexpr const char* kClick = "http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%";

class WindowChain : public ::testing::Test, public WindowFixture {
protected:
    // A sample project created in the fixture's home folder. It supplies the configuration and the
    // seed file that the data source asks for.
    admintest::TalvenProject project{home};

    const std::initializer_list<Command> fileCommands = {Command::Save, Command::SaveAs, Command::Properties};
    const std::initializer_list<Command> adds = {
        Command::AddDataSource,  Command::AddDisplayRule, Command::AddAutoscaleRule, Command::AddFeatureSet,
        Command::AddFeatureView, Command::AddThreshold,   Command::AddDisplaySet};
    const std::initializer_list<const char*> keys = {"SAVE", "PROP",  "DSOURCE", "DRULE", "ARULE",
                                                     "FSET", "FVIEW", "THRESH",  "DSET"};

    // The enabled Add commands and toolbar buttons agree; the Add commands' states.
    std::vector<bool> addsEnabled()
    {
        // The seven flags stand for data source, display rule, autoscale rule, feature set,
        // feature view, threshold and display set. The keys passed for the buttons have to keep
        // that order, or the comparison pairs the wrong ones.
        const std::vector<bool> menu = enabled(adds);
        const std::vector<bool> buttons =
            buttonsEnabled({"DSOURCE", "DRULE", "ARULE", "FSET", "FVIEW", "THRESH", "DSET"});
        // A mismatch is reported but does not stop the test; the caller goes on with the menu's
        // states.
        EXPECT_EQ(menu, buttons) << "toolbar and menu differ";
        return menu;
    }

    // The whole map, window by window.
    void makeMap()
    {
        // Starting point of the chain: without a document only New and Open can be used.
        EXPECT_EQ(enabled(fileCommands), std::vector<bool>(3, false)) << "no document";
        EXPECT_EQ(buttonsEnabled(keys), std::vector<bool>(9, false));
        EXPECT_EQ(buttonsEnabled({"NEW", "OPEN"}), std::vector<bool>(2, true));

        trigger(Command::New);
        EXPECT_EQ(window.windowTitle(), "Plenvia Web Map Administrator - [New]");
        app::view::ChildWindow& layout = layoutWindow();
        // A failed ASSERT in a helper returns from the helper alone, so the test that called
        // makeMap() would still go on.
        ASSERT_TRUE(restored(layout));
        EXPECT_EQ(layout.frame()->windowTitle(), "Map Properties");
        EXPECT_EQ(window.client().activeSubWindow(), layout.frame()) << "the map properties come first";
        EXPECT_TRUE(restored(child(Kind::DataSource, 1)));
        EXPECT_EQ(child(Kind::DataSource, 1).frame()->windowTitle(), "New Data Source");
        EXPECT_TRUE(restored(child(Kind::DisplayRule, 1)));
        EXPECT_EQ(child(Kind::DisplayRule, 1).frame()->windowTitle(), "New Display Rule");
        // The rule that comes with a new map cannot be cancelled.
        EXPECT_FALSE(control<QPushButton>(child(Kind::DisplayRule, 1), "cmdCancel")->isEnabled());
        EXPECT_EQ(enabled(fileCommands), std::vector<bool>(3, false)) << "being set up";
        EXPECT_EQ(addsEnabled(), std::vector<bool>(7, false));

        type(layout, "txtName", "City Roads");
        EXPECT_FALSE(control<QPushButton>(layout, "cmdOK")->isEnabled()) << "a description is needed too";
        type(layout, "txtDescription", "Streets of the city");
        press(layout, "cmdOK");
        EXPECT_EQ(layout.iconPlace() >= 0, true) << "accepted windows minimise";
        EXPECT_EQ(layout.caption(), "City Roads");
        EXPECT_EQ(enabled(fileCommands), std::vector<bool>(3, true));
        // Accepting the map properties frees the three kinds that need nothing else. The fourth
        // flag, the feature set, waits for an accepted data source.
        EXPECT_EQ(addsEnabled(), (std::vector<bool>{true, true, true, false, false, false, false}));

        app::view::ChildWindow& source = child(Kind::DataSource, 1);
        type(source, "txtName", "UTILITY");
        EXPECT_FALSE(control<QLineEdit>(source, "txtDbname")->isEnabled()) << "no server chosen";
        choose(source, "cmbServer", "TALVEN Direct");
        EXPECT_TRUE(control<QLineEdit>(source, "txtDbname")->isEnabled());
        EXPECT_FALSE(control<QComboBox>(source, "cmbODBC")->isEnabled()) << "TALVEN has no connect string";
        // The file dialog belongs to an editor, so its answer goes into editorDialogs and not into
        // dialogs. Choosing the project's configuration also fills in the seed file.
        editorDialogs.answers = {project.config};
        press(source, "cmdDbname");
        EXPECT_EQ(editorDialogs.opened.back().title, "Select a Data Source");
        EXPECT_EQ(control<QLineEdit>(source, "txtSeed")->text().toStdString(), project.seed)
            << "from the INI file";
        EXPECT_EQ(window.client().activeSubWindow(), source.frame());
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(source, "cmdOK")) << "OK takes the focus";
        press(source, "cmdOK");
        EXPECT_GE(source.iconPlace(), 0);
        EXPECT_EQ(addsEnabled(), (std::vector<bool>{true, true, true, true, false, false, false}));

        app::view::ChildWindow& rule = child(Kind::DisplayRule, 1);
        // This rule was made by New and has a fixed name, so a colour is all that is set before
        // accepting it. modelText() gets the same rule through makeDefault().
        EXPECT_EQ(control<QLineEdit>(rule, "txtName")->text(), "DEFAULT");
        EXPECT_FALSE(control<QLineEdit>(rule, "txtName")->isEnabled());
        choose(rule, "cmbColor", "3");
        press(rule, "cmdOK");
        EXPECT_GE(rule.iconPlace(), 0);

        // Feature set, threshold and display set are added from the toolbar and the feature view
        // from the menu, so both routes are used.
        window.toolbarButton("FSET")->trigger();
        app::view::ChildWindow& set = child(Kind::FeatureSet, 1);
        ASSERT_TRUE(restored(set));
        EXPECT_EQ(set.frame()->windowTitle(), "New Feature Set");
        type(set, "txtName", "Hydrants");
        choose(set, "cmbSource", "UTILITY");
        EXPECT_EQ(control<QListWidget>(set, "lstAvailable")->item(0)->text(), "-- Add CAD Features --");
        select(set, "lstAvailable", {"Hydrant "});
        press(set, "cmdAdd");
        // One entry shows that the selected feature alone was taken over.
        EXPECT_EQ(control<QListWidget>(set, "lstFeatures")->count(), 1);
        press(set, "cmdOK");
        EXPECT_EQ(addsEnabled(), (std::vector<bool>{true, true, true, true, true, false, false}));

        trigger(Command::AddFeatureView);
        app::view::ChildWindow& view = child(Kind::FeatureView, 1);
        type(view, "txtName", "Hydrants");
        choose(view, "cmbFeatures", "Hydrants");
        choose(view, "cmbDisplayRule", "DEFAULT");
        type(view, "txtClick", kClick);
        press(view, "cmdOK");
        EXPECT_EQ(addsEnabled(), (std::vector<bool>{true, true, true, true, true, true, false}));

        window.toolbarButton("THRESH")->trigger();
        app::view::ChildWindow& threshold = child(Kind::Threshold, 1);
        type(threshold, "txtName", "All");
        // Only the minimum is given. The maximum stays empty, which is the empty last argument to
        // threshold() in modelText().
        type(threshold, "txtMin", "0");
        EXPECT_EQ(control<QLabel>(threshold, "lblMin")->text(), "Enter min. display width (m):")
            << "the unit of the data source's seed file";
        press(threshold, "cmdOK");
        // With a view and a threshold accepted, the last flag, the display set, comes on as well.
        EXPECT_EQ(addsEnabled(), std::vector<bool>(7, true));

        window.toolbarButton("DSET")->trigger();
        app::view::ChildWindow& display = child(Kind::DisplaySet, 1);
        type(display, "txtName", "Base");
        choose(display, "cmbThreshold", "All");
        EXPECT_FALSE(control<QPushButton>(display, "cmdOK")->isEnabled()) << "nothing selected yet";
        // The same view is chosen as a feature and as a hotspot. The first has the hydrants drawn,
        // the second gives them their URLs in the plenweb test.
        select(display, "lstFeature", {"Hydrants"});
        select(display, "lstHotspot", {"Hydrants"});
        press(display, "cmdOK");
        EXPECT_EQ(restoredCount(), 0) << "every window accepted";
    }

    // The same definitions made through the models alone.
    std::string modelText()
    {
        // A document of its own, separate from the window's. Names, colour, URL and threshold have
        // to be kept in step with makeMap(), because the two texts are compared byte for byte.
        admintest::DocumentFixture models;
        models.openMap("City Roads", "Streets of the city");
        // static_cast is not checked at run time, so the kind passed to add() and the class named
        // here have to agree.
        auto& rule = static_cast<editors::frmDisplayRule&>(models.doc.add(Kind::DisplayRule));
        rule.makeDefault();
        EXPECT_TRUE(rule.chooseListEntry(editors::RuleList::Color, "3"));
        EXPECT_TRUE(rule.ok());
        models.talvenSource("UTILITY", project);
        // 101 is the feature number that comes back as fnum=101 in the drawn URLs.
        models.talvenFeatureSet("Hydrants", "UTILITY", {admintest::TalvenEntry("Hydrant", 101)});
        models.featureView("Hydrants", "Hydrants", "DEFAULT", kClick);
        models.threshold("All", "0", "");
        models.displaySet("Base", "All", {"Hydrants"}, {"Hydrants"});
        return document::MdfText(models.doc, document::CurrentStamp());
    }
};

TEST_F(WindowChain, ClickedThroughFromNewToSaveAsWritesWhatTheModelsWrite)
{
    makeMap();
    const std::string path = home / "City_Roads.MDF";
    dialogs.answers = {path};
    // The map has no file yet, so Save asks for a name as Save As does. The dialog is offered the
    // map's name with its space replaced: City Roads becomes City_Roads.MDF.
    trigger(Command::Save);
    ASSERT_EQ(dialogs.saved.size(), 1u);
    EXPECT_EQ(dialogs.saved[0].fileName, "City_Roads.MDF");
    // The text after << is evaluated only when the check fails. There is at least one box then, so
    // front() is not called on an empty list.
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().front();
    EXPECT_EQ(window.windowTitle().toStdString(), "Plenvia Web Map Administrator - " + path);
    EXPECT_EQ(testsupport::readFile(path), modelText());
    // Saving under a new name also puts the file at the top of the recent list.
    EXPECT_EQ(window.findChild<QAction*>("mnuFileList_0")->text().toStdString(), "&1 " + path);
    EXPECT_TRUE(window.findChild<QAction*>("mnuFileList_0")->isVisible());
    EXPECT_TRUE(window.findChild<QAction*>("mnuDash1")->isVisible());
}

// The map made in the windows, saved, and drawn by plenweb from the sample's
// utility network: the three hydrants in the DEFAULT rule's colour, each
// with the view's URL.
TEST_F(WindowChain, TheMapMadeInTheWindowsIsDrawnByPlenweb)
{
    makeMap();
    const std::string mdf = home / "map.mdf";
    dialogs.answers = {mdf};
    trigger(Command::SaveAs);
    // The entry begins with UTILITY, the name makeMap() gave the data source, followed by the path
    // of the sample drawing.
    testsupport::writeFile(home / "files.lst",
                           "UTILITY " + testsupport::sourcePath("samples/project/dgn/utilities.dgn") +
                               " 1 42 7\n");
    const testsupport::ProgramResult result = admintest::RunPlenweb(home, mdf);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const std::string report = testsupport::readFile(home / "map.log");
    // The exit status does not settle it alone: the log must be free of errors, and the note shows
    // that the view's section was really read.
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_NE(report.find("NOTE: Parsing Section FEATUREVIEW Hydrants"), std::string::npos) << report;

    // The clear-text picture: the view's overlay with its three texts, and
    // the hotspots' URLs.
    const std::string picture = testsupport::readFile(home / "map.cgm");
    // The pictures by name: the background, the frame, the hotspots and one
    // overlay per view drawn.
    std::vector<std::string> overlays;
    std::string body;
    for (std::size_t at = picture.find("BEGPIC \""); at != std::string::npos;
         at = picture.find("BEGPIC \"", at + 1)) {
        // BEGPIC, a space and the opening quote are 8 characters, so the name starts at at + 8 and
        // runs to the next quote.
        const std::string name = picture.substr(at + 8, picture.find('"', at + 8) - at - 8);
        // rfind() with position 0 can match only at the start, so the first two conditions test
        // for a prefix; the hotspot mark may stand anywhere in the name.
        if (name.rfind("BGROUND", 0) == 0 || name.rfind("FRAME", 0) == 0 ||
            name.find(":type:hotspot") != std::string::npos)
            continue;
        overlays.push_back(name);
        // Each overlay overwrites the text of the one before. The check after the loop that there
        // is exactly one makes this the overlay wanted.
        body = picture.substr(at, picture.find("ENDPIC;", at) - at);
    }
    ASSERT_EQ(overlays.size(), 1u) << "one view, one overlay";
    int texts = 0;
    // The line break before and the space after TEXT limit the count to that element; a longer
    // name such as TEXTCOLR is not counted.
    for (std::size_t at = body.find("\nTEXT "); at != std::string::npos; at = body.find("\nTEXT ", at + 1))
        ++texts;
    EXPECT_EQ(texts, 3) << "the three hydrants (the deleted one is never drawn)";
    std::vector<std::string> urls;
    for (std::size_t at = picture.find("'openurl \""); at != std::string::npos;
         at = picture.find("'openurl \"", at + 1)) {
        // The apostrophe, openurl, a space and the quote are 10 characters, so the URL starts
        // right after them.
        const std::size_t start = at + 10;
        urls.push_back(picture.substr(start, picture.find('"', start) - start));
    }
    // Sorted so that the order in which the hydrants are drawn does not matter. In the result the
    // site, the element's number and the feature number have replaced the three placeholders.
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls,
              (std::vector<std::string>{"http://maps.example.org/plenvia/feature.asp?ufid=5101&fnum=101",
                                        "http://maps.example.org/plenvia/feature.asp?ufid=5102&fnum=101",
                                        "http://maps.example.org/plenvia/feature.asp?ufid=5103&fnum=101"}));
}

TEST_F(WindowChain, OpenShowsEveryWindowMinimisedAndPropertiesRestoresTheMap)
{
    makeMap();
    const std::string path = home / "roads.mdf";
    dialogs.answers = {path};
    trigger(Command::SaveAs);

    // Puts a map that is still being set up in place of the saved one, so the icons seen after
    // Open must come from the file.
    trigger(Command::New);
    EXPECT_EQ(addsEnabled(), std::vector<bool>(7, false));
    EXPECT_EQ(iconCaptions().size(), 0u);
    dialogs.answers = {path};
    window.toolbarButton("OPEN")->trigger();
    EXPECT_EQ(window.windowTitle().toStdString(), "Plenvia Web Map Administrator - " + path);
    EXPECT_EQ(restoredCount(), 0);
    EXPECT_EQ(iconCaptions(),
              (std::set<QString>{"City Roads", "UTILITY", "DEFAULT", "Hydrants", "All", "Base"}));
    EXPECT_EQ(window.client().iconCount(), 7) << "the set and the view are both named Hydrants";
    EXPECT_EQ(children().viewCount(), 1)
        << "views are made when first restored; New's map properties had one";
    EXPECT_EQ(enabled(fileCommands), std::vector<bool>(3, true));
    EXPECT_EQ(addsEnabled(), std::vector<bool>(7, true));

    trigger(Command::Properties);
    app::view::ChildWindow& layout = layoutWindow();
    ASSERT_TRUE(restored(layout));
    // Now that the map has a name the title carries it, where New showed just "Map Properties".
    EXPECT_EQ(layout.frame()->windowTitle(), "Map Properties - City Roads");
    EXPECT_EQ(control<QLineEdit>(layout, "txtName")->text(), "City Roads");
    EXPECT_FALSE(control<QLineEdit>(layout, "txtName")->isEnabled()) << "the map name is locked";

    // The close box minimises the map properties again.
    layout.frame()->close();
    EXPECT_GE(layout.iconPlace(), 0);
    EXPECT_EQ(layout.caption(), "City Roads");
}

TEST_F(WindowChain, IconsRestoreMinimiseAndAskBeforeRemoving)
{
    makeMap();
    app::view::ChildWindow& threshold = child(Kind::Threshold, 1);
    EXPECT_EQ(threshold.frame()->isVisible(), false);
    // makeMap() left the accepted threshold as an icon, so it has to be restored before it can be
    // minimised by hand.
    threshold.iconRestore();
    ASSERT_TRUE(restored(threshold));
    EXPECT_EQ(threshold.frame()->windowTitle(), "Threshold All");

    // Minimised by its own button.
    threshold.frame()->showMinimized();
    // Lets pending events run, so that the window has dealt with its new state before the icon is
    // looked for.
    QCoreApplication::processEvents();
    EXPECT_GE(threshold.iconPlace(), 0);
    EXPECT_FALSE(threshold.frame()->isVisible());
    EXPECT_EQ(threshold.caption(), "All");

    // Its close: the question, then the delete check (a display set uses it).
    ui.answers = {common::Answer::Yes, common::Answer::Yes};
    threshold.iconClose();
    // Yes to removing is not enough while a display set refers to the threshold: the deletion
    // stops and both windows come up instead.
    EXPECT_EQ(ui.titledTexts(),
              (std::vector<std::string>{"Are you sure?: Remove this form and all associated data?",
                                        "DELETE INTERRUPTED: Threshold contains related data.\n"
                                        "Show related data?"}));
    EXPECT_TRUE(restored(threshold)) << "the delete check restores it";
    EXPECT_TRUE(restored(child(Kind::DisplaySet, 1))) << "and, on Yes, the display set using it";
    EXPECT_EQ(window.client().activeSubWindow(), child(Kind::DisplaySet, 1).frame());

    // Deleting the display set, then the threshold, through their close boxes.
    ui.answers = {common::Answer::Yes};
    child(Kind::DisplaySet, 1).frame()->close();
    EXPECT_FALSE(child(Kind::DisplaySet, 1).frame()->isVisible());
    EXPECT_LT(child(Kind::DisplaySet, 1).iconPlace(), 0) << "deleted: no window, no icon";
    ui.answers = {common::Answer::Yes};
    threshold.frame()->close();
    EXPECT_FALSE(threshold.frame()->isVisible());
    EXPECT_FALSE(window.toolbarButton("DSET")->isEnabled()) << "no threshold left";

    // Arrange Icons closes the gaps the restored and deleted windows left.
    trigger(Command::WindowArrangeIcons);
    std::vector<int> places;
    // A negative place means that the window has no icon, as with the two just deleted.
    for (app::view::ChildWindow* w : children().windows())
        if (w->iconPlace() >= 0) places.push_back(w->iconPlace());
    std::sort(places.begin(), places.end());
    // Seven windows less the two deleted leave five icons, numbered from 0 without a gap.
    EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(WindowChain, TheWindowMenuListsTheWindowsAndRestoresOne)
{
    makeMap();
    QMenu* menu = window.findChild<QMenu*>("mnuWindow");
    ASSERT_NE(menu, nullptr);
    // The menu is not really opened here, so the signal that comes before its showing is sent by
    // hand to bring the list up to date.
    emit menu->aboutToShow();
    QStringList listed;
    QAction* sourceEntry = nullptr;
    bool inList = false;
    for (QAction* action : menu->actions()) {
        // Tested before the marker is looked for, so mnuWindowList itself is left out and the list
        // starts with the entry after it.
        if (inList) listed << action->text();
        // The window's name follows a number, as in "&2 UTILITY", so the end of the text is
        // compared.
        if (action->text().endsWith(" UTILITY")) sourceEntry = action;
        if (action->objectName() == "mnuWindowList") inList = true;
    }
    // The windows appear in the order makeMap() went through them, so the first Hydrants is the
    // feature set and the second the feature view.
    EXPECT_EQ(listed, (QStringList{"&1 City Roads", "&2 UTILITY", "&3 DEFAULT", "&4 Hydrants", "&5 Hydrants",
                                   "&6 All", "&7 Base"}));
    EXPECT_FALSE(window.findChild<QAction*>("mnuWindowTileH")->isVisible());
    ASSERT_NE(sourceEntry, nullptr);
    sourceEntry->trigger();
    EXPECT_TRUE(restored(child(Kind::DataSource, 1)));
    EXPECT_EQ(child(Kind::DataSource, 1).frame()->windowTitle(), "Data Source UTILITY");
}

TEST_F(WindowChain, CancellingTheNewMapClosesItsWindows)
{
    trigger(Command::New);
    type(layoutWindow(), "txtName", "Half");
    // Cancelling the map properties gives up the whole new map, together with the data source and
    // display rule windows that New opened beside them.
    press(layoutWindow(), "cmdCancel");
    EXPECT_EQ(restoredCount(), 0);
    EXPECT_EQ(children().windows().size(), 0u);
    EXPECT_FALSE(window.action(Command::Save)->isEnabled());
    // New again: fresh windows.
    trigger(Command::New);
    // Numbering starts again with the new map, so its data source is once more number 1.
    EXPECT_TRUE(restored(child(Kind::DataSource, 1)));
    EXPECT_EQ(control<QLineEdit>(child(Kind::DataSource, 1), "txtName")->text(), "");
}

} // namespace
