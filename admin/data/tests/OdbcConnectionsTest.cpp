// The data connections over unixODBC with the real drivers: the
// connect-string list of a configuration's data sources, databases opened
// by file, by connect string and with the login box, their queries, and
// the Jet-style errors.

#include "OdbcFixture.h"
#include "data/OdbcConnections.h"
#include "testsupport/Files.h"
#include "testsupport/ScriptedUi.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace data;

// The rows of a query, each row's values joined by "|", nulls as "NULL".
std::vector<std::string> Rows(editors::DatabaseConnection& database, const std::string& sql)
{
    editors::DatabaseError error;
    const std::optional<editors::QueryRows> rows = database.query(sql, error);
    // Not an ASSERT, since those can only be used in functions returning void. A failed query is
    // reported here and then gives no rows.
    EXPECT_TRUE(rows) << sql << ": " << error.description;
    std::vector<std::string> lines;
    if (!rows) return lines;
    for (const auto& row : rows->rows) {
        std::string line;
        // The bar goes before every value but the first: Main Street, 1 and 1001 give "Main
        // Street|1|1001". A text NULL would look the same as a null.
        for (std::size_t c = 0; c < row.size(); ++c) line += (c ? "|" : "") + row[c].value_or("NULL");
        lines.push_back(line);
    }
    return lines;
}

// In the order of mslink, which the queries return without an order by. The SQLite and the Access
// database are both compared with it, so their feature tables have to hold the same rows.
const std::vector<std::string> kRoadsFeatures = {"Main Street|1|1001", "Station Road|1|1002",
                                                 "Park Lane|1|1003", "Mill Lane|1|1004", "Roundabout|1|1005"};

// --- The connect-string list ---

// The Millbrook sources, and a source for every driver template (the
// SQLite driver registered under each template's driver name), one user
// source hiding a system source of its name, and sources whose definitions
// leave the optional values out.
class ConnectStringList : public ::testing::Test {
protected:
    const datatest::Millbrook& millbrook = datatest::SharedMillbrook();
    testsupport::ScriptedUi ui;

    // The vectors are compared whole, so the order is part of the expectation: first the user
    // sources, then the system sources, each group with its template sources last.
    std::vector<std::string> expected(const std::string& userId, const std::string& password) const
    {
        const datatest::TemplateEntries templates =
            datatest::TemplateSourceEntries(OdbcConnections::MachineName(), userId, password);
        // These two entries put the first template entry at index 2; the masking checks below rely
        // on that with entries[2] and entries[6].
        std::vector<std::string> entries{"DSN=millbrook;UID=;PWD=;", "DSN=Millbrook Roads;UID=;PWD=;"};
        entries.insert(entries.end(), templates.user.begin(), templates.user.end());
        entries.push_back("DSN=MillbrookMdb;UID=;PWD=;");
        entries.push_back("DSN=MillbrookAccess;UID=;PWD=mdbpass; " + millbrook.accessDatabase);
        entries.insert(entries.end(), templates.system.begin(), templates.system.end());
        return entries;
    }
};

TEST_F(ConnectStringList, OneEntryPerSourceUserSourcesFirst)
{
    ui.logins.push_back(common::LoginAnswer{"", "sa", "s3cret"});
    // The first option names the driver for databases opened by file, the second the SQL Server
    // login whose password is asked for.
    OdbcConnections connections(ui, {"MDBTools", "sa"});
    // The expected entries take their WSID from the same function, so an empty name would match on
    // both sides without being noticed.
    ASSERT_FALSE(OdbcConnections::MachineName().empty());
    const std::vector<std::string> entries = expected("sa", "s3cret");
    EXPECT_EQ(connections.connectStrings(), entries);

    // The SQL Server login's password was asked once, for the session.
    ASSERT_EQ(ui.loginRequests.size(), 1u);
    EXPECT_EQ(ui.loginRequests[0].title, "SQL Server Login");
    EXPECT_EQ(ui.loginRequests[0].userId, "sa");
    EXPECT_TRUE(ui.loginRequests[0].dataSources.empty());
    // The second call builds the same list with the password from the first, without another login
    // box.
    EXPECT_EQ(connections.connectStrings(), entries);
    EXPECT_EQ(ui.loginRequests.size(), 1u);

    // Shown, every password is masked.
    EXPECT_EQ(editors::MaskedConnectString(entries[2]),
              "DSN=TplAccess;UID=admin;PWD=******; /srv/data/roads.mdb");
    EXPECT_EQ(editors::MaskedConnectString(entries[6]),
              "DSN=TplSql;UID=sa;PWD=******;WSID=" + OdbcConnections::MachineName() + ";DATABASE=gis;");
}

