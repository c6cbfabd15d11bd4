// A machine without data sources gives an empty connect-string list. (A
// program of its own: the driver manager keeps the first configuration a
// process uses.)

#include "OdbcFixture.h"
#include "data/OdbcConnections.h"
#include "testsupport/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectStringList, EmptyWithoutDataSources)
{
    testsupport::TempDir dir{"nosources"};
    datatest::OdbcConfiguration odbc{dir.str()};
    odbc.addDriver("SQLite3", datatest::SqliteDriverLibrary());
    odbc.write();
    testsupport::ScriptedUi ui;
    data::OdbcConnections connections(ui);
    EXPECT_TRUE(connections.connectStrings().empty());
    editors::DatabaseError error;
    EXPECT_FALSE(connections.openPrompted(error));
    ASSERT_EQ(ui.loginRequests.size(), 1u);
    EXPECT_TRUE(ui.loginRequests[0].dataSources.empty());
}

} // namespace
