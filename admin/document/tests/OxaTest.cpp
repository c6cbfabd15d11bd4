// The editors' OXA Direct rules over DataConnections: probing a project
// file, the connection test and its completed connect string, the entity
// number, the catalogue of the feature set editor and the lists of the
// extended properties dialog. The databases here are in memory; admin/data
// runs the same editors against real ODBC drivers.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "MemoryConnections.h"
#include "document/MdfReader.h"
#include "testsupport/Files.h"

#include <filesystem>

namespace {

using namespace admintest;
using namespace editors;
using common::Answer;
using common::MessageIcon;

// List entries carry their key in brackets behind these 100 blanks, as in "Bridge", the blanks,
// then "(12/1003)". Expected texts must use the same number of blanks to match.
const std::string kBlanks(100, ' ');

class Oxa : public ::testing::Test {
protected:
    testsupport::TempDir dir{"oxa"};
    // Declared before the fixture that is built on it, so it is destroyed after it. The fixture
    // sits behind a pointer because SetUp() fills the connections before constructing it.
    MemoryConnections connections;
    std::unique_ptr<DocumentFixture> fixture;
    std::string projectFile, projectDir;

    void SetUp() override
    {
        projectDir = dir / "proj";
        std::filesystem::create_directories(projectDir + "/seed");
        std::filesystem::copy_file(testsupport::sourcePath("samples/project/dgn/seed.dgn"),
                                   projectDir + "/seed/seed.dgn");
        testsupport::writeFile(projectDir + "/project.tab", "name: Roads\r\nfeature: roadfeat\r\n");
        projectFile = dir / "roads.oxa";
        writeProject("SCHEMA: Roads");
        connections.entries = {"DSN=RoadsOld;UID=;PWD=;", "DSN=Roads;UID=reader;PWD=secret;",
                               "DSN=Parcels;UID=;PWD=;"};
        MemoryDatabase& roads = connections.databases["Roads"];
        roads.completed = "ODBC;DSN=Roads;UID=reader;APP=plxadmin;PWD=secret;DATABASE=roads";
        // Answers are found by the exact text of the query, so a change of case or spacing in the
        // editors' SQL makes a query fail here. The catalogue spells the table ROADFEAT while
        // project.tab says roadfeat; the entity number 7 expected later depends on matching them
        // without regard to case.
        roads.answers["select TABLENAME, ENTITYNUM from MSCATALOG"] =
            Rows({"TABLENAME", "ENTITYNUM"}, {{"parcel", "2"}, {"ROADFEAT", "7"}});
        // The untidy values are part of the test: " Main Road " has to lose its outer blanks, and
        // category "1.0" has to count as 1. The entries expected later are "Main Road" with
        // (1/1001) and "Minor Road" with (1/1002).
        roads.answers["select fname,category,mslink from \"roadfeat\""] =
            Rows({"fname", "category", "mslink"},
                 {{" Main Road ", "1", "1001"}, {"Minor Road", "1.0", "1002"}, {"Bridge", "12", "1003"}});
        roads.answers["select tablename,entitynum from mscatalog where tabletype=16"] =
            Rows({"tablename", "entitynum"}, {{"roadfeat", "7"}, {"signs ", "9"}});
        fixture = std::make_unique<DocumentFixture>(connections);
        fixture->openMap();
        // As a document read from a file holds them: the colours and the
        // DEFAULT rule New made.
        fixture->doc.layout().setColors("#000000", "#000000");
        fixture->displayRule("DEFAULT", "1");
    }
    // Takes the complete schema line, so a case can also leave the schema out. The directory is
    // written without a trailing separator, which the editor is expected to add.
    void writeProject(const std::string& schemaLine)
    {
        testsupport::writeFile(projectFile, "; an OXA project\r\n" + schemaLine +
                                                "\r\nPROJECT DIRECTORY: " + projectDir + "\r\n");
    }
    document::MdfDocument& doc() { return fixture->doc; }
    testsupport::ScriptedUi& ui() { return fixture->ui; }

