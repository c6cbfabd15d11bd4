// System tables and catalogue rows of a new Jet 3 database.
#include "Catalog.h"

#include "Format.h"
#include "Properties.h"

#include <string_view>

namespace jet {

using namespace format;

namespace {

// System table columns carry the flags Access 97's own system tables show
// (0x10 beside fixed and nullable; 0x20 too on the SID columns).
Column col(const char* name, FieldType type, int size)
{
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    c.storedFlags = std::uint8_t(0x12 | (isFixedType(type) ? 0x01 : 0x00));
    if (std::string_view(name) == "Owner" || std::string_view(name) == "SID") c.storedFlags |= 0x20;
    return c;
}

IndexDef idx(const char* name, std::vector<int> columns, bool unique, bool primary, bool required,
             bool ignoreNulls)
{
    IndexDef d;
    d.name = name;
    for (int c : columns) d.columns.push_back(IndexColumn{c, false});
    d.unique = unique;
    d.primary = primary;
    d.required = required;
    d.ignoreNulls = ignoreNulls;
    return d;
}

// A system table: its definition says so, and the user's statements and
// recordsets do not reach it.
TableSchema systemTable(const char* name, std::vector<Column> columns, std::vector<IndexDef> indexes)
{
    TableSchema t;
    t.name = name;
    t.system = true;
    t.columns = std::move(columns);
    t.indexes = std::move(indexes);
    return t;
}

Cell longCell(std::int64_t v)
{
    Cell c;
    c.null = false;
    c.integer = v;
    return c;
}
Cell realCell(double v)
{
    Cell c;
    c.null = false;
    c.real = v;
    return c;
}
Cell bytesCell(const std::string& v)
{
    Cell c;
    c.null = false;
    c.bytes = v;
    return c;
}

} // namespace

const std::string& engineSid()
{
    static const std::string s("\x02\x03", 2);
    return s;
}
const std::string& adminSid()
{
    static const std::string s("\x03\x01", 2);
    return s;
}
const std::string& usersSid()
{
    static const std::string s("\x02\x01", 2);
    return s;
}
const std::string& creatorSid()
{
    static const std::string s("\x02\x04", 2);
    return s;
}

TableSchema msysObjectsSchema()
{
    TableSchema t = systemTable(
        "MSysObjects",
        {col("Id", FieldType::Long, 4), col("ParentId", FieldType::Long, 4),
         col("Name", FieldType::Text, 255), col("Type", FieldType::Integer, 2),
         col("DateCreate", FieldType::DateTime, 8), col("DateUpdate", FieldType::DateTime, 8),
         col("Owner", FieldType::Binary, 255), col("Flags", FieldType::Long, 4),
         col("Database", FieldType::Memo, 0), col("Connect", FieldType::Memo, 0),
         col("ForeignName", FieldType::Text, 255), col("RmtInfoShort", FieldType::Binary, 255),
         col("RmtInfoLong", FieldType::LongBinary, 0), col("Lv", FieldType::LongBinary, 0),
         col("LvProp", FieldType::LongBinary, 0), col("LvModule", FieldType::LongBinary, 0),
         col("LvExtra", FieldType::LongBinary, 0)},
        {idx("ParentIdName", {1, 2}, true, false, false, false), idx("Id", {0}, true, true, false, false)});
    // Connect, Database, Lv, LvExtra, LvModule, LvProp, RmtInfoLong: the
    // order every Access 97 file lists them in.
    t.longValueOrder = {9, 8, 13, 16, 15, 14, 12};
    return t;
}

TableSchema msysAcesSchema()
{
    return systemTable("MSysACEs",
                       {col("ObjectId", FieldType::Long, 4), col("SID", FieldType::Binary, 255),
                        col("ACM", FieldType::Long, 4), col("FInheritable", FieldType::Boolean, 1)},
                       {idx("ObjectId", {0}, false, false, true, false)});
}

TableSchema msysQueriesSchema()
{
    // Access 97 marks the index as the table's primary key.
    return systemTable("MSysQueries",
                       {col("ObjectId", FieldType::Long, 4), col("Attribute", FieldType::Byte, 1),
                        col("Order", FieldType::Binary, 255), col("Name1", FieldType::Text, 255),
                        col("Name2", FieldType::Text, 255), col("Expression", FieldType::Memo, 0),
                        col("Flag", FieldType::Integer, 2)},
                       {idx("ObjectIdAttribute", {0, 1, 2}, true, true, false, false)});
}

TableSchema msysRelationshipsSchema()
{
    return systemTable("MSysRelationships",
                       {col("szRelationship", FieldType::Text, 255), col("grbit", FieldType::Long, 4),
                        col("ccolumn", FieldType::Long, 4), col("icolumn", FieldType::Long, 4),
                        col("szObject", FieldType::Text, 255), col("szColumn", FieldType::Text, 255),
                        col("szReferencedObject", FieldType::Text, 255),
                        col("szReferencedColumn", FieldType::Text, 255)},
                       {idx("szRelationship", {0}, false, false, false, true),
                        idx("szObject", {4}, false, false, false, true),
                        idx("szReferencedObject", {6}, false, false, false, true)});
}

std::vector<Cell> objectRow(const CatalogObject& o, double now)
{
    std::vector<Cell> cells(17);
    cells[0] = longCell(o.id);
    cells[1] = longCell(o.parentId);
    cells[2] = bytesCell(o.name);
    cells[3] = longCell(o.type);
    cells[4] = realCell(now);
    cells[5] = realCell(now);
    cells[6] = bytesCell(o.owner);
    cells[7] = longCell(o.flags);
    if (!o.lvProp.empty()) cells[14] = bytesCell(o.lvProp);
    return cells;
}

std::vector<Cell> aceRow(std::int32_t objectId, const std::string& sid, std::int32_t acm, bool inheritable)
{
    std::vector<Cell> cells(4);
    cells[0] = longCell(objectId);
    cells[1] = bytesCell(sid);
    cells[2] = longCell(acm);
    cells[3] = longCell(inheritable ? 1 : 0);
    return cells;
}

std::vector<Cell> queryRow(std::int32_t objectId, int attribute, const std::string& expression, int flag,
                           bool hasFlag)
{
    std::vector<Cell> cells(7);
    cells[0] = longCell(objectId);
    cells[1] = longCell(attribute);
    if (!expression.empty()) cells[5] = bytesCell(expression);
    if (hasFlag) cells[6] = longCell(flag);
    return cells;
}

std::vector<CatalogObject> baseObjects()
{
    const auto system = std::int32_t(0x80000000u);
    PropertyBlock db;
    db.properties.push_back(textProperty("AccessVersion", "07.53"));
    db.properties.back().ddl = false; // as Access 97 flags it
    std::vector<CatalogObject> objects = {
        {kIdTablesContainer, kIdRoot, "Tables", 3, system, engineSid(), {}},
        {kIdDatabasesContainer, kIdRoot, "Databases", 3, system, engineSid(), {}},
        {kIdRelationshipsContainer, kIdRoot, "Relationships", 3, system, engineSid(), {}},
        // Access 97 gives MSysDb to the Admin user, unlike the other system objects.
        {kIdMSysDb, kIdDatabasesContainer, "MSysDb", 2, system, adminSid(), encodeProperties({db})},
        {2, kIdTablesContainer, "MSysObjects", 1, system, engineSid(), {}},
        {3, kIdTablesContainer, "MSysACEs", 1, system, engineSid(), {}},
        {4, kIdTablesContainer, "MSysQueries", 1, system, engineSid(), {}},
        {5, kIdTablesContainer, "MSysRelationships", 1, system, engineSid(), {}},
        // Containers Access 97 keeps its own objects in.
        {std::int32_t(0x80000002u), kIdRoot, "Forms", 3, 0, adminSid(), {}},
        {std::int32_t(0x80000003u), kIdRoot, "Reports", 3, 0, adminSid(), {}},
        {std::int32_t(0x80000004u), kIdRoot, "Scripts", 3, 0, adminSid(), {}},
        {std::int32_t(0x80000005u), kIdRoot, "Modules", 3, 0, adminSid(), {}},
        {std::int32_t(0x80000006u), kIdRoot, "SysRel", 3, 0, adminSid(), {}},
    };
    return objects;
}

// The rights Access 97 writes into a new database, in the order of its
// rows there, without the ones it gives the Admins group of its workgroup
// (that group's SID is made from the workgroup file, so no fixed value
// stands for it). The Creator entries on the Tables and Relationships
// containers are inherited by whoever creates an object in them.
std::vector<AceEntry> baseAces()
{
    std::vector<AceEntry> aces = {
        {2, adminSid(), 0x60000, false},
        {3, adminSid(), 0x60000, false},
        {4, adminSid(), 0x60000, false},
        {5, adminSid(), 0xe0000, false},
        {kIdTablesContainer, creatorSid(), 0xf00fe, true},
        {kIdTablesContainer, adminSid(), 0xffeff, true},
        {kIdRelationshipsContainer, creatorSid(), 0xf00fe, true},
        {kIdRelationshipsContainer, adminSid(), 0x60001, false},
        {kIdDatabasesContainer, adminSid(), 0x60000, false},
        {kIdMSysDb, adminSid(), 0x6000e, false},
        {kIdMSysDb, usersSid(), 0xe, false},
        {4, usersSid(), 0x14, false},
        {5, usersSid(), 0x14, false},
        {2, usersSid(), 0x14, false},
        {kIdTablesContainer, usersSid(), 0xffeff, true},
        {kIdRelationshipsContainer, usersSid(), 0xfffff, true},
    };
    for (std::uint32_t id = 0x80000002u; id <= 0x80000006u; ++id) {
        aces.push_back({std::int32_t(id), usersSid(), 0xfffff, true});
        aces.push_back({std::int32_t(id), adminSid(), 0xfffff, true});
        aces.push_back({std::int32_t(id), creatorSid(), 0xfffff, true});
    }
    return aces;
}

// A new table or query takes the inheritable rights of the Tables
// container, in their order and without the Creator's, as Access 97 gives
// them: in a file Access made that includes its workgroup's Admins group.
std::vector<AceEntry> tableAces(std::int32_t tableId, const std::vector<AceEntry>& all)
{
    std::vector<AceEntry> out;
    for (const AceEntry& a : all)
        if (a.objectId == kIdTablesContainer && a.inheritable && a.sid != creatorSid())
            out.push_back({tableId, a.sid, a.acm, false});
    return out;
}

} // namespace jet
