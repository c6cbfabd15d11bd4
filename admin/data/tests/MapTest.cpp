// End to end: an OXA Direct map built through the editors against the
// SQLite data source, written, read back (the reader's OK tests every source
// again and the feature sets load their catalogue once per source), written
// again to the same bytes but for the date; and drawn by the built plenweb
// from the sample's design files, whose linkages the catalogue's entity
// numbers and mslinks match.

#include "AdminFixture.h"
#include "CountingConnections.h"
#include "OxaDocument.h"
#include "document/MdfReader.h"
#include "document/MdfWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using namespace datatest;
using namespace editors;

// The text without its second line (the date and user of the header).
std::string WithoutDateLine(const std::string& text)
{
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    return text.substr(0, first + 1) + text.substr(second + 1);
}

// The hotspot URLs of a clear-text picture, sorted.
std::vector<std::string> Urls(const std::string& picture)
{
    std::vector<std::string> urls;
    const std::string mark = "'openurl \"";
    for (std::size_t at = picture.find(mark); at != std::string::npos; at = picture.find(mark, at + 1)) {
        const std::size_t start = at + mark.size();
        urls.push_back(picture.substr(start, picture.find('"', start) - start));
    }
    std::sort(urls.begin(), urls.end());
    return urls;
}

class OxaMap : public ::testing::Test {
protected:
    const Millbrook& millbrook = SharedMillbrook();
    testsupport::TempDir dir{"oxamap"};
    const std::string colormap = testsupport::sourcePath("samples/project/dgn/seed.dgn");

    // The map, made as a user makes it.
    void build(OxaDocument& fixture)
    {
        fixture.openMap("Millbrook OXA", "Roads and parcels from the project database");
        fixture.displayRule("Road", "2", colormap);
        fixture.displayRule("Parcel", "13", colormap);
        fixture.oxaSource("ROADS", millbrook.roads);
        fixture.oxaSource("PARCELS", millbrook.parcels);
        fixture.featureSet("MainRoads", "ROADS",
                           {OxaEntry("Main Street", 1, 1001), OxaEntry("Station Road", 1, 1002),
                            OxaEntry("Roundabout", 1, 1005)});
        fixture.featureSet("MinorRoads", "ROADS",
                           {OxaEntry("Park Lane", 1, 1003), OxaEntry("Mill Lane", 1, 1004)});
        fixture.featureSet("WestParcels", "PARCELS",
                           {OxaEntry("Parcel 101", 1, 2001), OxaEntry("Parcel 102", 1, 2002),
                            OxaEntry("Pond", 1, 2005), OxaEntry("Parcel 104", 1, 2004)});
        fixture.featureView(
            "MainRoads", "MainRoads", "Road",
            "http://%site_ip%/plenvia/road.asp?source=%source%&entity=%entity%&mslink=%mslink%");
        fixture.featureView("MinorRoads", "MinorRoads", "Road", "");
        fixture.featureView(
            "WestParcels", "WestParcels", "Parcel",
            "http://%site_ip%/plenvia/parcel.asp?source=%source%&entity=%entity%&mslink=%mslink%");
        fixture.threshold("AllScales");
        fixture.displaySet("Base", "AllScales", {"MainRoads", "MinorRoads", "WestParcels"},
                           {"MainRoads", "WestParcels"});
    }
};

