/*
 * Builds an ODBC test set-up on disk from data held in memory. One description of the tables
 * becomes SQL text for sqlite3 and a fixed-width dump for Trx2Mdb, so both databases hold the same
 * rows. The configuration gathers its ini sections in strings, and they reach the disk only when
 * write runs, so sources added later need another write. The Millbrook constructor joins the
 * parts: environment, databases, drivers and sources, then the project files.
 * TemplateSourceEntries repeats by hand what those sources should yield, so the two have to change
 * together.
 */
#include "OdbcFixture.h"

#include "testsupport/Files.h"
#include "testsupport/Program.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace datatest {

namespace {

// The constructor saves these before it sets them and the destructor puts them back. A further
// variable set there has to be listed here too, or it would stay changed after the object goes.
const char* const kEnvironment[] = {"ODBCSYSINI", "ODBCINI", "HOME"};

// An ini section with its values in the order given and a blank line at the end, so sections can
// simply be appended: name A with Driver and X gives "[A]", "Driver=X" and an empty line. Nothing
// is escaped.
std::string Section(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string text = "[" + name + "]\n";
    for (const auto& [key, value] : values) text += key + "=" + value + "\n";
    return text + "\n";
}

// A fixed-width column of a dump: its name, its type and its width.
struct DumpColumn {
    std::string name, type;
    // In characters. Both the layout positions and the padding of the rows come from this number,
    // which keeps them in step.
    std::size_t width;
};

// Throws instead of cutting a long value: cutting would change the data, and letting it through
// would push the later columns off their layout positions.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() > width) throw std::runtime_error("dump value wider than its column: " + text);
    text.resize(width, ' ');
    return text;
}

// One table of a dump: create, insert, the layout line, the rows, the end.
std::string DumpTable(const std::string& table, const std::vector<DumpColumn>& columns,
                      const std::vector<std::vector<std::string>>& rows)
{
    std::string definitions, names, layout;
    std::size_t first = 1;
    for (const DumpColumn& column : columns) {
        // Tells the first column by its address, which works only because the loop variable is a
        // reference into the vector.
        const bool head = &column == &columns.front();
        definitions += (head ? "" : ", ") + column.name + " " + column.type;
        names += (head ? "" : ", ") + column.name;
        // Positions count from 1 and include the last character. Widths 32, 6 and 10 give "fname 1
        // 32 category 34 39 mslink 41 50".
        layout += (head ? "" : " ") + column.name + " " + std::to_string(first) + " " +
                  std::to_string(first + column.width - 1);
        // The extra one is the blank that the rows below put between two columns.
        first += column.width + 1;
    }
    std::string text = "create table " + table + " (" + definitions + ")\n";
    text += "insert into " + table + " (" + names + ") values\n" + layout + "\n";
    // A row needs a value for each column, in column order, as the index is not checked. Blanks at
    // the end of a line are dropped, so a line may stop short of the last column's end position.
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < columns.size(); ++c)
            line += (c ? " " : "") + Padded(row[c], columns[c].width);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text + "-- End of Table " + table + " (" + std::to_string(rows.size()) + " rows)\n\n";
}

