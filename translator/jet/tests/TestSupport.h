// Helpers shared by the engine's tests: temporary folders, running the
// outside readers (mdbtools, node) with an argument vector, and building
// small databases through the public interface.
#pragma once

#include "jet/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jet::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program (found on PATH) without a shell and collects its output.
RunResult run(const std::vector<std::string>& argv);

// Asserts success of a Status, printing its number and description.
#define JET_ASSERT_OK(expr)                                                                                  \
    do {                                                                                                     \
        const ::jet::Status s_ = (expr);                                                                     \
        ASSERT_TRUE(s_.ok()) << #expr << ": " << s_.number << " " << s_.description;                         \
    } while (0)

// One row to append: field name -> text, or absent for null (setNull).
using Row = std::map<std::string, std::optional<std::string>>;

// Appends rows; each must succeed.
void appendRows(Database& db, const std::string& table, const std::vector<Row>& rows);

std::vector<std::string> splitLines(const std::string& text);

// The node_modules folder with mdb-reader, or empty when it is missing.
std::string nodeModules();

// The folder of the Access 97 reference databases (the configure step makes
// sure it holds them), and one of them by name.
std::filesystem::path referenceDir();
std::string referenceFile(const std::string& name);

} // namespace jet::test
