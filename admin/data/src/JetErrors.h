// Failures in the form the Jet engine reports them, which the editors show
// as "Error 3151" over the description: Jet's own sentence, then the
// driver's diagnostics, one a line, each with its native number as DAO
// lists them ("no such table: roads (#1)"). Passwords of the connect
// string are hidden in every text.
#pragma once

#include "OdbcHandle.h"
#include "editors/DataConnections.h"

#include <string>
#include <string_view>
#include <vector>

namespace data::detail {

inline constexpr long kJetInvalidArgument = 3001;    // "Invalid argument."
inline constexpr long kJetFileNotFound = 3024;       // "Could not find file '...'."
inline constexpr long kJetInvalidPath = 3044;        // "'...' isn't a valid path."
inline constexpr long kJetCanceled = 3059;           // "Operation canceled by user."
inline constexpr long kJetCallFailed = 3146;         // "ODBC--call failed."
inline constexpr long kJetConnectionFailed = 3151;   // "ODBC--connection to '...' failed."
inline constexpr long kJetNoInstallableIsam = 3170;  // "Couldn't find installable ISAM."
inline constexpr long kJetUnrecognizedFormat = 3343; // "Unrecognized database format '...'."
inline constexpr long kJetObjectInvalid = 3420;      // "Object invalid or no longer set."

// Jet's sentence followed by the diagnostics, passwords of `connect` hidden.
editors::DatabaseError JetError(long number, const std::string& sentence,
                                const std::vector<Diagnostic>& diagnostics, std::string_view connect = {});

// "ODBC--connection to 'name' failed.": the data source name of the connect
// string, else the string itself with its password masked.
editors::DatabaseError ConnectionFailed(std::string_view connect, const std::vector<Diagnostic>& diagnostics,
                                        const std::string& reason = {});

editors::DatabaseError CallFailed(const std::vector<Diagnostic>& diagnostics, std::string_view connect = {});

} // namespace data::detail
