// An in-memory stand-in for the Jet engine behind jet::Database, for the
// dump fuzz target (which exercises the conversion apart from the engine)
// and for a failure our engine cannot be made to show (a database that
// cannot be written out at close); every other test converts into real
// files with our engine. It keeps tables, rows, indexes and stored queries
// where a caller can look at them, and refuses roughly what the engine
// refuses (unknown types, values that do not fit, a null in a required
// field, a duplicate key); its error numbers and texts are not always the
// engine's. Only as much SQL as dumps hold.
#pragma once

#include <jet/Database.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trxtest {

struct MemoryIndex {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    bool unique = false;
};

using MemoryRow = std::vector<std::optional<std::string>>; // nullopt = null

struct MemoryTable {
    jet::TableDef def;
    std::vector<MemoryRow> rows;
};

struct MemoryStore {
    std::string path;
    std::string locale;
    std::map<std::string, MemoryTable> tables; // by upper-cased name
    std::vector<MemoryIndex> indexes;
    std::map<std::string, std::string> queries; // name -> SQL
    std::vector<std::string> executed;          // every execute() SQL
    bool closed = false;
    bool failClose = false;

    const MemoryTable* table(const std::string& name) const;
};

// A factory for trx::Converter::setDatabaseFactory: each created database
// is recorded in the returned store list (the last one is the newest).
struct MemoryEngine {
    std::vector<std::shared_ptr<MemoryStore>> stores;
    bool failClose = false; // close() fails as on a full disk
    jet::Status create(const std::string& path, std::string_view locale, std::unique_ptr<jet::Database>& out);
};

} // namespace trxtest
