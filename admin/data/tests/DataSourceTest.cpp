// The data source editor's OXA Direct half over the real drivers: probing
// the project file, the connection test with its completed-string rules and
// list entries, the login box when the connection fails, and the entity
// number of the project's feature table from mscatalog.

#include "OxaDocument.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace datatest;
using namespace editors;

// Each test gets its own map document and temporary directory, while the Millbrook databases come
// from one shared object that is only read through a const reference. A test opens a window
// through the document, lets it work on the real drivers, and then compares the window's state
// with the message boxes recorded in ui.
class DataSourceTest : public ::testing::Test {
protected:
    const Millbrook& millbrook = SharedMillbrook();
    testsupport::TempDir dir{"datasource"};
    OxaDocument fixture;
    // Refers to a member of fixture, so it has to stay declared after it: members are initialised
    // in the order of their declaration.
    testsupport::ScriptedUi& ui = fixture.ui;

    void SetUp() override { fixture.openMap("Millbrook", "Roads and parcels"); }

    // A data source window of `project` with the connect-string field set
    // to the list entry `entry` (or typed, when the list has no such entry).
    frmDataSource& sourceWith(const OxaProject& project, const std::string& entry)
    {
        // The window is named ROADS whatever project is passed, so the tests on the parcels
        // project also work on a source of that name.
        frmDataSource& source = fixture.browseOxaSource("ROADS", project);
        const std::vector<std::string>& list = source.connectList();
        // The match is exact. "DSN=millbrook;" is not the entry "DSN=millbrook;UID=;PWD=;" and is
        // therefore typed, which matters after a successful test: a chosen entry can be replaced
        // in the list, a typed text is not.
        const auto at = std::find(list.begin(), list.end(), entry);
        if (at != list.end())
            source.chooseConnectEntry(static_cast<int>(at - list.begin()));
        else
            source.setConnectText(entry);
        // Drops what browsing has shown, so that boxes[0] in a test is the first box of the
        // connection test itself. Only the boxes are cleared; beeps and login requests count on
        // from the start of the test.
        ui.boxes.clear();
        return source;
    }
};

// The whole string is compared, so the order of the keys and the empty values count. It ends with
// an empty PWD=, which lets a test append a password to get the string of a login.
std::string Completed(const Millbrook& millbrook)
{
    return "DSN=millbrook;Database=" + millbrook.sqliteDatabase +
           ";StepAPI=;Timeout=100000;SyncPragma=NORMAL;NoTXN=;ShortNames=;LongNames=;NoCreat=1;NoWCHAR=;"
           "FKSupport=;Tracefile=;JournalMode=;LoadExt=;BigInt=;JDConv=;PWD=";
}

// --- Probing the project file ---

TEST_F(DataSourceTest, ProbeTakesTheLastLinesAndFindsProjectTabAndSeedWithoutTrailingSeparator)
{
    OxaProject project = MakeOxaProject(dir.str(), "parcels", "millbrook", "parcelfeature");
    std::string directory = project.directory;
    directory.pop_back(); // no trailing separator
    // Both keys stand there twice with the wrong value first: a probe stopping at the first match
    // would give the schema other and the directory /nowhere/. The CR LF endings also show that no
    // CR is left in the values.
    testsupport::writeFile(project.file, "SCHEMA: other\r\n"
                                         "PROJECT DIRECTORY: /nowhere/\r\n"
                                         "SCHEMA: millbrook\r\n"
                                         "PROJECT DIRECTORY: " +
                                             directory + "\r\n");
    frmDataSource& source = fixture.browseOxaSource("PARCELS", project);
    EXPECT_EQ(source.schemaName(), "millbrook");
    // The missing separator is added as a backslash, and the seed path below is built on the
    // result.
    EXPECT_EQ(source.projectDirectory(), directory + "\\");
    EXPECT_EQ(source.seedFile(), directory + "\\seed\\seed.dgn");
    // The name is read from project.tab, so the directory with its added backslash also served to
    // open a file; without that file the table would be the default, feature.
    EXPECT_EQ(source.featureTable(), "parcelfeature");
    EXPECT_EQ(source.connectText(), "DSN=millbrook;UID=;PWD=;");
    EXPECT_TRUE(source.okEnabled());
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.titledTexts());
}

