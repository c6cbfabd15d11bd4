// The OXA catalogue of the feature set editor and the extended properties
// dialog over each way to the project database (the SQLite data source, the
// mdbtools data source, the Access file), the values a feature set stores,
// and a project.tab whose table name is made to look like SQL.

#include "OxaDocument.h"
#include "editors/FeatureCatalogue.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace datatest;
using namespace editors;

// How the data source reaches the project database: the schema of its
// project file selects the connect-string entry.
struct Route {
    // Ends the test's name and picks the expected engine message, so it holds only letters and
    // digits, as googletest requires of such names.
    const char* name;
    const char* schema;
};
// googletest finds this by argument lookup and prints the route's name in failures instead of the
// bytes of the struct.
void PrintTo(const Route& route, std::ostream* out)
{
    *out << route.name;
}
const Route kRoutes[] = {
    {"Sqlite", "millbrook"}, {"MdbTools", "MillbrookMdb"}, {"AccessFile", "MillbrookAccess"}};

// The run between an entry's caption and its bracketed identifier. Expected texts spell it out, so
// a change in its length shows up as a failure.
const std::string kBlanks(100, ' ');

// Each test runs once per route with the same expected values; only the engine's message for a
// failed query differs. A test first makes an accepted source, then a feature set on it, then
// marks entries and moves them with add().
class CatalogueTest : public ::testing::TestWithParam<Route> {
protected:
    const Millbrook& millbrook = SharedMillbrook();
    testsupport::TempDir dir{"catalogue"};
    OxaDocument fixture;
    // Refers into fixture, so it has to be declared after it.
    testsupport::ScriptedUi& ui = fixture.ui;

    void SetUp() override { fixture.openMap("Millbrook", "Roads and parcels"); }

    // An accepted OXA Direct source over the project's feature table.
    frmDataSource& source(const std::string& name, const std::string& featureTable)
    {
        const OxaProject project = MakeOxaProject(dir.str(), name, GetParam().schema, featureTable);
        frmDataSource& source = fixture.oxaSource(name, project);
        // Boxes shown while the source was set up are dropped, so a later check of ui.boxes sees
        // only what the feature set caused.
        ui.boxes.clear();
        return source;
    }
    frmFeature& newSet(const std::string& name, const std::string& sourceName)
    {
        auto& set = static_cast<frmFeature&>(fixture.doc.add(Kind::FeatureSet));
        set.setName(name);
        // An ASSERT cannot be used here because the function returns a value; after a failure the
        // test goes on with a set that has no source.
        EXPECT_TRUE(set.chooseSource(sourceName));
        return set;
    }
    // Marks the available entry with exactly this text. Marking moves nothing by itself; the test
    // calls add() for that. A missing entry ends only this helper, not the test that called it.
    void mark(frmFeature& set, const std::string& entry)
    {
        const std::vector<std::string> available = set.availableEntries();
        const auto at = std::find(available.begin(), available.end(), entry);
        ASSERT_NE(at, available.end()) << entry;
        set.markAvailable(static_cast<std::size_t>(at - available.begin()), true);
    }
};

TEST_P(CatalogueTest, CatalogueEntriesCarryCategoryAndMslinkBehindTheBlankRun)
{
    source("ROADS", "feature");
    frmFeature& set = newSet("Roads", "ROADS");
    // The features come in order of their names, not of their mslinks: Mill Lane (1004) stands
    // before Park Lane (1003). The entry for an extended feature comes before them all, at index
    // 0.
    EXPECT_EQ(set.availableEntries(),
              (std::vector<std::string>{
                  "-- Add Extended Feature --", "Main Street" + kBlanks + "(1/1001)",
                  "Mill Lane" + kBlanks + "(1/1004)", "Park Lane" + kBlanks + "(1/1003)",
                  "Roundabout" + kBlanks + "(1/1005)", "Station Road" + kBlanks + "(1/1002)"}));
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.titledTexts());
    EXPECT_EQ(EntryIdentifier(set.availableEntries()[1]), "1/1001");
}

