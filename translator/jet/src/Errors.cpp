// The engine's error table (numbers and descriptions as Jet 3.x reports them).
#include "Errors.h"

#include <array>
#include <string>

namespace jet {
namespace {

// The text is a view of a string literal, which lives as long as the program, so errorText can
// hand it out by value without copying it or tying it to a caller's buffer.
struct ErrorEntry {
    long number;
    std::string_view text;
};

// The array takes its size from the list, so a new entry needs no count changed. Order doesn't
// matter, because errorText scans from the front, but of two entries with the same number only the
// first would be found. Each '|' is a place for makeError to put a name, and makeError has two
// names at most, so a text with a third mark would lose it. A literal '|' can't be written in a
// text for the same reason.
constexpr std::array kErrors = {
    ErrorEntry{kErrInvalidArgument, "Invalid argument."},
    ErrorEntry{kErrTableExists, "Table '|' already exists."},
    ErrorEntry{kErrObjectNotFound,
               "The Microsoft Jet database engine could not find the object '|'.  Make sure "
               "the object exists and that you spell its name and the path name correctly."},
    ErrorEntry{kErrObjectExists, "Object '|' already exists."},
    ErrorEntry{kErrUpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit."},
    ErrorEntry{kErrDuplicateKey,
               "The changes you requested to the table were not successful because they "
               "would create duplicate values in the index, primary key, or relationship.  "
               "Change the data in the field or fields that contain duplicate data, remove "
               "the index, or redefine the index to permit duplicate entries and try again."},
    ErrorEntry{kErrIndexNull, "Index or primary key can't contain a Null value."},
    ErrorEntry{kErrFileNotFound, "Could not find file '|'."},
    ErrorEntry{kErrDiskFull, "Not enough space on disk."},
    ErrorEntry{kErrReadOnly, "Cannot update.  Database or object is read-only."},
    ErrorEntry{kErrDiskIoRead, "Disk I/O error during read."},
    ErrorEntry{kErrDiskIo, "Disk or network error."},
    ErrorEntry{kErrInvalidPath, "'|' isn't a valid path.  Make sure that the path name is spelled correctly "
                                "and that you are connected to the server on which the file resides."},
    ErrorEntry{kErrRecordTooLarge, "Record is too large."},
    ErrorEntry{kErrCannotOpen,
               "The Microsoft Jet database engine cannot open the file '|'.  It is already "
               "opened exclusively by another user, or you need permission to view its data."},
    ErrorEntry{kErrInputTableNotFound,
               "The Microsoft Jet database engine cannot find the input table or query '|'.  "
               "Make sure it exists and that its name is spelled correctly."},
    ErrorEntry{kErrInvalidName,
               "'|' isn't a valid name.  Make sure that it doesn't include invalid characters "
               "or punctuation and that it isn't too long."},
    ErrorEntry{kErrInvalidSql,
               "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
               "'UPDATE'."},
    ErrorEntry{kErrTrailingCharacters, "Characters found after end of SQL statement."},
    ErrorEntry{kErrFieldTooSmall,
               "The field is too small to accept the amount of data you attempted to add.  "
               "Try inserting or pasting less data."},
    ErrorEntry{kErrTooManyFields, "Too many fields defined."},
    ErrorEntry{kErrFieldTwice, "Can't define field more than once."},
    ErrorEntry{kErrDatabaseExists, "Database already exists."},
    ErrorEntry{kErrInvalidOperation, "Invalid operation."},
    ErrorEntry{kErrInvalidFieldType, "Invalid field data type."},
    ErrorEntry{kErrNoFieldDefined, "No field defined--cannot append TableDef or Index."},
    ErrorEntry{kErrItemNotFound, "Item not found in this collection."},
    ErrorEntry{kErrPrimaryKeyExists, "Primary key already exists."},
    ErrorEntry{kErrIndexExists, "Index already exists."},
    ErrorEntry{kErrSyntaxCreateTable, "Syntax error in CREATE TABLE statement."},
    ErrorEntry{kErrSyntaxCreateIndex, "Syntax error in CREATE INDEX statement."},
    ErrorEntry{kErrSyntaxFieldDefinition, "Syntax error in field definition."},
    ErrorEntry{kErrRequiredNull, "The field '|' can't contain a Null value because the Required property for "
                                 "this field is set to True.  Enter a value in this field."},
    ErrorEntry{kErrUnrecognizedFormat, "Unrecognized database format '|'."},
    ErrorEntry{kErrNumericOverflow, "Numeric field overflow."},
    ErrorEntry{kErrTableOrConstraintNotFound, "Can't find table or constraint."},
    ErrorEntry{kErrIndexNameExists, "Table '|' already has an index named '|'."},
    ErrorEntry{kErrObjectInvalid, "Object invalid or no longer set."},
    ErrorEntry{kErrConversion, "Data type conversion error."},
};

} // namespace

// A plain scan is enough for a table this short that is read only when something has failed. The
// text comes back with its '|' marks still in it; makeError fills them.
std::string_view errorText(long number)
{
    for (const auto& e : kErrors)
        if (e.number == number) return e.text;
    // A number outside the table still gets a sentence, so callers need not test for an empty
    // result.
    return "Reserved error; there is no message for this error.";
}

// Copies the description character by character and puts the next name in place of each mark. With
// kErrIndexNameExists, "Orders" and "ById" the result is "Table 'Orders' already has an index
// named 'ById'." The names are read only during the call, so temporaries may be passed.
Status makeError(long number, std::string_view name1, std::string_view name2)
{
    // This default Status is the same value success() returns; the number and description set
    // below turn it into an error.
    Status s;
    s.number = number;
    const std::string_view names[2] = {name1, name2};
    int next = 0;
    for (char c : errorText(number)) {
        if (c != '|') {
            s.description += c;
        } else if (next < 2) {
            // The name is appended whole and not scanned again, so a '|' inside a file or table
            // name stays as it is. A name the caller left out is an empty view: kErrFileNotFound
            // without one gives "Could not find file ''." Names given for a text without marks are
            // ignored.
            s.description += names[next++];
        }
    }
    return s;
}

} // namespace jet
