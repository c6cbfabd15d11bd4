// The text rules of a TRX dump: which statement a line starts, how a CREATE
// TABLE line becomes the engine's SQL, the layout line of a table's data, the
// cutting of fixed-width fields and the conversion of a field's text by the
// field's type. Pure functions, no I/O.
#pragma once

#include <jet/Database.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trx {

enum class StatementKind { None, CreateTable, InsertInto, CreateIndex, Grant };

// The statement a dump line starts: its keyword must begin at the first
// character, in any case. Every other line is None (skipped).
StatementKind classifyLine(std::string_view line);

// The line without blanks, tabs and line-end characters at both ends.
std::string_view trim(std::string_view text);

// Case-insensitive search; npos when absent.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from = 0);

// The table name of a CREATE TABLE or INSERT INTO line: the text between the
// keyword and the first "(", trimmed (to the line's end when there is none).
std::string tableNameOf(std::string_view trimmedLine, StatementKind kind);

// The CREATE TABLE line as the engine takes it: every " not null" removed and
// every "decimal(...)" replaced by "double".
std::string rewriteCreateTable(std::string_view trimmedLine);

// The column definitions of a CREATE TABLE line: the text after the first
// "(" without the last character, split at ", " (a ", " inside parentheses,
// as in "decimal(10, 2)", does not split).
std::vector<std::string> columnDefinitions(std::string_view trimmedLine);

// One field's place in the data lines (positions count from 1, both ends
// included).
struct FieldLayout {
    std::string name;
    int first = 0;
    int last = 0;
};

enum class LayoutParse {
    Ok,
    TooShort, // fewer entries than the table has fields
    Overflow, // a position that does not fit a 32-bit integer
};

// Reads fieldCount (name, first, last) triples from the layout line (taken up
// to its first comma).
LayoutParse parseLayoutLine(std::string_view line, std::size_t fieldCount, std::vector<FieldLayout>& out);

// A position read as a 32-bit integer from its leading digits (0 when
// none); none when it does not fit. Positions are never cut to a smaller
// range: a memo column reaches far past 32767.
std::optional<int> leadingInteger32(std::string_view text);

// The field's text in a data line: characters first..last, trimmed.
std::string_view cutField(std::string_view line, const FieldLayout& field);

// The leading numeric part of a text ("12.5kg" -> "12.5", "-3e2" -> "-3e2"),
// or "0" when the text does not start with a number. The result is a part of
// text or the literal "0".
std::string_view leadingNumber(std::string_view text);

// What to store for a field's (trimmed) text, by the field's type: false
// means null; else value holds the text to hand to the engine, which may
// point into text or into scratch.
bool convertValue(jet::FieldType type, std::string_view text, std::string& scratch, std::string_view& value);

// Dumps are written in code page 1252; the engine takes UTF-8. Converts text
// into out and returns true, or returns false (out untouched) when text is
// plain ASCII and can be handed on as it is.
bool cp1252ToUtf8(std::string_view text, std::string& out);

} // namespace trx
