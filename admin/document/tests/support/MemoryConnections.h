// DataConnections in memory, for the tests of the editors' OXA Direct
// logic: named databases (a file path or a data source name) answering
// fixed queries with fixed rows. The ODBC implementation of admin/data is
// tested against real drivers; this one only lets the editors' own rules
// be seen (which database is opened how, what the completed string becomes,
// which rows are picked).
#pragma once

#include "editors/DataConnections.h"

#include <map>
#include <string>
#include <vector>

namespace admintest {

struct MemoryDatabase {
    // What the connection reports as its completed connect string.
    std::string completed;
    // Query text -> rows; any other query fails.
    std::map<std::string, editors::QueryRows> answers;
};

class MemoryConnections : public editors::DataConnections {
public:
    std::vector<std::string> entries;
    // By database file path, or by the DSN of a connect string ("DSN=Roads;...").
    std::map<std::string, MemoryDatabase> databases;
    // The database a prompted open gives; empty: the user cancels.
    std::string prompted;

    // Every open, as "file:PATH", "odbc:CONNECT" or "prompt"; every query run.
    std::vector<std::string> opens;
    std::vector<std::string> queries;

    std::vector<std::string> connectStrings() override { return entries; }
    std::unique_ptr<editors::DatabaseConnection> openFile(const std::string& path,
                                                          editors::DatabaseError& error) override;
    std::unique_ptr<editors::DatabaseConnection> openConnectString(const std::string& connect,
                                                                   editors::DatabaseError& error) override;
    std::unique_ptr<editors::DatabaseConnection> openPrompted(editors::DatabaseError& error) override;

private:
    std::unique_ptr<editors::DatabaseConnection> open(const std::string& name, editors::DatabaseError& error);
};

// Rows from a column list and text values.
editors::QueryRows Rows(std::vector<std::string> columns, std::vector<std::vector<std::string>> values);

} // namespace admintest
