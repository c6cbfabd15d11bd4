// An OXA Direct map through the windows over the real data connections
// (unixODBC with the SQLite3 driver, the Millbrook project database of the
// admin/data tests): the data source window probes the project file, lists
// the machine's connect strings masked and tests the chosen one, the
// feature set window lists the project's catalogue from the database, and
// the saved file carries the tested connect string and the entity number.

#include "AppFixture.h"
#include "OdbcFixture.h"
#include "WindowFixture.h"
#include "data/OdbcConnections.h"
#include "testsupport/Files.h"

namespace {

using namespace apptest;
using app::Command;
using editors::Kind;

// The main window over the data connections of admin/data.
struct OdbcWindow {
    // Members are built in declaration order and destroyed in reverse: the application exists
    // before any widget, home before the variable and registry that use its path, and main before
    // the window that refers to it. At the end the window goes first, and XDG_RUNTIME_DIR is put
    // back before home is destroyed.
    QApplication& application = testsupport::qtApplication();
    const datatest::Millbrook& millbrook = datatest::SharedMillbrook();
    testsupport::TempDir home{"odbcwindow"};
    ScopedVariable runtime{"XDG_RUNTIME_DIR", home.str()};
    testsupport::ScriptedUi ui;
    data::OdbcConnections connections{ui};
    document::MdfDocument doc{ui, connections};
    app::MemorySettingsStore settings;
    ScriptedDialogs dialogs, editorDialogs;
    RecordingPrograms programs;
    common::Registry registry{home / "registry.reg"};
    app::frmMain main{doc, settings, dialogs, programs, home.str()};
    app::view::frmMain window{main, editorDialogs, registry};

    OdbcWindow()
    {
        main.start();
        window.syncAll();
        window.show();
    }
    // Dereferences the lookup unchecked, unlike WindowFixture::child, which throws, so the slot
    // must already have a window.
    app::view::ChildWindow& child(Kind kind, int slot) { return *window.children().windowOf(kind, slot); }
};

TEST(OdbcWindows, AnOxaDirectMapClickedThroughOverTheRealConnections)
{
    OdbcWindow w;
    w.window.action(Command::New)->trigger();
    app::view::ChildWindow& layout = *w.window.children().layoutWindow();
    // The WindowFixture helpers used here are static, so no fixture object is built. An ASSERT
    // failing inside one returns from that helper only, and the test runs on.
    WindowFixture::type(layout, "txtName", "Millbrook");
    WindowFixture::type(layout, "txtDescription", "Roads of Millbrook");
    WindowFixture::press(layout, "cmdOK");

    app::view::ChildWindow& source = w.child(Kind::DataSource, 1);
    WindowFixture::type(source, "txtName", "ROADS");
    WindowFixture::choose(source, "cmbServer", "OXA Direct");
    // The answer must be queued before the press, because the dialog takes it while the click is
    // handled; an empty queue yields nullopt. Browsing from a child window uses editorDialogs,
    // whereas Save As below uses dialogs.
    w.editorDialogs.answers = {w.millbrook.roads.file};
    WindowFixture::press(source, "cmdDbname");
    EXPECT_EQ(w.editorDialogs.opened.back().filter, "OXA Files (*.oxa)");
    QComboBox* connect = WindowFixture::control<QComboBox>(source, "cmbODBC");
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(connect->currentText(), "DSN=millbrook;UID=;PWD=;") << "the project's schema chose the entry";
    // Stays false when no MillbrookAccess entry is listed, so a missing entry fails the test just
    // as an unmasked password does.
    bool masked = false;
    for (int i = 0; i < connect->count(); ++i)
        if (connect->itemText(i).startsWith("DSN=MillbrookAccess;")) {
            EXPECT_EQ(connect->itemText(i).toStdString().find("mdbpass"), std::string::npos)
                << "passwords masked";
            masked = connect->itemText(i).contains("PWD=*******;");
        }
    EXPECT_TRUE(masked) << "the Access source's password shows as asterisks";
    EXPECT_FALSE(WindowFixture::control<QLineEdit>(source, "txtSeed")->text().isEmpty())
        << "the project's seed";

    WindowFixture::press(source, "cmdTest");
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(w.ui.boxes.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test and any text
    // after the sentence is accepted.
    EXPECT_EQ(w.ui.boxes.back().request.text.rfind("ODBC Test Successful.", 0), 0u)
        << w.ui.boxes.back().request.text;
    WindowFixture::press(source, "cmdOK");
    // A place of 0 or more means the window has become an icon, which is how acceptance shows; if
    // it stayed open, the box texts are printed to tell why.
    EXPECT_GE(source.iconPlace(), 0) << testing::PrintToString(w.ui.texts());

    app::view::ChildWindow& rule = w.child(Kind::DisplayRule, 1);
    WindowFixture::choose(rule, "cmbColor", "5");
    WindowFixture::press(rule, "cmdOK");

    w.window.action(Command::AddFeatureSet)->trigger();
    app::view::ChildWindow& set = w.child(Kind::FeatureSet, 1);
    WindowFixture::type(set, "txtName", "Main roads");
    WindowFixture::choose(set, "cmbSource", "ROADS");
    QListWidget* available = WindowFixture::control<QListWidget>(set, "lstAvailable");
    // Fatal, so that item(0) and item(1) below exist.
    ASSERT_GT(available->count(), 5);
    EXPECT_EQ(available->item(0)->text(), "-- Add Extended Feature --");
    EXPECT_TRUE(available->item(1)->text().startsWith("Main Street ")) << "the catalogue, from the database";
    // Entries match by prefix; the trailing space stops a longer word that merely begins with
    // "Street" or "Road" from matching. These two picks should come out as features=1001,1002 in
    // the saved file.
    WindowFixture::select(set, "lstAvailable", {"Main Street ", "Station Road "});
    WindowFixture::press(set, "cmdAdd");
    WindowFixture::press(set, "cmdOK");

    const std::string path = w.home / "millbrook.mdf";
    w.dialogs.answers = {path};
    w.ui.answers = {common::Answer::Yes}; // no threshold from zero: save anyway
    w.window.action(Command::SaveAs)->trigger();
    const std::string text = testsupport::readFile(path);
    // The pattern ends at the database path, leaving whatever follows it in the connect string
    // unchecked.
    EXPECT_NE(text.find("[DATASOURCE ROADS]\r\ntype=OXAdirect\r\ndbname=" + w.millbrook.roads.file +
                        "\r\nODBC=DSN=millbrook;Database=" + w.millbrook.sqliteDatabase),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nfentity=1\r\n"), std::string::npos) << "the entity number of the feature table";
    // The closing line break pins the list to exactly these two features.
    EXPECT_NE(text.find("[FEATURESET Main roads]\r\nconnect=ROADS\r\nclass=1\r\nfeatures=1001,1002\r\n"),
              std::string::npos)
        << text;
}

} // namespace