TEST_F(ConnectStringList, WithoutSqlServerLoginNothingIsAsked)
{
    OdbcConnections connections(ui);
    // Without a login the SQL Server entries are expected with an empty user id and password.
    EXPECT_EQ(connections.connectStrings(), expected("", ""));
    EXPECT_TRUE(ui.loginRequests.empty());
}

TEST_F(ConnectStringList, ACancelledLoginLeavesThePasswordEmptyForTheSession)
{
    OdbcConnections connections(ui, {"MDBTools", "sa"});
    EXPECT_EQ(connections.connectStrings(), expected("sa", ""));
    // Called only for its effect on the login requests: that the user was asked is remembered, not
    // just a password that was given, so a cancel is not followed by a second question.
    connections.connectStrings();
    EXPECT_EQ(ui.loginRequests.size(), 1u);
}

// --- Opening databases ---

class Databases : public ::testing::Test {
protected:
    const datatest::Millbrook& millbrook = datatest::SharedMillbrook();
    testsupport::TempDir dir{"databases"};
    testsupport::ScriptedUi ui;
    // Built from ui and therefore declared after it.
    OdbcConnections connections{ui};
    editors::DatabaseError error;
};

TEST_F(Databases, SqliteSourceReportsItsCompletedConnectString)
{
    std::unique_ptr<editors::DatabaseConnection> database =
        connections.openConnectString("DSN=millbrook;UID=;PWD=;", error);
    ASSERT_TRUE(database) << error.description;
    const std::string completed = database->connectString();
    // rfind with position 0 looks at the start of the text only, so a result of 0 means that the
    // text begins with the prefix.
    EXPECT_EQ(completed.rfind("DSN=millbrook;Database=" + millbrook.sqliteDatabase + ";", 0), 0u)
        << completed;
    EXPECT_EQ(Rows(*database, "select fname,category,mslink from \"feature\""), kRoadsFeatures);
    // The names are in capitals while the tables were queried in small letters elsewhere: their
    // case does not matter. These are the entity numbers the data source editor looks up, 1 for
    // feature and 2 for parcelfeature.
    EXPECT_EQ(Rows(*database, "select TABLENAME, ENTITYNUM from MSCATALOG"),
              (std::vector<std::string>{"feature|1", "parcelfeature|2", "road|5", "parcel|7", "sign|9"}));
    // The object outlives its connection, and a query after close() has to fail with an error of
    // its own.
    database->close();
    EXPECT_FALSE(database->query("select 1", error));
    EXPECT_EQ(error.number, 3420);
}

TEST_F(Databases, AccessFileThroughTheMdbDriver)
{
    std::unique_ptr<editors::DatabaseConnection> database =
        connections.openFile(millbrook.accessDatabase, error);
    ASSERT_TRUE(database) << error.description;
    EXPECT_EQ(database->connectString(), "") << "a database opened by file reports no connect string";
    EXPECT_EQ(Rows(*database, "select fname,category,mslink from \"feature\""), kRoadsFeatures);
    EXPECT_EQ(Rows(*database, "select tablename,entitynum from mscatalog where tabletype=16"),
              (std::vector<std::string>{"road|5", "parcel|7"}));
}

TEST_F(Databases, MdbToolsSourceReportsNoCompletedString)
{
    std::unique_ptr<editors::DatabaseConnection> database =
        connections.openConnectString("DSN=MillbrookMdb;", error);
    ASSERT_TRUE(database) << error.description;
    // An empty string is how a connection says that its driver reported none; the data source
    // editor then keeps the text of its field.
    EXPECT_EQ(database->connectString(), "");
    EXPECT_EQ(Rows(*database, "select FNAME,CATEGORY,MSLINK from \"PARCELFEATURE\"").size(), 8u);
}

