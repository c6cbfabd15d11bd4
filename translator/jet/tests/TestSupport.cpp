/*
 * Builds test databases through the engine's public interface and returns fixture paths fixed at
 * build time; a failed engine call records a fatal test failure but leaves only the helper it
 * happened in, so the calling test runs on unless it checks.
 */
#include "TestSupport.h"

namespace jet::test {

void createDatabaseWith(const std::string& path, const std::vector<std::string>& statements,
                        std::unique_ptr<Database>& db)
{
    JET_ASSERT_OK(createDatabase(path, kLocale, db));
    for (const std::string& statement : statements) JET_ASSERT_OK(db->execute(statement));
}

void appendRows(Database& db, const std::string& table, const std::vector<Row>& rows)
{
    std::unique_ptr<Recordset> rs;
    JET_ASSERT_OK(db.openAppendRecordset(table, rs));
    for (const Row& row : rows) {
        JET_ASSERT_OK(rs->addNew());
        for (const auto& [field, value] : row) {
            // An absent optional stores null, while an empty string is still set as a value.
            if (value)
                JET_ASSERT_OK(rs->setField(field, *value));
            else
                JET_ASSERT_OK(rs->setNull(field));
        }
        JET_ASSERT_OK(rs->update());
    }
    JET_ASSERT_OK(rs->close());
}

std::string nodeModules()
{
    const std::filesystem::path p = std::filesystem::path(PLENVIA_NODE_MODULES) / "mdb-reader";
    // Looks for mdb-reader but returns the folder above it.
    return std::filesystem::exists(p) ? std::string(PLENVIA_NODE_MODULES) : std::string();
}

std::filesystem::path referenceDir()
{
    return PLENVIA_JET3_REFERENCE;
}

std::string referenceFile(const std::string& name)
{
    return (referenceDir() / name).string();
}

} // namespace jet::test
