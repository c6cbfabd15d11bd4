// The groups of lines the conversion log is made of, for the tests to build
// the log they expect from: a table created, an error the run went on after.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace trxtest {

// A created table: its name, each field the dump declares "not null" set to
// required, the closing line and a blank line.
inline std::vector<std::string> createdTable(const std::string& table,
                                             std::initializer_list<const char*> requiredFields = {})
{
    std::vector<std::string> lines{"Creating table " + table};
    for (const char* field : requiredFields)
        lines.push_back("Set Field Name " + std::string(field) +
                        " Required attribute to 'True' - as per 'not null' requirement in TRX File");
    lines.insert(lines.end(), {"Table " + table + " created.", ""});
    return lines;
}

// An error answered Yes (or met unattended): the engine's error, the line
// saying where it arose (the record, or the row and field), the answer and
// a blank line.
inline std::vector<std::string> continuedAfter(int error, const std::string& description,
                                               const std::string& where)
{
    return {"Error  " + std::to_string(error) + "  -- Description: " + description, where,
            "User selected to attempt to continue.", ""};
}

// The groups one after the other.
inline std::vector<std::string> logLines(std::initializer_list<std::vector<std::string>> groups)
{
    std::vector<std::string> lines;
    for (const std::vector<std::string>& group : groups)
        lines.insert(lines.end(), group.begin(), group.end());
    return lines;
}

} // namespace trxtest