    // Chooses the server and then the project file, and leaves OK to the caller. Browsing opens no
    // connection: the first test finds a single open after OK. The check is an EXPECT because a
    // gtest ASSERT returns without a value and cannot be used in a function that returns one.
    frmDataSource& oxaSource(const std::string& name = "Roads")
    {
        auto& source = static_cast<frmDataSource&>(doc().add(Kind::DataSource));
        source.setName(name);
        EXPECT_TRUE(source.chooseServer(kServerOxa));
        source.dbnameChosen(projectFile);
        return source;
    }
};

TEST_F(Oxa, BrowsingProbesTheProjectAndOkTestsTheConnection)
{
    frmDataSource& source = oxaSource();
    EXPECT_EQ(source.dbnameDialog().filter, "OXA Files (*.oxa)");
    EXPECT_EQ(source.seedFile(), projectDir + "\\seed\\seed.dgn") << "the project's seed";
    EXPECT_EQ(source.featureTable(), "roadfeat");
    EXPECT_EQ(source.schemaName(), "Roads");
    EXPECT_EQ(source.projectDirectory(), projectDir + "\\") << "a separator is added";
    EXPECT_EQ(source.connectList(),
              (std::vector<std::string>{"DSN=Parcels;UID=;PWD=;", "DSN=Roads;UID=reader;PWD=secret;",
                                        "DSN=RoadsOld;UID=;PWD=;"}))
        << "sorted";
    EXPECT_EQ(source.connectText(), "DSN=Roads;UID=reader;PWD=secret;") << "the schema's data source";
    EXPECT_TRUE(source.connectEnabled());
    EXPECT_EQ(source.takeFocusRequest(), "cmbODBC");

    ASSERT_TRUE(source.ok()) << ui().titledTexts().front();
    // The driver completes the string to
    // "ODBC;DSN=Roads;UID=reader;APP=plxadmin;PWD=secret;DATABASE=roads". Dropping the leading
    // "ODBC;" and the APP segment leaves the expected text, password included; the password is
    // blanked when the map text is written.
    EXPECT_EQ(source.testedConnectString(), "DSN=Roads;UID=reader;PWD=secret;DATABASE=roads")
        << "without \"ODBC;\" and the APP segment";
    EXPECT_EQ(source.connectText(), source.testedConnectString()) << "the entry gave way to what was tested";
    EXPECT_EQ(source.connectList().at(1), source.testedConnectString());
    EXPECT_EQ(source.entityNumber(), 7) << "the feature table's row of MSCATALOG";
    EXPECT_EQ(source.masterUnit(), "M ");
    EXPECT_EQ(connections.opens, (std::vector<std::string>{"odbc:DSN=Roads;UID=reader;PWD=secret;"}));
    EXPECT_NE(fixture->text().find("[DATASOURCE Roads]\r\ntype=OXAdirect\r\ndbname=" + projectFile +
                                   "\r\nODBC=DSN=Roads;UID=reader;PWD=;DATABASE=roads\r\nseedfile=" +
                                   projectDir + "\\seed\\seed.dgn\r\nfentity=7\r\ndisplayrule=DEFAULT\r\n"),
              std::string::npos)
        << "no password in the file";
}

TEST_F(Oxa, TheSchemasDataSourceByThreeRules)
{
    struct Case {
        const char* schemaLine;
        const char* selected;
    };
    // The rules are tried from the strictest to the loosest. "Road" is the start of both Roads and
    // RoadsOld, and DSN=Roads; wins because ';' sorts before 'O' in the sorted list.
    const Case cases[] = {
        {"SCHEMA: RoadsOld", "DSN=RoadsOld;UID=;PWD=;"},            // the name after DSN= up to ';'
        {"SCHEMA: Road", "DSN=Roads;UID=reader;PWD=secret;"},       // the name begins with it
        {"SCHEMA: UID=reader", "DSN=Roads;UID=reader;PWD=secret;"}, // anywhere in the entry
        {"no schema line", "DSN=Parcels;UID=;PWD=;"},               // an empty schema: the first entry
        {"SCHEMA: roads", ""},                                      // case-sensitive: nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        // The project file is read when it is chosen, so it must be rewritten before oxaSource()
        // runs. The counter gives the sources different names within the one document.
        writeProject(c.schemaLine);
        frmDataSource& source = oxaSource("S" + std::to_string(++n));
        EXPECT_EQ(source.connectText(), c.selected) << c.schemaLine;
    }
}

TEST_F(Oxa, AFailedConnectionMayBeMadeManually)
{
    frmDataSource& source = oxaSource();
    source.setConnectText("DSN=Nowhere;");
    // The No answers the offer to connect manually. The failure is then reported in a second box,
    // and the source stays unaccepted but open to another try, which the second half of the test
    // makes.
    ui().answers = {Answer::No};
    EXPECT_FALSE(source.ok());
    ASSERT_GE(ui().boxes.size(), 2u);
    const common::MessageBoxRequest& ask = ui().boxes[0].request;
    EXPECT_EQ(ask.text, "ODBC--connection to 'Nowhere' failed.\nAttempt to connect manually?");
    EXPECT_EQ(ask.title, "Error 3151");
    EXPECT_EQ(ask.icon, MessageIcon::Warning);
    EXPECT_EQ(ui().titledTexts()[1], "ERROR: ODBC Connection Failed.");
    EXPECT_FALSE(source.everAccepted());

    // Yes, and the user picks the data source.
    ui().boxes.clear();
    connections.prompted = "Roads";
    ui().answers = {Answer::Yes};
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(connections.opens.back(), "prompt");
    EXPECT_EQ(source.testedConnectString(), "DSN=Roads;UID=reader;PWD=secret;DATABASE=roads");
    EXPECT_EQ(source.connectList().size(), 3u) << "a typed string never enters the list";
    // Here the typed text stays in the box although another string was tested. In the browsing
    // test the text was a list entry, and there the entry was replaced by the tested string.
    EXPECT_EQ(source.connectText(), "DSN=Nowhere;");
}

TEST_F(Oxa, AFeatureTableMissingFromTheCatalogueKeepsTheEntityNumber)
{
    connections.databases["Roads"].answers["select TABLENAME, ENTITYNUM from MSCATALOG"] =
        Rows({"TABLENAME", "ENTITYNUM"}, {{"parcel", "2"}});
    frmDataSource& source = oxaSource();
    ASSERT_TRUE(source.ok());
    // The missing row leaves the number at its initial 0 and brings a warning, but OK still
    // succeeds. Failing queries are treated differently, as the second half shows.
    EXPECT_EQ(source.entityNumber(), 0);
    EXPECT_EQ(ui().titledTexts(), (std::vector<std::string>{"WARNING 3021: No current record."}));

    // Both catalogue queries failing fails the test.
    connections.databases["Roads"].answers.clear();
    // OK minimised the editor, so it is reopened for the second attempt. With the answers cleared,
    // the upper-case catalogue query and its lower-case retry both fail, and this time OK is
    // refused.
    source.restore();
    ui().boxes.clear();
    EXPECT_FALSE(source.ok());
    EXPECT_EQ(ui().titledTexts().at(0),
              "Error 3078: The Microsoft Jet database engine cannot find the input table or query.");
    EXPECT_EQ(connections.queries.back(), "select tablename, entitynum from mscatalog")
        << "the lower-case retry";
}

TEST_F(Oxa, AnAccessEntryOpensTheFileAfterTheBlank)
{
    const std::string mdb = dir / "roads.mdb";
    connections.entries.push_back("DSN=Db;UID=;PWD=; " + mdb);
    // The in-memory database is registered under the file's path, because such an entry is opened
    // by file and not by DSN. The entry is split at its blank: the part before it becomes the
    // tested connect string, the part after it the database file.
    connections.databases[mdb] = connections.databases["Roads"];
    frmDataSource& source = oxaSource();
    const auto& list = source.connectList();
    // The list is sorted, so the position of the added entry is looked up instead of assumed.
    source.chooseConnectEntry(
        static_cast<int>(std::find(list.begin(), list.end(), "DSN=Db;UID=;PWD=; " + mdb) - list.begin()));
    ASSERT_TRUE(source.test());
    EXPECT_EQ(connections.opens.back(), "file:" + mdb);
    EXPECT_EQ(source.testedConnectString(), "DSN=Db;UID=;PWD=;");
    EXPECT_EQ(source.databaseFile(), mdb);
    EXPECT_EQ(ui().titledTexts().back(), ": ODBC Test Successful.\nDSN=Db;UID=;PWD=; " + mdb);
    EXPECT_EQ(ui().boxes.back().request.icon, MessageIcon::Information);
}

TEST_F(Oxa, TheProjectTabCannotChangeTheSql)
{
    testsupport::writeFile(projectDir + "/project.tab", "feature: feature\"; drop table mscatalog; --\r\n");
    frmDataSource& source = oxaSource();
    ASSERT_TRUE(source.ok());
    auto& set = static_cast<frmFeature&>(doc().add(Kind::FeatureSet));
    set.setName("Roads");
    ASSERT_TRUE(set.chooseSource("Roads"));
    // The quote inside the name is doubled, which is how SQL writes a quote within a quoted
    // identifier, so the whole text stays one table name. One more query follows this one, hence
    // the second from the end. The database has no answer for such a table, so the catalogue stays
    // empty except for the fixed first entry.
    EXPECT_EQ(connections.queries.at(connections.queries.size() - 2),
              "select fname,category,mslink from \"feature\"\"; drop table mscatalog; --\"")
        << "quoted as one identifier";
    EXPECT_EQ(ui().titledTexts().back(),
              "ERROR - 3078: The Microsoft Jet database engine cannot find the input table or query.");
    EXPECT_EQ(set.availableEntries(), (std::vector<std::string>{"-- Add Extended Feature --"}));
}

TEST_F(Oxa, TheCatalogueAndWhatTheSetStores)
{
    ASSERT_TRUE(oxaSource().ok());
    auto& set = static_cast<frmFeature&>(doc().add(Kind::FeatureSet));
    set.setName("Roads");
    ASSERT_TRUE(set.chooseSource("Roads"));
    const std::string bridge = "Bridge" + kBlanks + "(12/1003)", main = "Main Road" + kBlanks + "(1/1001)",
                      minor = "Minor Road" + kBlanks + "(1/1002)";
    EXPECT_EQ(set.availableEntries(),
              (std::vector<std::string>{"-- Add Extended Feature --", bridge, main, minor}));
    // Entry 0 is the fixed "Add Extended Feature" line, so 2 and 3 are Main Road and Minor Road.
    // Both are in category 1, which gives the class list "1" and the mslinks "1001,1002".
    set.markAvailable(2, true);
    set.markAvailable(3, true);
    set.add();
    FeatureSetValues values = set.storedValues();
    EXPECT_EQ(values.connect, "Roads");
    EXPECT_EQ(values.classList, "1") << "one category once";
    EXPECT_EQ(values.features, "1001,1002");
    set.markAvailable(1, true);
    set.add();
    values = set.storedValues();
    EXPECT_EQ(values.classList, "12,1") << "categories 12 and 1, in list order";
    EXPECT_EQ(values.features, "") << "every catalogue feature: all features";
    // An empty feature list already stands for all features, so excluding them needs a value of
    // its own, "-".
    set.setExclude(true);
    EXPECT_EQ(set.storedValues().features, "-");
    ASSERT_TRUE(set.ok());

    // The extended properties dialog of an OXA source.
    std::vector<std::string> tables;
    // Stands in for the user at the dialog and runs inside set.edit() below. It captures local
    // variables by reference, so it must not be run after this test body ends. The tables seen are
    // copied out and checked afterwards.
    doc().setExtendedPropertiesRunner([&](frmCAD& cad) {
        EXPECT_TRUE(cad.listVisible(1));
        EXPECT_FALSE(cad.listVisible(2));
        EXPECT_FALSE(cad.listVisible(3));
        tables = cad.entries(1);
        if (cad.selection(0) > 0) {
            EXPECT_EQ(cad.entries(0).at(static_cast<std::size_t>(cad.selection(0))), main) << "by its mslink";
            cad.select(0, 0);
        }
        // Choosing level 5 with the other lists left alone gives the entry "::5", which the end of
        // the test looks for among the selected ones.
        cad.select(4, 5); // level 5
        EXPECT_TRUE(cad.ok());
    });
    set.restore();
    set.markSelected(1, true); // Main Road
    set.edit();
    EXPECT_EQ(tables, (std::vector<std::string>{"-- All --", "roadfeat" + kBlanks + "(7)",
                                                "signs" + kBlanks + "(9)"}));
    EXPECT_NE(std::find(set.selectedEntries().begin(), set.selectedEntries().end(), "::5"),
              set.selectedEntries().end());
}

TEST_F(Oxa, AnOxaMapReadsBackAndIsTestedAgain)
{
    ASSERT_TRUE(oxaSource().ok());
    auto& set = static_cast<frmFeature&>(doc().add(Kind::FeatureSet));
    set.setName("Roads");
    ASSERT_TRUE(set.chooseSource("Roads"));
    set.markAvailable(2, true);
    set.add();
    ASSERT_TRUE(set.ok());
    const std::string path = dir / "oxa.mdf";
    ASSERT_TRUE(document::WriteMdf(doc(), path, kStamp));
    ASSERT_EQ(GeneratorLoadProblems(path), "");

    DocumentFixture second(connections);
    // Both documents share the connections, so the opens recorded while writing are cleared first.
    // The front entry then belongs to the reading.
    connections.opens.clear();
    second.doc.setPath(path);
    ASSERT_TRUE(document::ReadMdf(second.doc, path));
    // gtest evaluates the streamed text when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(second.ui.boxes.empty()) << second.ui.titledTexts().front();
    EXPECT_EQ(connections.opens.front(), "odbc:DSN=Roads;UID=reader;PWD=;DATABASE=roads")
        << "the stored string (the file keeps no password) replaced the entry and was tested again";
    EXPECT_EQ(second.doc.dataSource(1).entityNumber(), 7);
    // Writing the document that was read must give the same bytes. The fixed stamp passed to both
    // writes keeps the comparison independent of the time of the run.
    EXPECT_EQ(document::MdfText(second.doc, kStamp), testsupport::readFile(path));

    // A data source the machine does not list ends the reading.
    connections.entries = {"DSN=Parcels;UID=;PWD=;"};
    DocumentFixture third(connections);
    EXPECT_FALSE(document::ReadMdf(third.doc, path));
    EXPECT_EQ(third.ui.titledTexts(), (std::vector<std::string>{"ERROR: ODBC Data Source Not Found"}));
}

} // namespace