TEST_F(DataSourceTest, ProbeSelectsTheEntryOfTheSchemaByThreeRules)
{
    // The cases run from the first rule to no match. Mdb shows that case counts in rule (c) too:
    // the MillbrookAccess entry holds mdb in its password mdbpass, yet MillbrookMdb is selected.
    // Without a SCHEMA line the name is empty, and every name begins with the empty text.
    const struct {
        const char* schemaLine;
        std::string selected;
    } cases[] = {
        // (a) the data source name is the schema name
        {"SCHEMA: millbrook", "DSN=millbrook;UID=;PWD=;"},
        // (b) the data source name begins with it (case counts)
        {"SCHEMA: MillbrookA", "DSN=MillbrookAccess;UID=;PWD=mdbpass; " + millbrook.accessDatabase},
        {"SCHEMA: Tpl", "DSN=TplAccess;UID=admin;PWD=acc3ss; /srv/data/roads.mdb"},
        // (c) the entry holds it anywhere
        {"SCHEMA: Mdb", "DSN=MillbrookMdb;UID=;PWD=;"},
        {"SCHEMA: millbrook.mdb", "DSN=MillbrookAccess;UID=;PWD=mdbpass; " + millbrook.accessDatabase},
        {"SCHEMA: maps", "DSN=TplSqlRemote;UID=;PWD=;WSID=db7;DATABASE=maps;"},
        // no SCHEMA line: rule (b) takes the first entry of the sorted list
        {"PROJECT NAME: roads", "DSN=Millbrook Roads;UID=;PWD=;"},
        // nothing matches: nothing is selected
        {"SCHEMA: Harbour", ""},
    };
    for (const auto& c : cases) {
        // The loop variable has to be a reference into cases, because &c - cases is its index. It
        // gives each case a project and a source name of its own: p0 and P0, p1 and P1, and so on.
        OxaProject project = MakeOxaProject(dir.str(), "p" + std::to_string(&c - cases), "", "");
        testsupport::writeFile(project.file, std::string(c.schemaLine) +
                                                 "\nPROJECT DIRECTORY: " + project.directory + "\n");
        frmDataSource& source = fixture.browseOxaSource("P" + std::to_string(&c - cases), project);
        EXPECT_EQ(source.connectText(), c.selected) << c.schemaLine;
        // A negative index stands for no selection and has to agree with an empty text.
        EXPECT_EQ(source.connectSelection() >= 0, !c.selected.empty()) << c.schemaLine;
        EXPECT_EQ(source.featureTable(), "feature") << "no project.tab: the default table";
    }
}

// --- The connection test ---

TEST_F(DataSourceTest, SqliteEntryIsReplacedByTheCompletedStringAndFindsTheEntity)
{
    frmDataSource& source = sourceWith(millbrook.roads, "DSN=millbrook;UID=;PWD=;");
    ASSERT_TRUE(source.test());
    EXPECT_EQ(source.testedConnectString(), Completed(millbrook));
    // The entry has no blank, so there is no part after it to take as a database file.
    EXPECT_EQ(source.databaseFile(), "");
    EXPECT_EQ(source.entityNumber(), 1);
    // titledTexts joins title and text with a colon, so the leading ": " means that the box has no
    // title.
    EXPECT_EQ(ui.titledTexts(), std::vector<std::string>{": ODBC Test Successful.\n" +
                                                         MaskedConnectString(Completed(millbrook))});
    EXPECT_EQ(ui.boxes[0].request.icon, common::MessageIcon::Information);
    EXPECT_EQ(source.takeFocusRequest(), "txtSeed");

    // The selected entry gave way to the tested string, in its sorted place.
    const std::vector<std::string>& list = source.connectList();
    EXPECT_EQ(std::count(list.begin(), list.end(), "DSN=millbrook;UID=;PWD=;"), 0);
    // This has to stop the test on failure: cast to std::size_t, a negative index would become a
    // huge one and read outside the list.
    ASSERT_GE(source.connectSelection(), 0);
    EXPECT_EQ(list[static_cast<std::size_t>(source.connectSelection())], Completed(millbrook));
    EXPECT_EQ(source.connectText(), Completed(millbrook));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return ListOrderLess(a, b);
    }));
    // The shared configuration has 14 data sources with one entry each.
    EXPECT_EQ(list.size(), 14u) << "one entry replaced, none added";
}