TEST_F(Databases, FailuresInJetsNumbersAndWords)
{
    std::unique_ptr<editors::DatabaseConnection> database =
        connections.openConnectString("DSN=Nowhere;", error);
    EXPECT_FALSE(database);
    EXPECT_EQ(error.number, 3151);
    EXPECT_EQ(error.description.rfind("ODBC--connection to 'Nowhere' failed.\n", 0), 0u) << error.description;
    EXPECT_NE(error.description.find("Data source name not found"), std::string::npos) << error.description;

    const std::string missing = dir / "missing.mdb";
    // The same call fails with a different number depending on the cause: 3024 for a file that is
    // not there, 3044 for an unusable path, 3343 for a file that is no database and 3170 for a
    // missing driver.
    EXPECT_FALSE(connections.openFile(missing, error));
    EXPECT_EQ(error.number, 3024);
    EXPECT_EQ(error.description, "Could not find file '" + missing + "'.");

    // A semicolon begins a new key in a connect string, so this path would bring a SAVEFILE key
    // with it. It is refused as a path, before the question whether the file exists.
    EXPECT_FALSE(connections.openFile(millbrook.accessDatabase + ";SAVEFILE=x", error));
    EXPECT_EQ(error.number, 3044);
    EXPECT_EQ(error.description, "'" + millbrook.accessDatabase + ";SAVEFILE=x' isn't a valid path.");

    EXPECT_FALSE(connections.openFile(millbrook.roads.file, error));
    EXPECT_EQ(error.number, 3343);
    EXPECT_EQ(error.description.rfind("Unrecognized database format '" + millbrook.roads.file + "'.", 0), 0u)
        << error.description;

    // Only the driver name differs: the same file opens through the default options in the Access
    // test, so the error comes from the driver alone.
    OdbcConnections withoutDriver(ui, {"No Such Driver", ""});
    EXPECT_FALSE(withoutDriver.openFile(millbrook.accessDatabase, error));
    EXPECT_EQ(error.number, 3170);
    EXPECT_EQ(error.description.rfind("Couldn't find installable ISAM.", 0), 0u) << error.description;
}

TEST_F(Databases, QueryFailuresCarryTheDriversMessage)
{
    std::unique_ptr<editors::DatabaseConnection> sqlite =
        connections.openConnectString("DSN=millbrook;", error);
    ASSERT_TRUE(sqlite);
    EXPECT_FALSE(sqlite->query("select fname from \"nosuch\"", error));
    // Both drivers give the same number and first line; the driver's own words follow on the next
    // line.
    EXPECT_EQ(error.number, 3146);
    EXPECT_EQ(error.description.rfind("ODBC--call failed.\n", 0), 0u) << error.description;
    EXPECT_NE(error.description.find("no such table: nosuch"), std::string::npos) << error.description;

    std::unique_ptr<editors::DatabaseConnection> mdb = connections.openFile(millbrook.accessDatabase, error);
    ASSERT_TRUE(mdb);
    EXPECT_FALSE(mdb->query("select fname from \"nosuch\"", error));
    EXPECT_EQ(error.number, 3146);
    EXPECT_EQ(error.description, "ODBC--call failed.\nCouldn't parse SQL (#1)");
}