TEST_P(CatalogueTest, StoredClassFeaturesAndExclude)
{
    source("SIGNS", "sign");
    frmFeature& set = newSet("Signs", "SIGNS");
    mark(set, OxaEntry("Stop", 12, 3001));
    mark(set, OxaEntry("Give Way", 12, 3002));
    set.add();
    FeatureSetValues values = set.storedValues();
    EXPECT_EQ(values.connect, "SIGNS");
    EXPECT_EQ(values.classList, "12") << "two features of one category: the category once";
    // Stop was marked first, yet Give Way (3002) is stored first: the selected list is in order of
    // its texts.
    EXPECT_EQ(values.features, "3002,3001");

    mark(set, OxaEntry("Speed Limit", 1, 3003));
    set.add();
    values = set.storedValues();
    // The list is now Give Way (12), Speed Limit (1), Stop (12). Taking each category where it
    // first occurs gives 12, then 1.
    EXPECT_EQ(values.classList, "12,1") << "categories 12 and 1, in list order";
    EXPECT_EQ(values.features, "") << "every catalogue feature selected: all features";
    set.setExclude(true);
    // The minus sign marks exclusion. As every feature is selected, no identifiers follow it.
    EXPECT_EQ(set.storedValues().features, "-");

    // Removing a catalogue entry returns it to the available list.
    set.markSelected(0, true);
    // The marked entry 0 is Give Way, the first by name.
    set.removeMarked();
    EXPECT_EQ(set.availableEntries(),
              (std::vector<std::string>{"-- Add Extended Feature --", OxaEntry("Give Way", 12, 3002)}));
    // The selection no longer covers the whole catalogue, so the identifiers are written out again
    // behind the minus sign: Speed Limit (3003), then Stop (3001).
    EXPECT_EQ(set.storedValues().features, "-3003,3001");
}

TEST_P(CatalogueTest, ExtendedPropertiesListsAndTexts)
{
    source("PARCELS", "parcelfeature");
    frmFeature& set = newSet("Parcels", "PARCELS");
    struct Choice {
        std::vector<std::pair<int, std::string>> entries; // list, entry text
        std::string result;
    };
    // The result has one field per visible list, parted by colons, with empty fields at the end
    // cut off. Lists 2 and 3 are hidden here and take no field, so the fields are lists 0, 1, 4,
    // 5, 6, 7, 8 and 9. Table 5, 13 in list 7 and 1 in list 9 thus give ":5::::13::1". A choice of
    // a feature alone stays the plain catalogue entry.
    const Choice choices[] = {
        {{{4, "5"}}, "::5"},
        {{{0, OxaEntry("Parcel 102", 1, 2002)}, {1, "parcel" + kBlanks + "(7)"}, {5, " 6 Shape"}},
         "2002:7::6"},
        {{{1, "road" + kBlanks + "(5)"}, {7, "13"}, {9, "1 Construction elem"}}, ":5::::13::1"},
        {{{0, OxaEntry("Pond", 1, 2005)}}, OxaEntry("Pond", 1, 2005)},
    };
    for (const Choice& choice : choices) {
        // Runs in place of the dialog while add() is working. It holds a reference to the current
        // choice, so each round sets a new runner.
        fixture.doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
            EXPECT_TRUE(cad.listVisible(1));
            EXPECT_FALSE(cad.listVisible(2));
            EXPECT_FALSE(cad.listVisible(3));
            EXPECT_EQ(cad.entries(0).size(), 9u) << "-- All -- and the eight parcels";
            EXPECT_EQ(cad.entries(1), (std::vector<std::string>{"-- All --", "parcel" + kBlanks + "(7)",
                                                                "road" + kBlanks + "(5)"}))
                << "the feature tables of mscatalog (table type 16)";
            for (const auto& [list, entry] : choice.entries) {
                const std::vector<std::string>& entries = cad.entries(list);
                const auto at = std::find(entries.begin(), entries.end(), entry);
                // Leaves only the runner, before ok() is called; the missing result then fails the
                // check after add().
                ASSERT_NE(at, entries.end()) << entry;
                cad.select(list, static_cast<int>(at - entries.begin()));
            }
            EXPECT_TRUE(cad.ok());
        });
        // Index 0 is the entry for an extended feature, and add() opens the dialog for it.
        set.markAvailable(0, true);
        set.add();
        const std::vector<std::string>& selected = set.selectedEntries();
        EXPECT_NE(std::find(selected.begin(), selected.end(), choice.result), selected.end())
            << choice.result;
    }
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.titledTexts());
    // The selected list is in order of its texts, where a digit sorts before a colon and a colon
    // before a letter. The text "::5" was added first but comes third, and Pond, a plain entry, is
    // stored by its mslink alone.
    EXPECT_EQ(set.storedValues().features, "2002:7::6,:5::::13::1,::5,2005") << "in list order";
}