TEST_F(DataSourceTest, TypedDataSourceIsNotPutIntoTheList)
{
    frmDataSource& source = sourceWith(millbrook.parcels, "DSN=millbrook;");
    // Taken by value, so that a change the test makes to the window's list cannot also change what
    // it is compared with.
    const std::vector<std::string> before = source.connectList();
    ASSERT_TRUE(source.test());
    EXPECT_EQ(source.testedConnectString(), Completed(millbrook));
    EXPECT_EQ(source.connectList(), before);
    EXPECT_EQ(source.connectText(), "DSN=millbrook;");
    // The parcels project names parcelfeature, which mscatalog lists as entity 2; the roads
    // project's feature is entity 1.
    EXPECT_EQ(source.entityNumber(), 2);
}

TEST_F(DataSourceTest, MdbToolsReportsNoCompletedStringSoTheFieldsTextStays)
{
    frmDataSource& source = sourceWith(millbrook.parcels, "DSN=MillbrookMdb;UID=;PWD=;");
    const std::vector<std::string> before = source.connectList();
    ASSERT_TRUE(source.test()) << testing::PrintToString(ui.titledTexts());
    // The driver's completed string is empty, so the text of the field counts as the tested one.
    // Although the entry was chosen from the list, there is nothing to replace it with and the
    // list stays as it was.
    EXPECT_EQ(source.testedConnectString(), "DSN=MillbrookMdb;UID=;PWD=;");
    EXPECT_EQ(source.connectList(), before);
    EXPECT_EQ(source.entityNumber(), 2) << "the entity number through the mdbtools driver";
}

TEST_F(DataSourceTest, AccessEntryOpensTheFileAfterTheBlank)
{
    const std::string entry = "DSN=MillbrookAccess;UID=;PWD=mdbpass; " + millbrook.accessDatabase;
    frmDataSource& source = sourceWith(millbrook.roads, entry);
    const std::vector<std::string> before = source.connectList();
    ASSERT_TRUE(source.test()) << testing::PrintToString(ui.titledTexts());
    // The entry is cut at its blank: the part before it becomes the connect string and the part
    // after it the database file. Only the first part is tested and stored as the connect string.
    EXPECT_EQ(source.testedConnectString(), "DSN=MillbrookAccess;UID=;PWD=mdbpass;") << "ends with ;PWD=...;";
    EXPECT_EQ(source.databaseFile(), millbrook.accessDatabase);
    EXPECT_EQ(source.connectList(), before);
    EXPECT_EQ(source.entityNumber(), 1);
    // The mask has one star for each character, seven for mdbpass, and the file after the blank
    // stays readable.
    EXPECT_EQ(ui.texts(),
              std::vector<std::string>{"ODBC Test Successful.\nDSN=MillbrookAccess;UID=;PWD=*******; " +
                                       millbrook.accessDatabase})
        << "the password masked";
    // Storing differs from showing: the password's value is removed, not replaced by stars.
    EXPECT_EQ(StoredConnectString(source.testedConnectString()), "DSN=MillbrookAccess;UID=;PWD=;")
        << "what the file keeps";
}

TEST_F(DataSourceTest, DataSourceNameWithABlankIsSplitThere)
{
    // The cut at the blank is made even where the blank belongs to the data source name.
    // "DSN=Millbrook Roads;UID=;PWD=;" gives "DSN=Millbrook" and the file "Roads;UID=;PWD=;",
    // which is refused as a path.
    frmDataSource& source = sourceWith(millbrook.roads, "DSN=Millbrook Roads;UID=;PWD=;");
    // Queued before test() runs, because the question is asked and answered inside that call.
    ui.answers.push_back(common::Answer::No);
    EXPECT_FALSE(source.test());
    EXPECT_EQ(source.testedConnectString(), "DSN=Millbrook");
    EXPECT_EQ(source.databaseFile(), "Roads;UID=;PWD=;");
    EXPECT_EQ(ui.titledTexts(),
              std::vector<std::string>{"Error 3044: 'Roads;UID=;PWD=;' isn't a valid path.\n"
                                       "Attempt to connect manually?"});
}

