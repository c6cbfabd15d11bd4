// The engine behind a database handle: the file, its tables and stored
// queries while the database is open, and the work of closing it, which
// writes the catalogue, the indexes, the usage maps and the table
// definitions.
#pragma once

#include "PageFile.h"
#include "TableStore.h"

#include <memory>
#include <string>
#include <vector>

namespace jet {

struct StoredQuery {
    std::string name;     // code page 1252
    std::string sql;      // as given (UTF-8)
    std::int32_t id = 0;
};

class Engine {
public:
    Status create(const std::string& path, std::string_view locale);
    Status execute(std::string_view sql);
    Status close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    // Tables by name (case-insensitive), system tables included.
    TableStore* findTable(std::string_view cp1252Name);
    PageFile& file() { return file_; }

    StoredQuery* findQuery(std::string_view cp1252Name);
    Status createQuery(std::string_view name, std::string_view sql);
    Status deleteQuery(std::string_view name);

private:
    Status createTable(const struct CreateTableStatement& st);
    Status createIndex(const struct CreateIndexStatement& st);
    Status writeCatalog(double now);
    Status writeMaps(std::vector<struct TableMaps>& maps);
    bool nameTaken(std::string_view cp1252Name);

    PageFile file_;
    std::string path_;
    bool open_ = false;
    std::vector<std::unique_ptr<TableStore>> tables_;   // the four system tables first
    std::vector<StoredQuery> queries_;
    std::int32_t nextObjectId_ = std::int32_t(0x80000007u);
    double created_ = 0;
};

// The engine's clock as a date value (local time, days since 1899-12-30).
double currentDateValue();

} // namespace jet