TEST_P(CatalogueTest, EditPreselectsTheEntryByItsMslink)
{
    source("ROADS", "feature");
    frmFeature& set = newSet("Roads", "ROADS");
    mark(set, OxaEntry("Station Road", 1, 1002));
    set.add();
    set.markSelected(0, true);
    std::string shown;
    fixture.doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
        // Read before anything is selected, so this is what edit() chose for the marked entry.
        shown = cad.entries(0)[static_cast<std::size_t>(cad.selection(0))];
        cad.select(4, 10); // level 10
        EXPECT_TRUE(cad.ok());
    });
    set.edit();
    EXPECT_EQ(shown, OxaEntry("Station Road", 1, 1002));
    // The edited text takes the place of the catalogue entry. The empty middle field is the table,
    // which was left at all tables.
    EXPECT_EQ(set.selectedEntries(), std::vector<std::string>{"1002::10"});

    // An extended feature preselects its feature, table and level again.
    set.markSelected(0, true);
    std::vector<int> selections;
    fixture.doc.setExtendedPropertiesRunner([&](frmCAD& cad) {
        // The selections are copied while the dialog is up, so that the checks after edit() see
        // what was preselected.
        for (int list = 0; list < frmCAD::kListCount; ++list) selections.push_back(cad.selection(list));
        cad.cancel();
    });
    set.edit();
    // Guards the indexing below, and shows that the runner ran exactly once, with ten lists.
    ASSERT_EQ(selections.size(), 10u);
    EXPECT_EQ(set.selectedEntries(), std::vector<std::string>{"1002::10"}) << "Cancel changes nothing";
    const frmCAD& cad = fixture.doc.extendedProperties();
    EXPECT_EQ(cad.entries(0)[static_cast<std::size_t>(selections[0])], OxaEntry("Station Road", 1, 1002));
    // The table field of "1002::10" is empty, which selects the first entry, "-- All --".
    EXPECT_EQ(selections[1], 0);
    EXPECT_EQ(cad.entries(4)[static_cast<std::size_t>(selections[4])], "10");
}

