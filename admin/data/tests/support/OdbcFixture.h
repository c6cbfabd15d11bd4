// Test fixtures of the administrator's data connections, made from
// readable descriptions with real tools: an ODBC configuration in a private
// folder (odbcinst.ini, the system odbc.ini and the user's ~/.odbc.ini, with
// ODBCSYSINI, ODBCINI and HOME pointed there), a project database as a
// SQLite file (written by the sqlite3 program) and as an Access database
// (a TRX dump converted by our Trx2Mdb), and OXA project files with their
// project.tab and seed/seed.dgn.
//
// Every function throws std::runtime_error when a fixture cannot be made,
// so a broken set-up stops at its cause. Used by the tests and the
// benchmarks alike.
#pragma once

#include "testsupport/TempDir.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datatest {

// The ODBC drivers found when the build was configured.
std::string SqliteDriverLibrary();
std::string MdbDriverLibrary();

// An ODBC configuration in `folder`: odbcinst.ini and odbc.ini there, the
// user's in folder/home/.odbc.ini. The process environment points at it
// (ODBCSYSINI, ODBCINI, HOME) until the object goes.
class OdbcConfiguration {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    explicit OdbcConfiguration(std::string folder);
    ~OdbcConfiguration();
    OdbcConfiguration(const OdbcConfiguration&) = delete;
    OdbcConfiguration& operator=(const OdbcConfiguration&) = delete;

    void addDriver(const std::string& name, const std::string& library);
    // A data source: [name] with Driver=driver and the values, in the
    // user's file or the system's.
    void addUserSource(const std::string& name, const std::string& driver, const Values& values = {});
    void addSystemSource(const std::string& name, const std::string& driver, const Values& values = {});
    // Writes the three files.
    void write() const;

    const std::string& folder() const { return folder_; }
    std::string userFile() const { return folder_ + "/home/.odbc.ini"; }

private:
    std::string folder_;
    std::string drivers_, system_, user_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// --- The project database ---

struct FeatureRow {
    std::string fname;
    int category = 0;
    long mslink = 0;
};
struct CatalogueRow {
    std::string tablename;
    long entitynum = 0;
    int tabletype = 0;
};
struct FeatureTable {
    std::string name;
    std::vector<FeatureRow> rows;
};
struct ProjectData {
    std::vector<FeatureTable> featureTables;
    std::vector<CatalogueRow> catalogue;
};

// The Millbrook sample's project: the feature tables of its two OXA
// sources, whose mslinks and entity numbers are the linkages of the
// sample's design files —
//   feature        (ROADS, entity 1)    Main Street 1001 ... Roundabout 1005
//   parcelfeature  (PARCELS, entity 2)  Parcel 101 2001 ... Parcel 108 2008
//   sign           (entity 9)           categories 12 and 1
// — and mscatalog with those and the attribute tables road (5) and parcel
// (7), whose table type is 16.
ProjectData MillbrookData();
// `features` rows in table "feature" (names "Feature 1" ..., category
// 1 + i % 5, mslink 100000 + i) and a catalogue that lists it as entity 1.
ProjectData GeneratedData(int features);

// Writes the data into a new SQLite database.
void WriteSqliteDatabase(const std::string& path, const ProjectData& data);
// The data as a TRX dump.
std::string TrxDump(const ProjectData& data, const std::string& schema);
// Writes the data into a new Access database through a dump and Trx2Mdb
// (its lock kept in `scratch`).
void WriteAccessDatabase(const std::string& path, const ProjectData& data, const std::string& scratch);

// Runs one SQL text over a SQLite database with the sqlite3 program; its
// output.
std::string RunSqlite(const std::string& path, const std::string& sql);

// --- OXA projects ---

struct OxaProject {
    std::string file;      // the project file (.oxa)
    std::string directory; // its project directory, with a trailing '/'
    std::string seed;      // directory + "seed/seed.dgn"
};
// A project file naming `schema` and the directory folder/name/, the
// directory with seed/seed.dgn (the sample's seed) and, unless
// `featureTable` is empty, a project.tab naming it.
OxaProject MakeOxaProject(const std::string& folder, const std::string& name, const std::string& schema,
                          const std::string& featureTable);

// The ODBC set-up of a test program in one private folder: the Millbrook
// databases (millbrook.db, millbrook.mdb), the two OXA projects of the
// sample's sources, and the ODBC configuration with their data sources
//
//   data source (scope)      driver                            database
//   millbrook (user)         SQLite3                           millbrook.db
//   Millbrook Roads (user)   SQLite3                           millbrook.db
//   MillbrookMdb (system)    MDBTools                          millbrook.mdb
//   MillbrookAccess (system) Microsoft Access Driver (*.mdb)   DBQ=millbrook.mdb, PWD=mdbpass
//     (the mdbtools driver registered under the Access template's name)
//
// and a data source for each driver template (kTemplateSources, with the
// SQLite driver registered under each template's driver name).
struct Millbrook {
    explicit Millbrook(const testsupport::TempDir& dir);
    std::string folder;
    std::string sqliteDatabase, accessDatabase;
    OdbcConfiguration odbc;
    OxaProject roads, parcels;
};

// The connect-string entries of the template sources, in the order the
// driver manager lists them (after the Millbrook sources of their scope);
// `host` is the machine's name and the SQL Server login is `login`.
struct TemplateEntries {
    std::vector<std::string> user, system;
};
TemplateEntries TemplateSourceEntries(const std::string& host, const std::string& userId,
                                      const std::string& password);

// The one set-up of a test program, made on first use and removed at its
// end. The driver manager fixes the system configuration's folder at its
// first use in a process, and it and the drivers cache what they read of a
// data source's definition by the source's name: so a program has one
// configuration, and every test uses this one.
const Millbrook& SharedMillbrook();

} // namespace datatest
