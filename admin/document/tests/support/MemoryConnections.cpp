/*
 * Answers database opens and queries from maps filled in beforehand. Each public open first logs
 * its request, then reduces it to a key for the shared open(), which looks the key up in
 * databases. The connection it returns reads its answers from that entry and appends its queries
 * to the log of the MemoryConnections that opened it.
 */
#include "MemoryConnections.h"

namespace admintest {

namespace {

class MemoryConnection : public editors::DatabaseConnection {
public:
    MemoryConnection(const MemoryDatabase& database, std::vector<std::string>& queries)
        : database_(database), queries_(queries)
    {}
    std::string connectString() const override { return database_.completed; }
    std::optional<editors::QueryRows> query(std::string_view sql, editors::DatabaseError& error) override
    {
        // Logged before the lookup, so a query that fails is recorded too. The text must match a
        // key of answers exactly, blanks and case included.
        queries_.emplace_back(sql);
        const auto found = database_.answers.find(std::string(sql));
        if (found == database_.answers.end()) {
            error = {3078, "The Microsoft Jet database engine cannot find the input table or query."};
            return std::nullopt;
        }
        return found->second;
    }
    void close() override {}

private:
    // References into the MemoryConnections: it and this map entry must outlive the connection.
    // Adding other databases does not disturb them.
    const MemoryDatabase& database_;
    std::vector<std::string>& queries_;
};

} // namespace

std::unique_ptr<editors::DatabaseConnection> MemoryConnections::open(const std::string& name,
                                                                     editors::DatabaseError& error)
{
    const auto found = databases.find(name);
    if (found == databases.end()) {
        error = {3151, "ODBC--connection to '" + name + "' failed."};
        return nullptr;
    }
    return std::make_unique<MemoryConnection>(found->second, queries);
}

std::unique_ptr<editors::DatabaseConnection> MemoryConnections::openFile(const std::string& path,
                                                                         editors::DatabaseError& error)
{
    opens.push_back("file:" + path);
    return open(path, error);
}

std::unique_ptr<editors::DatabaseConnection>
MemoryConnections::openConnectString(const std::string& connect, editors::DatabaseError& error)
{
    opens.push_back("odbc:" + connect);
    // "DSN=Roads;UID=;PWD=;" becomes "Roads;UID=;PWD=;" here and "Roads" below; without a ';' the
    // whole rest is the name.
    std::string dsn = connect.rfind("DSN=", 0) == 0 ? connect.substr(4) : connect;
    dsn = dsn.substr(0, dsn.find(';'));
    return open(dsn, error);
}

std::unique_ptr<editors::DatabaseConnection> MemoryConnections::openPrompted(editors::DatabaseError& error)
{
    opens.push_back("prompt");
    if (prompted.empty()) {
        error = {3059, "Operation canceled by user."};
        return nullptr;
    }
    return open(prompted, error);
}

editors::QueryRows Rows(std::vector<std::string> columns, std::vector<std::vector<std::string>> values)
{
    editors::QueryRows rows;
    rows.columns = std::move(columns);
    for (auto& row : values) {
        std::vector<std::optional<std::string>> cells;
        // An empty text becomes an empty value, not a null.
        for (auto& value : row) cells.emplace_back(std::move(value));
        rows.rows.push_back(std::move(cells));
    }
    return rows;
}

} // namespace admintest