TEST_F(OxaMap, WrittenReadBackAndWrittenAgain)
{
    OxaDocument made;
    build(made);
    EXPECT_TRUE(made.takeBoxes().empty());
    const std::string first = dir / "first.mdf";
    ASSERT_TRUE(document::WriteMdf(made.doc, first));
    const std::string text = testsupport::readFile(first);
    EXPECT_EQ(admintest::GeneratorLoadProblems(first), "");

    // What the file says of the sources: the tested strings, without a
    // password; the entity numbers found in mscatalog.
    const std::string odbc = "ODBC=DSN=millbrook;Database=" + millbrook.sqliteDatabase;
    EXPECT_NE(
        text.find("[DATASOURCE ROADS]\r\ntype=OXAdirect\r\ndbname=" + millbrook.roads.file + "\r\n" + odbc),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(";PWD=\r\nseedfile=" + millbrook.roads.directory + "seed\\seed.dgn\r\nfentity=1\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("fentity=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("[FEATURESET MainRoads]\r\nconnect=ROADS\r\nclass=1\r\nfeatures=1001,1005,1002\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "[FEATURESET WestParcels]\r\nconnect=PARCELS\r\nclass=1\r\nfeatures=2001,2002,2004,2005\r\n"),
        std::string::npos)
        << text;

    // Read back: every source is tested again, each source's catalogue is
    // loaded once for its two feature sets.
    testsupport::ScriptedUi ui;
    data::OdbcConnections real(ui);
    CountingConnections connections(real);
    document::MdfDocument read(ui, connections);
    read.setPath(first);
    ASSERT_TRUE(document::ReadMdf(read, first));
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.titledTexts());
    EXPECT_EQ(connections.opened, 4) << "two connection tests, two catalogues";
    EXPECT_FALSE(read.changed());
    EXPECT_EQ(read.dataSource(1).entityNumber(), 1);
    EXPECT_EQ(read.dataSource(2).entityNumber(), 2);
    EXPECT_EQ(WithoutDateLine(document::MdfText(read, document::CurrentStamp())), WithoutDateLine(text));
    const std::string second = dir / "second.mdf";
    ASSERT_TRUE(document::WriteMdf(read, second));
    EXPECT_EQ(WithoutDateLine(testsupport::readFile(second)), WithoutDateLine(text));

    // Outside a reading, a user's choice loads the catalogue again.
    frmFeature& set = read.featureSet(1);
    set.restore();
    EXPECT_TRUE(set.chooseSource("ROADS"));
    EXPECT_EQ(connections.opened, 5);
}

// mdfcheck reads the same map through the same data sources as the
// administrator: every source is tested again without a message, and
// --write gives the file back but for its date line.
TEST_F(OxaMap, MdfcheckReadsItThroughTheSameDataSources)
{
    OxaDocument made;
    build(made);
    const std::string first = dir / "first.mdf";
    ASSERT_TRUE(document::WriteMdf(made.doc, first));
    testsupport::ProgramRun run;
    run.arguments = {testsupport::buildPath("admin/mdfcheck/mdfcheck"), first, "--write", dir / "again.mdf"};
    // Standard error must hold mdfcheck's messages only, not the leak
    // checker's list of the suppressions it used.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    run.environment = {std::string("LSAN_OPTIONS=") + (leakOptions ? leakOptions : "") +
                       ":print_suppressions=0"};
    run.timeoutSeconds = 120;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(WithoutDateLine(testsupport::readFile(dir / "again.mdf")),
              WithoutDateLine(testsupport::readFile(first)));
}

