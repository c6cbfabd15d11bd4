// The system tables every Jet 3 database holds (MSysObjects, MSysACEs,
// MSysQueries, MSysRelationships) and the catalogue rows the engine and
// Access 97 expect in them.
#pragma once

#include "Schema.h"
#include "ValueConvert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

TableSchema msysObjectsSchema();
TableSchema msysAcesSchema();
TableSchema msysQueriesSchema();
TableSchema msysRelationshipsSchema();

// One MSysObjects row, in the engine's terms.
struct CatalogObject {
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    std::string name;
    std::int16_t type = 0; // 1 table, 2 database, 3 container, 5 query
    std::int32_t flags = 0;
    std::string owner;  // SID bytes
    std::string lvProp; // property blob, empty for none
};

std::vector<Cell> objectRow(const CatalogObject& o, double now);
std::vector<Cell> aceRow(std::int32_t objectId, const std::string& sid, std::int32_t acm, bool inheritable);
std::vector<Cell> queryRow(std::int32_t objectId, int attribute, const std::string& expression, int flag,
                           bool hasFlag);

// The objects of a new database before any table of the user: the
// containers, MSysDb and the system tables (ids are their TDEF pages).
std::vector<CatalogObject> baseObjects();

// Access rights of the base objects.
struct AceEntry {
    std::int32_t objectId;
    std::string sid;
    std::int32_t acm;
    bool inheritable;
};
std::vector<AceEntry> baseAces();
// The rights of a new table or query, from the container's among all.
std::vector<AceEntry> tableAces(std::int32_t tableId, const std::vector<AceEntry>& all);

// SIDs the engine writes for the built-in users.
const std::string& engineSid();  // owner of system objects
const std::string& adminSid();   // owner of what a user creates
const std::string& usersSid();   // the Users group
const std::string& creatorSid(); // stands for an object's creator in inherited rights

} // namespace jet