// A project.tab that names `feature"; drop table mscatalog; --`: the name
// is an identifier, never SQL. The catalogue query fails with the engine's
// message and the database keeps its tables.
TEST_P(CatalogueTest, TableNameFromProjectTabChangesNoSql)
{
    // Put unchanged between double quotes, the name would close the identifier at its own quote
    // and start a second statement.
    const std::string evil = "feature\"; drop table mscatalog; --";
    frmDataSource& evilSource = source("EVIL", evil);
    EXPECT_EQ(evilSource.featureTable(), evil);
    frmFeature& set = newSet("Evil", "EVIL");
    // The failed query leaves just the fixed first entry, and the set stays usable.
    EXPECT_EQ(set.availableEntries(), std::vector<std::string>{"-- Add Extended Feature --"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].request.title, "ERROR - 3146");
    EXPECT_EQ(ui.boxes[0].request.icon, common::MessageIcon::Warning);
    const std::string& text = ui.boxes[0].request.text;
    EXPECT_EQ(text.rfind("ODBC--call failed.\n", 0), 0u) << text;
    // SQLite looks for one table with the whole name, put in upper case, which shows that the
    // quote and the semicolons stayed inside the identifier. On the other two routes the SQL
    // parser turns the statement down before a table is looked up.
    if (std::string(GetParam().name) == "Sqlite")
        EXPECT_NE(text.find("no such table: FEATURE\"; DROP TABLE MSCATALOG; --"), std::string::npos) << text;
    else
        EXPECT_EQ(text, "ODBC--call failed.\nCouldn't parse SQL (#1)");

    // Both databases are intact: the catalogue and the feature table are there.
    EXPECT_EQ(
        RunSqlite(millbrook.sqliteDatabase, "select count(*) from mscatalog; select count(*) from feature;"),
        "5\n5\n");
    const testsupport::ProgramResult tables =
        testsupport::runProgram({"mdb-tables", "-1", millbrook.accessDatabase});
    EXPECT_EQ(tables.standardOutput, "feature\nparcelfeature\nsign\nmscatalog\n");
    const testsupport::ProgramResult rows =
        testsupport::runProgram({"mdb-export", millbrook.accessDatabase, "mscatalog"});
    // The export writes a line of column names first, so the five rows make six lines.
    EXPECT_EQ(std::count(rows.standardOutput.begin(), rows.standardOutput.end(), '\n'), 6);
}

// The route's name ends each test's name, so a failure tells which way to the database broke.
INSTANTIATE_TEST_SUITE_P(Routes, CatalogueTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

// The TALVEN form of the extended feature text, for comparison with the OXA
// one: feature 12, state 3 and colour 7 give "12:3:::::7".
TEST(ExtendedPropertiesTalven, FeatureStateAndColour)
{
    testsupport::TempDir dir{"talvencad"};
    std::filesystem::create_directories(dir / "field/rules");
    testsupport::writeFile(dir / "field/rules/feature.dta", "TALVEN features\r\n12=Hydrant\r\n14=Valve\r\n");
    const std::string config = dir / "talven.ini";
    testsupport::writeFile(config, "[Field View]\r\nSearchPath=" + dir / "field" +
                                       ";\r\n[Defaults]\r\nDefaultMasterFile=" +
                                       testsupport::sourcePath("samples/project/dgn/seed.dgn") + "\r\n");
    OxaDocument fixture;
    fixture.openMap("Utilities", "Water network");
    auto& source = static_cast<frmDataSource&>(fixture.doc.add(Kind::DataSource));
    source.setName("UTILITY");
    ASSERT_TRUE(source.chooseServer(kServerTalven));
    source.dbnameChosen(config);
    ASSERT_TRUE(source.ok());
    auto& set = static_cast<frmFeature&>(fixture.doc.add(Kind::FeatureSet));
    set.setName("Hydrants");
    ASSERT_TRUE(set.chooseSource("UTILITY"));
    fixture.doc.setExtendedPropertiesRunner([](frmCAD& cad) {
        // The reverse of the OXA form: list 1 is hidden and lists 2 and 3 are shown, so the second
        // field of the text is list 2.
        EXPECT_FALSE(cad.listVisible(1));
        EXPECT_TRUE(cad.listVisible(2));
        EXPECT_TRUE(cad.listVisible(3));
        cad.select(0, 1); // Hydrant (12)
        cad.select(2, 3); // state 3
        // Index and value differ by one here, as colours start at 0 behind the first entry; in
        // list 2 index 3 is state 3.
        cad.select(7, 8); // colour 7
        EXPECT_TRUE(cad.ok());
    });
    set.markAvailable(0, true);
    set.add();
    // The fields are lists 0, 2, 3, 4, 5, 6 and 7. The four between state and colour are empty,
    // which makes five colons in a row.
    EXPECT_EQ(set.selectedEntries(), std::vector<std::string>{"12:3:::::7"});
}

} // namespace