// An Access entry: the file keeps the text before the blank, without its
// password; read back, the machine's entry (ending in .mdb) is selected as
// it stands and the database file after its blank is opened again.
TEST_F(OxaMap, AccessSourceReadsBackThroughItsListEntry)
{
    OxaDocument made;
    made.openMap("Millbrook Access", "Parcels from the Access database");
    const OxaProject project = MakeOxaProject(dir.str(), "parcels", "MillbrookAccess", "parcelfeature");
    made.oxaSource("PARCELS", project);
    made.featureSet("Parks", "PARCELS", {OxaEntry("Pond", 1, 2005), OxaEntry("Parcel 104", 1, 2004)});
    const std::string path = dir / "access.mdf";
    ASSERT_TRUE(document::WriteMdf(made.doc, path));
    const std::string text = testsupport::readFile(path);
    EXPECT_NE(text.find("\r\nODBC=DSN=MillbrookAccess;UID=;PWD=;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("mdbpass"), std::string::npos);

    OxaDocument read;
    read.doc.setPath(path);
    ASSERT_TRUE(document::ReadMdf(read.doc, path));
    EXPECT_TRUE(read.ui.boxes.empty()) << testing::PrintToString(read.ui.titledTexts());
    const frmDataSource& source = read.doc.dataSource(1);
    EXPECT_EQ(source.connectText(), "DSN=MillbrookAccess;UID=;PWD=mdbpass; " + millbrook.accessDatabase);
    EXPECT_EQ(source.databaseFile(), millbrook.accessDatabase);
    EXPECT_EQ(source.entityNumber(), 2);
    EXPECT_EQ(read.doc.featureSet(1).storedValues().features, "2004,2005");
    EXPECT_EQ(WithoutDateLine(document::MdfText(read.doc, document::CurrentStamp())), WithoutDateLine(text));
}

// A connect string read from a file never makes the driver manager write a
// file data source: the test refuses it with a warning and the source
// stays open, unaccepted.
TEST_F(OxaMap, SaveFileInTheStoredConnectStringIsRefused)
{
    const std::string saved = dir / "saved.dsn";
    const std::string path = dir / "savefile.mdf";
    testsupport::writeFile(path, "[PLX_MAPTYPE]\r\nname=Roads\r\ndescription=Roads\r\n"
                                 "[DISPLAYRULE DEFAULT]\r\ncolor=1\r\n"
                                 "[DATASOURCE ROADS]\r\ntype=OXAdirect\r\ndbname=" +
                                     millbrook.roads.file + "\r\nODBC=DSN=millbrook;SAVEFILE=" + saved +
                                     ";\r\nseedfile=" + millbrook.roads.seed + "\r\n");
    OxaDocument read;
    read.ui.answers.push_back(common::Answer::No); // "Attempt to connect manually?"
    read.doc.setPath(path);
    document::ReadMdf(read.doc, path);
    const std::vector<std::string> boxes = read.ui.titledTexts();
    ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0],
              "Error 3151: ODBC--connection to 'millbrook' failed.\n"
              "The connect string names a file for the driver manager to write or read (SAVEFILE=); "
              "it is not used.\nAttempt to connect manually?");
    EXPECT_EQ(read.ui.boxes[0].request.icon, common::MessageIcon::Warning);
    EXPECT_EQ(boxes[1], "ERROR: ODBC Connection Failed.");
    EXPECT_FALSE(read.doc.dataSource(1).everAccepted());
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(OxaMap, PlenwebDrawsTheFeaturesWithTheCataloguesNumbersInTheirUrls)
{
    OxaDocument made;
    build(made);
    const std::string mdf = dir / "map.mdf";
    ASSERT_TRUE(document::WriteMdf(made.doc, mdf));
    testsupport::writeFile(dir / "files.lst",
                           "ROADS " + testsupport::sourcePath("samples/project/dgn/roads.dgn") +
                               " 1\nPARCELS " + testsupport::sourcePath("samples/project/dgn/parcels.dgn") +
                               " 1\n");
    const testsupport::ProgramResult result = admintest::RunPlenweb(dir, mdf, {"-l", dir / "entities.txt"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const std::string report = testsupport::readFile(dir / "map.log");
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;

    // Main roads (feature mslinks 1001, 1002, 1005 on entity 1) and the west
    // parcels (2001, 2002, 2004, 2005 on entity 2) are hotspots whose URLs
    // carry the attribute linkages: the road table (entity 5) and the parcel
    // register (entity 7) of mscatalog. The minor roads are drawn, not clickable.
    const std::string road = "http://maps.example.org/plenvia/road.asp?source=ROADS&entity=5&mslink=";
    const std::string parcel = "http://maps.example.org/plenvia/parcel.asp?source=PARCELS&entity=7&mslink=";
    EXPECT_EQ(Urls(testsupport::readFile(dir / "map.cgm")),
              (std::vector<std::string>{parcel + "101", parcel + "102", parcel + "104", parcel + "104",
                                        road + "1", road + "1", road + "2", road + "2", road + "5"}));

    // The entity marker list has a line per OXA feature element found by the
    // entity numbers the test put into the file: feature mslinks of the
    // catalogue, with their attribute entities.
    std::set<std::string> features;
    for (const std::string& line : testsupport::readLines(dir / "entities.txt")) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find('|', start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        ASSERT_EQ(fields.size(), 7u) << line;
        features.insert(fields[0] + " " + fields[2] + " " + fields[3]);
    }
    for (const char* drawn : {"ROADS 5 1001", "ROADS 5 1002", "ROADS 5 1003", "ROADS 5 1004", "ROADS 5 1005",
                              "PARCELS 7 2001", "PARCELS 7 2002", "PARCELS 7 2004", "PARCELS 7 2005"})
        EXPECT_EQ(features.count(drawn), 1u) << drawn;
    for (const std::string& feature : features) {
        const bool road = feature.rfind("ROADS 5 100", 0) == 0,
                   parcel = feature.rfind("PARCELS 7 200", 0) == 0;
        EXPECT_TRUE(road || parcel) << feature;
    }
}

} // namespace
