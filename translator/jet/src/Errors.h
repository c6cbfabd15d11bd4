// The engine's error numbers and descriptions, in one table.
//
// The numbers and texts are those the Jet 3.x engine reports, so that a log
// written by the translator reads as it did on Windows. A description may
// hold a '|' where the engine names an object (a field, a table, a file).
#pragma once

#include "jet/Database.h"

#include <string_view>

namespace jet {

enum ErrorNumber : long {
    kErrInvalidArgument = 3001,
    kErrTableExists = 3010,
    kErrObjectNotFound = 3011,
    kErrObjectExists = 3012,
    kErrUpdateWithoutAddNew = 3020,
    kErrDuplicateKey = 3022,
    kErrIndexNull = 3058,
    kErrFileNotFound = 3024,
    kErrDiskFull = 3026,
    kErrReadOnly = 3027,
    kErrDiskIoRead = 3040,
    kErrDiskIo = 3043,
    kErrInvalidPath = 3044,
    kErrRecordTooLarge = 3047,
    kErrCannotOpen = 3051,
    kErrInputTableNotFound = 3078,
    kErrInvalidName = 3125,
    kErrInvalidSql = 3129,
    kErrTrailingCharacters = 3142,
    kErrFieldTooSmall = 3163,
    kErrTooManyFields = 3190,
    kErrFieldTwice = 3191,
    kErrDatabaseExists = 3204,
    kErrInvalidOperation = 3219,
    kErrInvalidFieldType = 3259,
    kErrNoFieldDefined = 3264,
    kErrItemNotFound = 3265,
    kErrPrimaryKeyExists = 3283,
    kErrIndexExists = 3284,
    kErrSyntaxCreateTable = 3290,
    kErrSyntaxCreateIndex = 3291,
    kErrSyntaxFieldDefinition = 3292,
    kErrRequiredNull = 3314,
    kErrUnrecognizedFormat = 3343,
    kErrNumericOverflow = 3349,
    kErrTableOrConstraintNotFound = 3371,
    kErrIndexNameExists = 3375,
    kErrObjectInvalid = 3420,
    kErrConversion = 3421,
};

// The description the engine gives for a number, '|' not yet filled in.
std::string_view errorText(long number);

// A failed Status with the engine's description; each '|' in it is replaced
// by the next of the names given, in order.
Status makeError(long number, std::string_view name1 = {}, std::string_view name2 = {});

inline Status success()
{
    return Status{};
}

} // namespace jet