// Connect strings that would make the driver manager write or read files of
// its own, or load a library no configuration registers, are refused before
// the driver manager sees them; nothing is created.
TEST_F(Databases, FileKeysAndUnregisteredDriversAreRefused)
{
    const std::string saved = dir / "saved.dsn";
    // The third case names the library that is registered as SQLite3, but by its path. A driver
    // has to be named as it is registered, so this is refused while {SQLite3} further down is
    // accepted.
    const struct {
        std::string connect, reason;
    } cases[] = {
        {"DSN=millbrook;SAVEFILE=" + saved + ";",
         "The connect string names a file for the driver manager to write or read (SAVEFILE=); it is not used."},
        {"FILEDSN=" + saved + ";",
         "The connect string names a file for the driver manager to write or read (FILEDSN=); it is not used."},
        {"DRIVER=" + datatest::SqliteDriverLibrary() + ";Database=" + millbrook.sqliteDatabase + ";",
         "The driver '" + datatest::SqliteDriverLibrary() +
             "' is not registered in odbcinst.ini; it is not loaded."},
        {"DRIVER={Nope};UID=u;PWD=hunter2;",
         "The driver 'Nope' is not registered in odbcinst.ini; it is not loaded."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(connections.openConnectString(c.connect, error)) << c.connect;
        EXPECT_EQ(error.number, 3151);
        // The line break in front makes sure that the reason starts a line of its own after the
        // Jet-style one.
        EXPECT_NE(error.description.find("\n" + c.reason), std::string::npos) << error.description;
        // Matters for the last case, whose connect string holds this password: an error text may
        // quote the driver name but not the password.
        EXPECT_EQ(error.description.find("hunter2"), std::string::npos) << error.description;
    }
    EXPECT_FALSE(std::filesystem::exists(saved));

    // A driver registered by name may be named.
    std::unique_ptr<editors::DatabaseConnection> byDriver =
        connections.openConnectString("DRIVER={SQLite3};Database=" + millbrook.sqliteDatabase + ";", error);
    ASSERT_TRUE(byDriver) << error.description;
    EXPECT_EQ(Rows(*byDriver, "select count(*) from feature"), std::vector<std::string>{"5"});
}

TEST_F(Databases, ValuesNullsLongTextsAndCodePage)
{
    const std::string path = dir / "values.db";
    // Long enough that a value cut off at a small buffer would show up as a shorter text.
    const std::string longText(10000, 'x');
    // The database holds UTF-8, the two bytes C3 9F, which come back below as the single byte DF.
    // The literal is split before the e so that it is not read as a digit of the escape.
    datatest::RunSqlite(path, "create table t (n integer, v text);"
                              "insert into t values (1, null);"
                              "insert into t values (2, '" +
                                  longText +
                                  "');"
                                  "insert into t values (3, 'Stra\xC3\x9F"
                                  "e');");
    std::unique_ptr<editors::DatabaseConnection> database =
        connections.openConnectString("DRIVER={SQLite3};Database=" + path + ";", error);
    ASSERT_TRUE(database) << error.description;
    const std::optional<editors::QueryRows> rows = database->query("select n, v from t order by n", error);
    ASSERT_TRUE(rows) << error.description;
    ASSERT_EQ(rows->rows.size(), 3u);
    EXPECT_EQ(rows->columns, (std::vector<std::string>{"n", "v"}));
    // The column is called v and is asked for as V, so the lookup ignores case. A null comes back
    // as no value, which keeps it apart from an empty text.
    EXPECT_EQ(rows->value(0, "V"), std::nullopt);
    EXPECT_EQ(rows->value(1, "v"), longText);
    EXPECT_EQ(rows->value(2, "v"), "Stra\xDF"
                                   "e")
        << "code page 1252, as every text of the administrator";
}

// --- The login box ---

TEST_F(Databases, PromptedConnectionThroughTheLoginBox)
{
    ui.logins.push_back(common::LoginAnswer{"millbrook", "reader", "pw"});
    std::unique_ptr<editors::DatabaseConnection> database = connections.openPrompted(error);
    ASSERT_TRUE(database) << error.description;
    ASSERT_EQ(ui.loginRequests.size(), 1u);
    EXPECT_EQ(ui.loginRequests[0].title, "Select Data Source");
    // Sorted without regard to case: by bytes the small millbrook would come last. The user source
    // that hides a system source of the same name adds only one line.
    EXPECT_EQ(ui.loginRequests[0].dataSources,
              (std::vector<std::string>{"millbrook", "Millbrook Roads", "MillbrookAccess", "MillbrookMdb",
                                        "TplAccess", "TplDbase", "TplOracle7", "TplOracle73", "TplShadow",
                                        "TplSql", "TplSqlRemote", "TplSybase", "TplSybaseI", "TplVisigenic"}))
        << "each name once, sorted";
    EXPECT_EQ(ui.loginRequests[0].dataSource, "millbrook");
    const std::string completed = database->connectString();
    EXPECT_EQ(completed.rfind("DSN=millbrook;", 0), 0u) << completed;
    // The connection's own string keeps the password in clear; masking and removing it are left to
    // the code that shows or stores it.
    EXPECT_NE(completed.find("PWD=pw"), std::string::npos) << completed;
    EXPECT_EQ(Rows(*database, "select count(*) from mscatalog"), std::vector<std::string>{"5"});
}

TEST_F(Databases, PromptedConnectionCancelledOrWithUnusableValues)
{
    // No login is queued, so the box counts as cancelled. That has its own number, 3059, and not
    // the 3151 of a failed connection.
    EXPECT_FALSE(connections.openPrompted(error));
    EXPECT_EQ(error.number, 3059);
    EXPECT_EQ(error.description, "Operation canceled by user.");

    // The semicolon would end the password and add a SAVEFILE key to the connect string. The
    // values are refused instead, and the message names the data source but repeats nothing of the
    // password.
    ui.logins.push_back(common::LoginAnswer{"millbrook", "reader", "pw;SAVEFILE=/tmp/x"});
    EXPECT_FALSE(connections.openPrompted(error));
    EXPECT_EQ(error.number, 3151);
    EXPECT_EQ(error.description, "ODBC--connection to 'millbrook' failed.\n"
                                 "A data source name, user id or password cannot hold ';', '{' or '}'.");
}

} // namespace