// An SQL string literal. A quote inside the text is doubled so that it does not end the literal:
// O'Neil becomes 'O''Neil'.
std::string SqlText(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string SqliteDriverLibrary()
{
    return PLENVIA_SQLITE_ODBC_DRIVER;
}

std::string MdbDriverLibrary()
{
    return PLENVIA_MDB_ODBC_DRIVER;
}

// --- OdbcConfiguration ---

OdbcConfiguration::OdbcConfiguration(std::string folder) : folder_(std::move(folder))
{
    // The home folder has to exist before write puts the user's file in it. This call makes
    // folder_ as well, and uses the member because the parameter has been moved from.
    std::filesystem::create_directories(folder_ + "/home");
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        // Copies the value at once, since the setenv calls below may invalidate getenv's pointer.
        // An unset variable is kept as nullopt, apart from an empty one, so that the destructor
        // can unset it again.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("ODBCSYSINI", folder_.c_str(), 1);
    setenv("ODBCINI", userFile().c_str(), 1);
    setenv("HOME", (folder_ + "/home").c_str(), 1);
    // No section has been added yet, so this leaves three empty files in place until the next
    // write.
    write();
}

// Restores the environment only; the files stay for the owner of the folder to remove.
OdbcConfiguration::~OdbcConfiguration()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

// Appends to the text in memory. A name added twice gives two sections, as nothing looks for an
// earlier one.
void OdbcConfiguration::addDriver(const std::string& name, const std::string& library)
{
    drivers_ += Section(name, {{"Description", name}, {"Driver", library}, {"FileUsage", "1"}});
}

void OdbcConfiguration::addUserSource(const std::string& name, const std::string& driver,
                                      const Values& values)
{
    Values all{{"Driver", driver}};
    all.insert(all.end(), values.begin(), values.end());
    user_ += Section(name, all);
}

void OdbcConfiguration::addSystemSource(const std::string& name, const std::string& driver,
                                        const Values& values)
{
    Values all{{"Driver", driver}};
    all.insert(all.end(), values.begin(), values.end());
    system_ += Section(name, all);
}

// Hands over the whole text gathered so far, so it can be called again after more sources are
// added.
void OdbcConfiguration::write() const
{
    testsupport::writeFile(folder_ + "/odbcinst.ini", drivers_);
    testsupport::writeFile(folder_ + "/odbc.ini", system_);
    testsupport::writeFile(userFile(), user_);
}

// --- The project database ---

ProjectData MillbrookData()
{
    ProjectData data;
    data.featureTables.push_back({"feature",
                                  {{"Main Street", 1, 1001},
                                   {"Station Road", 1, 1002},
                                   {"Park Lane", 1, 1003},
                                   {"Mill Lane", 1, 1004},
                                   {"Roundabout", 1, 1005}}});
    FeatureTable parcels{"parcelfeature", {}};
    for (int i = 1; i <= 8; ++i) parcels.rows.push_back({"Parcel " + std::to_string(100 + i), 1, 2000L + i});
    // The fifth parcel, mslink 2005, is named Pond, so no row is called Parcel 105.
    parcels.rows[4].fname = "Pond";
    data.featureTables.push_back(parcels);
    data.featureTables.push_back(
        {"sign", {{"Stop", 12, 3001}, {"Give Way", 12, 3002}, {"Speed Limit", 1, 3003}}});
    // road and parcel are listed here without a feature table, so the databases made from this
    // data have catalogue rows for them but no such tables.
    data.catalogue = {
        {"feature", 1, 0}, {"parcelfeature", 2, 0}, {"road", 5, 16}, {"parcel", 7, 16}, {"sign", 9, 0}};
    return data;
}

// The count must not be negative: the cast would turn it into a huge size and reserve would throw.
// For i = 7 the row is Feature 8, category 3, mslink 100007.
ProjectData GeneratedData(int features)
{
    ProjectData data;
    FeatureTable table{"feature", {}};
    table.rows.reserve(static_cast<std::size_t>(features));
    for (int i = 0; i < features; ++i)
        table.rows.push_back({"Feature " + std::to_string(i + 1), 1 + i % 5, 100000L + i});
    data.featureTables.push_back(std::move(table));
    data.catalogue = {{"feature", 1, 0}, {"attributes", 5, 16}};
    return data;
}

std::string RunSqlite(const std::string& path, const std::string& sql)
{
    testsupport::ProgramRun run;
    // With -bail sqlite3 stops at the first failing statement and exits with a non-zero status,
    // which becomes the exception below. The SQL goes through standard input, so its length is not
    // bound by the limit on arguments.
    run.arguments = {"sqlite3", "-batch", "-bail", path};
    run.standardInput = sql;
    run.timeoutSeconds = 300;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    if (result.exitStatus != 0)
        throw std::runtime_error("sqlite3 " + path + " failed: " + result.standardError);
    return result.standardOutput;
}

void WriteSqliteDatabase(const std::string& path, const ProjectData& data)
{
    // One transaction spares SQLite a commit for each insert, and a failure before the final
    // commit leaves none of the tables behind. The path should be new, as create table fails on a
    // table that exists.
    std::string sql = "begin;\n";
    for (const FeatureTable& table : data.featureTables) {
        sql += "create table " + table.name +
               " (fname varchar(32) not null, category smallint not null, mslink integer not null);\n";
        for (const FeatureRow& row : table.rows)
            sql += "insert into " + table.name + " values (" + SqlText(row.fname) + ", " +
                   std::to_string(row.category) + ", " + std::to_string(row.mslink) + ");\n";
    }
    sql += "create table mscatalog (tablename varchar(32) not null, entitynum integer not null, tabletype "
           "integer);\n";
    for (const CatalogueRow& row : data.catalogue)
        sql += "insert into mscatalog values (" + SqlText(row.tablename) + ", " +
               std::to_string(row.entitynum) + ", " + std::to_string(row.tabletype) + ");\n";
    RunSqlite(path, sql + "commit;\n");
}

std::string TrxDump(const ProjectData& data, const std::string& schema)
{
    std::string dump = "TRX database dump, schema " + schema + ", 1998-05-18\n\n";
    for (const FeatureTable& table : data.featureTables) {
        std::vector<std::vector<std::string>> rows;
        for (const FeatureRow& row : table.rows)
            rows.push_back({row.fname, std::to_string(row.category), std::to_string(row.mslink)});
        // Six characters hold a smallint down to -32768 and ten hold 2147483647. A name of more
        // than 32 characters makes Padded throw.
        dump += DumpTable(table.name,
                          {{"fname", "char(32) not null", 32},
                           {"category", "smallint not null", 6},
                           {"mslink", "integer not null", 10}},
                          rows);
    }
    std::vector<std::vector<std::string>> rows;
    for (const CatalogueRow& row : data.catalogue)
        rows.push_back({row.tablename, std::to_string(row.entitynum), std::to_string(row.tabletype)});
    dump += DumpTable("mscatalog",
                      {{"tablename", "char(32) not null", 32},
                       {"entitynum", "integer not null", 10},
                       {"tabletype", "integer", 10}},
                      rows);
    return dump;
}

// The scratch folder must exist already. The dump and the log are removed only after success, so a
// failed conversion leaves the dump there to look at.
void WriteAccessDatabase(const std::string& path, const ProjectData& data, const std::string& scratch)
{
    const std::string dump = scratch + "/project.dmp", log = scratch + "/project.log";
    testsupport::writeFile(dump, TrxDump(data, "MILLBROOK"));
    testsupport::ProgramRun run;
    run.arguments = {testsupport::buildPath("translator/Trx2Mdb"), dump, path, log};
    run.environment = {"XDG_RUNTIME_DIR=" + scratch};
    run.timeoutSeconds = 300;
    const testsupport::ProgramResult result = testsupport::runProgram(run);
    if (result.exitStatus != 0) throw std::runtime_error("Trx2Mdb failed: " + result.standardError);
    std::filesystem::remove(dump);
    std::filesystem::remove(log);
}

// --- OXA projects ---

OxaProject MakeOxaProject(const std::string& folder, const std::string& name, const std::string& schema,
                          const std::string& featureTable)
{
    OxaProject project;
    project.directory = folder + "/" + name + "/";
    project.seed = project.directory + "seed/seed.dgn";
    project.file = folder + "/" + name + ".oxa";
    std::filesystem::create_directories(project.directory + "seed");
    // copy_file throws if the target exists, so a project name can be used only once in a folder.
    std::filesystem::copy_file(testsupport::sourcePath("samples/project/dgn/seed.dgn"), project.seed);
    if (!featureTable.empty())
        testsupport::writeFile(project.directory + "project.tab", "feature:" + featureTable + "\n");
    testsupport::writeFile(project.file, "PROJECT NAME: " + name + "\nSCHEMA: " + schema +
                                             "\nPROJECT DIRECTORY: " + project.directory + "\n");
    return project;
}

Millbrook::Millbrook(const testsupport::TempDir& dir)
    : folder(dir.str()), sqliteDatabase(dir / "millbrook.db"), accessDatabase(dir / "millbrook.mdb"),
      odbc(dir / "odbc")
{
    const ProjectData data = MillbrookData();
    WriteSqliteDatabase(sqliteDatabase, data);
    WriteAccessDatabase(accessDatabase, data, folder);

    odbc.addDriver("SQLite3", SqliteDriverLibrary());
    odbc.addDriver("MDBTools", MdbDriverLibrary());
    odbc.addDriver("Microsoft Access Driver (*.mdb)", MdbDriverLibrary());
    // NoCreat keeps the SQLite driver from creating an empty database when the file is missing, so
    // a wrong path shows as a failed open.
    odbc.addUserSource("millbrook", "SQLite3", {{"Database", sqliteDatabase}, {"NoCreat", "1"}});
    // A name with a blank: its entry splits there like an Access entry.
    odbc.addUserSource("Millbrook Roads", "SQLite3", {{"Database", sqliteDatabase}, {"NoCreat", "1"}});
    odbc.addSystemSource("MillbrookMdb", "MDBTools", {{"Database", accessDatabase}});
    odbc.addSystemSource("MillbrookAccess", "Microsoft Access Driver (*.mdb)",
                         {{"DBQ", accessDatabase}, {"UID", ""}, {"PWD", "mdbpass"}});

    // The driver templates: the SQLite driver under each template's name.
    for (const char* driver :
         {"SQL Server", "INTERSOLV 2.11 32-BIT Oracle7", "Oracle73", "Visigenic 32-bit Oracle Driver",
          "Microsoft dBase Driver (*.dbf)", "INTERSOLV 3.01 32-BIT Sybase", "Visigenic 32-bit Sybase Driver"})
        odbc.addDriver(driver, SqliteDriverLibrary());
    odbc.addUserSource("TplAccess", "Microsoft Access Driver (*.mdb)",
                       {{"DBQ", "/srv/data/roads.mdb"}, {"UID", "admin"}, {"PWD", "acc3ss"}});
    // A user source hides the system source of its name.
    odbc.addUserSource("TplShadow", "SQLite3", {{"Database", "/srv/user.db"}});
    // TemplateSourceEntries expects TplShadow among the user entries only, so the UID given here
    // must not turn up in a connect string.
    odbc.addSystemSource("TplShadow", "Oracle73", {{"UID", "hidden"}});
    // The two SQL Server sources differ in their server: for (local) the expected WSID is the
    // machine's own name, for db7 it is db7.
    odbc.addSystemSource("TplSql", "SQL Server", {{"Server", "(local)"}, {"Database", "gis"}});
    odbc.addSystemSource("TplSqlRemote", "SQL Server", {{"Server", "db7"}, {"Database", "maps"}});
    odbc.addSystemSource("TplOracle7", "INTERSOLV 2.11 32-BIT Oracle7",
                         {{"ServerName", "orcl"}, {"LogonID", "scott"}, {"PWD", "tiger"}});
    odbc.addSystemSource("TplOracle73", "Oracle73", {{"UID", "web"}, {"PWD", ""}});
    odbc.addSystemSource("TplVisigenic", "Visigenic 32-bit Oracle Driver",
                         {{"SERVER", "ora2"}, {"UID", "v"}});
    odbc.addSystemSource("TplDbase", "Microsoft dBase Driver (*.dbf)", {{"UID", "d"}});
    // Both Sybase sources carry UID and LogonID, and the value "no" marks the key that must be
    // ignored: this driver's entry takes LogonID, the INTERSOLV one below takes UID.
    odbc.addSystemSource("TplSybase", "Visigenic 32-bit Sybase Driver", {{"LogonID", "syb"}, {"UID", "no"}});
    odbc.addSystemSource("TplSybaseI", "INTERSOLV 3.01 32-BIT Sybase", {{"UID", "i"}, {"LogonID", "no"}});
    // Without this call the files would still be the empty ones from the constructor of odbc.
    odbc.write();

    roads = MakeOxaProject(folder, "roads", "millbrook", "feature");
    parcels = MakeOxaProject(folder, "parcels", "millbrook", "parcelfeature");
}

TemplateEntries TemplateSourceEntries(const std::string& host, const std::string& userId,
                                      const std::string& password)
{
    // Only the two SQL Server entries use the caller's login; the others take user and password
    // from their own definitions, and a missing one appears as an empty value, as in TplVisigenic.
    const std::string login = "UID=" + userId + ";PWD=" + password + ";";
    return {{"DSN=TplAccess;UID=admin;PWD=acc3ss; /srv/data/roads.mdb", "DSN=TplShadow;UID=;PWD=;"},
            {"DSN=TplSql;" + login + "WSID=" + host + ";DATABASE=gis;",
             "DSN=TplSqlRemote;" + login + "WSID=db7;DATABASE=maps;",
             "DSN=TplOracle7;SRVR=orcl;UID=scott;PWD=tiger;", "DSN=TplOracle73;UID=web;PWD=;",
             "DSN=TplVisigenic;UID=v;PWD=;SERVER=ora2;", "DSN=TplDbase;UID=d;PWD=;",
             "DSN=TplSybase;UID=syb;PWD=;", "DSN=TplSybaseI;UID=i;PWD=;"}};
}

const Millbrook& SharedMillbrook()
{
    struct Shared {
        // Declared before millbrook so that it is made first and destroyed last: the environment
        // is restored before the folder goes.
        testsupport::TempDir dir{"millbrook"};
        Millbrook millbrook{dir};
    };
    // Made once, even if several threads arrive together. If the set-up throws, the next call
    // tries again from the start.
    static Shared shared;
    return shared.millbrook;
}

} // namespace datatest