TEST_F(DataSourceTest, FailedConnectionAskedToConnectManually)
{
    const std::string failure = "ODBC--connection to 'Nowhere' failed.\n"
                                "[unixODBC][Driver Manager]Data source name not found and no default driver "
                                "specified (#0)";
    {
        SCOPED_TRACE("No: the test fails");
        frmDataSource& source = sourceWith(millbrook.roads, "DSN=Nowhere;");
        ui.answers.push_back(common::Answer::No);
        EXPECT_FALSE(source.test());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].request.title, "Error 3151");
        EXPECT_EQ(ui.boxes[0].request.text, failure + "\nAttempt to connect manually?");
        EXPECT_EQ(ui.boxes[0].request.icon, common::MessageIcon::Warning);
        EXPECT_EQ(ui.boxes[0].request.buttons, common::MessageButtons::YesNo);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_TRUE(ui.loginRequests.empty());
    }
    {
        SCOPED_TRACE("Yes, and the login box cancelled");
        frmDataSource& source = sourceWith(millbrook.roads, "DSN=Nowhere;");
        // Nothing is queued in ui.logins, which the scripted login box answers as a cancel. The
        // cancel is then reported as an error box of its own, without asking again.
        ui.answers.push_back(common::Answer::Yes);
        EXPECT_FALSE(source.test());
        EXPECT_EQ(ui.titledTexts(),
                  (std::vector<std::string>{"Error 3151: " + failure + "\nAttempt to connect manually?",
                                            "Error 3059: Operation canceled by user."}));
    }
    {
        SCOPED_TRACE("Yes, and a data source chosen in the login box");
        frmDataSource& source = sourceWith(millbrook.roads, "DSN=Nowhere;");
        const std::vector<std::string> before = source.connectList();
        ui.answers.push_back(common::Answer::Yes);
        ui.logins.push_back(common::LoginAnswer{"millbrook", "", "secret"});
        ASSERT_TRUE(source.test());
        // PWD is the last key of the completed string, so the password typed into the login box
        // ends up at its very end.
        const std::string tested = Completed(millbrook) + "secret";
        EXPECT_EQ(source.testedConnectString(), tested);
        EXPECT_EQ(source.entityNumber(), 1);
        EXPECT_EQ(source.connectList(), before) << "a typed text is not put into the list";
        // The message shows the text of the field, not the string that was tested, so the source
        // chosen in the login box does not appear in it.
        EXPECT_EQ(ui.texts().back(), "ODBC Test Successful.\nDSN=Nowhere;");
        // Nothing shown holds the password; the file will not either.
        for (const std::string& text : ui.texts()) EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(StoredConnectString(tested), Completed(millbrook));
    }
}

// The feature table's entity number at OK, and the WARNING when mscatalog
// does not list the table: the test goes on and the number stays.
TEST_F(DataSourceTest, EntityNumberAtOkAndNoRowKeepsThePreviousValue)
{
    OxaProject project = MakeOxaProject(dir.str(), "parcels", "millbrook", "parcelfeature");
    frmDataSource& source = fixture.oxaSource("PARCELS", project);
    EXPECT_EQ(source.entityNumber(), 2);
    EXPECT_EQ(source.entityNumberText(), "2");
    EXPECT_EQ(source.unitName(), "m");
    ui.boxes.clear();

    // Changes the table name after the window has read it. ok() has to read project.tab again,
    // which the new feature table below proves.
    testsupport::writeFile(project.directory + "project.tab", "feature: nosuch\n");
    EXPECT_TRUE(source.ok());
    EXPECT_EQ(source.featureTable(), "nosuch");
    // The 2 is left from parcelfeature: the lookup of nosuch finds no row, warns, and neither
    // clears the number nor makes ok() fail.
    EXPECT_EQ(source.entityNumber(), 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].request.title, "WARNING 3021");
    EXPECT_EQ(ui.boxes[0].request.text, "No current record.");
    EXPECT_EQ(ui.boxes[0].request.icon, common::MessageIcon::Warning);
}

TEST_F(DataSourceTest, FailedTestAtOkKeepsTheWindowOpen)
{
    // The schema Harbour matches no list entry, so the window starts without a selection and the
    // connect string is typed.
    OxaProject project = MakeOxaProject(dir.str(), "harbour", "Harbour", "");
    frmDataSource& source = fixture.browseOxaSource("HARBOUR", project);
    source.setConnectText("DSN=Harbour;");
    ui.answers.push_back(common::Answer::No);
    EXPECT_FALSE(source.ok());
    // The last box is meant: the question about connecting manually came before it and was
    // answered with No.
    EXPECT_EQ(ui.texts().back(), "ODBC Connection Failed.");
    EXPECT_FALSE(source.everAccepted());
}

} // namespace
