// Helpers shared by the engine's tests: building small databases through
// the public interface, the reference databases, and the names of the test
// support (temporary folders, programs run by argument vector) the tests use.
#pragma once

#include "jet/Database.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jet::test {

using testsupport::splitLines;
using testsupport::TempDir;

// Asserts success of a Status, printing its number and description.
#define JET_ASSERT_OK(expr)                                                                                  \
    do {                                                                                                     \
        const ::jet::Status s_ = (expr);                                                                     \
        ASSERT_TRUE(s_.ok()) << #expr << ": " << s_.number << " " << s_.description;                         \
    } while (0)

// The locale the tests create their databases in: US English, code page 1252.
inline constexpr const char* kLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Creates a database at path in kLocale and executes the statements in it,
// each of which must succeed; db is left open.
void createDatabaseWith(const std::string& path, const std::vector<std::string>& statements,
                        std::unique_ptr<Database>& db);

// One row to append: field name -> text, or absent for null (setNull).
using Row = std::map<std::string, std::optional<std::string>>;

// Appends rows; each must succeed.
void appendRows(Database& db, const std::string& table, const std::vector<Row>& rows);

// The node_modules folder with mdb-reader, or empty when it is missing.
std::string nodeModules();

// The folder of the Access 97 reference databases (the configure step makes
// sure it holds them), and one of them by name.
std::filesystem::path referenceDir();
std::string referenceFile(const std::string& name);

} // namespace jet::test
