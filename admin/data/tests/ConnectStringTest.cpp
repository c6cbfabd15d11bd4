// Connect strings without a driver: the pairs the driver manager reads, the
// entries the driver templates build, the tested string made from the one a
// connection reports, and masking.

#include "data/ConnectString.h"
#include "data/ConnectTemplates.h"
#include "editors/DataConnections.h"
#include "editors/frmDataSource.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace data;

TEST(ConnectString, PairsAndValuesAsTheDriverManagerReadsThem)
{
    const std::vector<ConnectPair> pairs = ConnectPairs("DSN=Roads; uid = web;PWD=a=b;;Trusted");
    // The empty piece between the two semicolons gives no pair.
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1].key, "uid");
    // Blanks are trimmed from the key but kept in the value.
    EXPECT_EQ(pairs[1].value, " web");
    EXPECT_EQ(pairs[2].value, "a=b") << "the value runs from the first '='";
    EXPECT_EQ(pairs[3].key, "Trusted");
    // A piece without an equals sign is a key with an empty value.
    EXPECT_EQ(pairs[3].value, "");

    // Keys match in either case. A missing key gives no value at all, which differs from an empty
    // one, and the first of two equal keys wins.
    EXPECT_EQ(ConnectValue("dsn=Roads;PWD=x;", "DSN"), "Roads");
    EXPECT_EQ(ConnectValue("DSN=Roads;", "PWD"), std::nullopt);
    EXPECT_EQ(ConnectValue("DSN=Roads;DSN=Other;", "DSN"), "Roads");
}

TEST(ConnectString, FileKeysOfTheDriverManagerAreFound)
{
    // Each connect string is paired with the file key expected in it. The key is found in either
    // case and with blanks around it, and is returned in upper case.
    const std::map<std::string, std::optional<std::string>> cases = {
        {"DSN=Roads;UID=;PWD=;", std::nullopt},           {"DSN=Roads;SAVEFILE=/tmp/x.dsn;", "SAVEFILE"},
        {"FILEDSN=/home/u/roads.dsn;", "FILEDSN"},        {"DSN=Roads; savefile =x", "SAVEFILE"},
        {"DSN=SAVEFILE;DATABASE=FILEDSN;", std::nullopt}, // values are not keys
    };
    for (const auto& [connect, key] : cases) EXPECT_EQ(FileKeyOf(connect), key) << connect;
}

TEST(ConnectString, PasswordsAreHiddenWhereverTheyOccur)
{
    EXPECT_EQ(HidePasswords("login failed for web/s3cret: s3cret is wrong", "DSN=a;UID=web;PWD=s3cret;"),
              "login failed for web/******: ****** is wrong");
    // An empty password must not be searched for, since an empty text matches at every position.
    EXPECT_EQ(HidePasswords("nothing to hide", "DSN=a;PWD=;"), "nothing to hide");
    // One star stands for each character of the password, and the key keeps its spelling.
    EXPECT_EQ(editors::MaskedConnectString("DSN=a;UID=u;pwd=abc;WSID=h;"), "DSN=a;UID=u;pwd=***;WSID=h;");
    // The value ends at the semicolon, so the path behind it, as the Access template writes it,
    // stays readable.
    EXPECT_EQ(editors::MaskedConnectString("DSN=a;PWD=x; /srv/a.mdb"), "DSN=a;PWD=*; /srv/a.mdb");
}

