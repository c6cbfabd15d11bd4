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
    std::string name; // code page 1252
    std::string sql;  // as given (UTF-8)
    std::int32_t id = 0;
    bool kept = false;       // read from the file
    bool sqlChanged = false; // a kept query given new SQL
};

class Engine {
public:
    Status create(const std::string& path, std::string_view locale);
    // Opens a database file for appending: its tables are read back, and on
    // close the catalogue, the indexes and the definitions are written anew.
    Status open(const std::string& path);
    bool isForeignTable(std::string_view cp1252Name) const;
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
    bool isLoaded(const TableStore& t) const;

    // A table read from the file, and what its catalogue row said.
    struct LoadedTable {
        const TableStore* store = nullptr;
        std::size_t objectRow = 0;
        std::vector<bool> required;
    };

    PageFile file_;
    std::string path_;
    bool open_ = false;
    std::vector<std::unique_ptr<TableStore>> tables_; // the four system tables first
    std::vector<StoredQuery> queries_;
    std::int32_t nextObjectId_ = std::int32_t(0x80000007u);
    double created_ = 0;

    // What a reopened file held and is written back as it was.
    bool reopened_ = false;
    std::vector<std::vector<Cell>> keptObjects_, keptAces_, keptQueries_, keptRelationships_;
    std::vector<LoadedTable> loaded_;
    std::vector<std::string> foreignTables_; // tables left exactly as they are
    std::vector<std::int32_t> droppedIds_;   // kept objects deleted since
};

// The engine's clock as a date value (local time, days since 1899-12-30).
double currentDateValue();

} // namespace jet