// One entry per template, with every value of its definition set and with
// none set: a piece in brackets is there only when its value is.
TEST(ConnectTemplates, OneEntryPerDriverTemplate)
{
    // Server and SERVER are two different keys here: the Oracle73 template takes db1 from the
    // first, and the Visigenic Oracle template takes ora2 from the second.
    const std::map<std::string, std::string> all = {
        {"UID", "web"},    {"PWD", "pw"},          {"DBQ", "/srv/roads.mdb"}, {"Database", "sales"},
        {"Server", "db1"}, {"ServerName", "orcl"}, {"LogonID", "scott"},      {"SERVER", "ora2"},
    };
    // Makes the lookup that ConnectEntry calls for a definition's value; a key that is not set
    // gives an empty text. It keeps a reference to the map, which must outlive it.
    auto valueOf = [](const std::map<std::string, std::string>& values) {
        return [&values](std::string_view key) {
            const auto found = values.find(std::string(key));
            return found == values.end() ? std::string() : found->second;
        };
    };
    const std::map<std::string, std::string> none;
    // The SQL Server template takes its user and password from here and not from the definition,
    // so both appear even when no value is set.
    const SqlServerLogin login{"sa", "secret"};
    struct Case {
        std::string driver, full, empty;
    };
    // Which pieces vanish depends on the template: SQL Server keeps an empty WSID and DATABASE,
    // while the Oracle ones drop the server piece altogether. A driver without a template gets
    // empty UID and PWD pieces, even when the definition has values for them.
    const Case cases[] = {
        {"Microsoft Access Driver (*.mdb)", "DSN=D;UID=web;PWD=pw; /srv/roads.mdb", "DSN=D;UID=;PWD=; "},
        {"SQL Server", "DSN=D;UID=sa;PWD=secret;WSID=db1;DATABASE=sales;",
         "DSN=D;UID=sa;PWD=secret;WSID=;DATABASE=;"},
        {"INTERSOLV 2.11 32-BIT Oracle7", "DSN=D;SRVR=orcl;UID=scott;PWD=pw;", "DSN=D;UID=;PWD=;"},
        {"Oracle73", "DSN=D;SERVER=db1;UID=web;PWD=pw;", "DSN=D;UID=;PWD=;"},
        {"Visigenic 32-bit Oracle Driver", "DSN=D;UID=web;PWD=pw;SERVER=ora2;", "DSN=D;UID=;PWD=;"},
        {"Microsoft dBase Driver (*.dbf)", "DSN=D;UID=web;PWD=pw;", "DSN=D;UID=;PWD=;"},
        {"INTERSOLV 3.01 32-BIT Sybase", "DSN=D;UID=web;PWD=pw;", "DSN=D;UID=;PWD=;"},
        {"Visigenic 32-bit Sybase Driver", "DSN=D;UID=scott;PWD=pw;", "DSN=D;UID=;PWD=;"},
        {"SQLite3", "DSN=D;UID=;PWD=;", "DSN=D;UID=;PWD=;"},
        // Driver names compare exactly, case included.
        {"sql server", "DSN=D;UID=;PWD=;", "DSN=D;UID=;PWD=;"},
        {"microsoft Access Driver (*.mdb)", "DSN=D;UID=;PWD=;", "DSN=D;UID=;PWD=;"},
        {"Oracle73 ", "DSN=D;UID=;PWD=;", "DSN=D;UID=;PWD=;"},
    };
    for (const Case& c : cases) {
        // The machine name "host" shows up in no expected text, because no server here is
        // "(local)".
        EXPECT_EQ(ConnectEntry("D", c.driver, valueOf(all), login, "host"), c.full) << c.driver;
        EXPECT_EQ(ConnectEntry("D", c.driver, valueOf(none), login, "host"), c.empty) << c.driver;
    }
}

TEST(ConnectTemplates, LocalSqlServerGetsTheMachinesName)
{
    const std::map<std::string, std::string> local = {{"Server", "(local)"}, {"Database", "gis"}};
    auto value = [&](std::string_view key) {
        const auto found = local.find(std::string(key));
        return found == local.end() ? std::string() : found->second;
    };
    // WSID would carry the server's name; for "(local)" it carries the machine name passed in. The
    // empty login leaves UID and PWD empty.
    EXPECT_EQ(ConnectEntry("Gis", kSqlServerDriver, value, {}, "mapserver"),
              "DSN=Gis;UID=;PWD=;WSID=mapserver;DATABASE=gis;");
}

// What the test stores of the string a connection reports.
TEST(TestedConnectString, CompletedStringRules)
{
    struct Case {
        std::string reported, field, tested;
    };
    // A reported DSN of DEFAULT, in either case, is replaced by the one in the field. For
    // "ODBC;DSN=DEFAULT;APP=x;DATABASE=y;" with the field "DSN=Parcels;", the prefix goes, the APP
    // piece goes and Parcels is put in, which leaves "DSN=Parcels;DATABASE=y;". An APP piece at
    // the very end, with no semicolon behind it, is cut to the end of the string.
    const Case cases[] = {
        {"DSN=Roads;UID=web;PWD=;", "DSN=Roads;UID=;PWD=;", "DSN=Roads;UID=web;PWD=;"},
        {"ODBC;DSN=Roads;UID=web;", "DSN=Roads;", "DSN=Roads;UID=web;"},
        {"ODBC;DSN=Roads;APP=Visual Basic;UID=web;", "DSN=Roads;", "DSN=Roads;UID=web;"},
        {"DSN=Roads;UID=web;APP=Plenvia", "DSN=Roads;", "DSN=Roads;UID=web"},
        {"DSN=DEFAULT;UID=web;", "DSN=Roads;UID=;PWD=;", "DSN=Roads;UID=web;"},
        {"dsn=default;UID=web;", "DSN=Roads;UID=;PWD=;", "DSN=Roads;UID=web;"},
        {"ODBC;DSN=DEFAULT;APP=x;DATABASE=y;", "DSN=Parcels;", "DSN=Parcels;DATABASE=y;"},
        // Only a leading "ODBC;" goes, and only the first ";APP=" segment.
        {"DSN=ODBC;UID=a;", "DSN=ODBC;", "DSN=ODBC;UID=a;"},
        {"DSN=a;APP=x;APP=y;", "DSN=a;", "DSN=a;APP=y;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editors::TidyReportedConnectString(c.reported, c.field), c.tested) << c.reported;
}

} // namespace
