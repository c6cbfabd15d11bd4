// The main window's own texts: its title, the settings store's names, the
// file dialogs, and every message of the file commands, help and the
// translator start. The menu and toolbar texts are in Commands.h.
#pragma once

#include "editors/Texts.h"

namespace app {

// The texts the editors show too, kept in one place (editors/Texts.h).
using editors::kApplicationTitle;
using editors::kTitleError;
using editors::kTitleWarning;

// --- Title ---
inline constexpr const char* kTitleSeparator = " - ";
inline constexpr const char* kNewDocumentMark = "[New]";

// --- Message box titles ---
inline constexpr const char* kTitleUpperWarning = "WARNING";

// --- Start-up ---
inline constexpr const char* kAlreadyRunning = "Plenvia Web Map Administrator is already running.";
inline constexpr const char* kNotInRegistry =
    "Plenvia Web Map not found in the registry.\nSome functions may not be available.";
// Where the installation directory is kept.
inline constexpr const char* kProductKey = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";
inline constexpr const char* kPathNameValue = "PathName";
// Folders below the installation directory.
inline constexpr const char* kMdfFolder = "/MDF";
inline constexpr const char* kHelpFolder = "/doc";
inline constexpr const char* kHelpDocument = "contents.htm";
inline constexpr const char* kTranslatorFolder = "/bin";
inline constexpr const char* kTranslatorProgram = "Trx2Mdb";

// --- The per-user settings (application "plxadmin") ---
inline constexpr const char* kSettingsApplication = "plxadmin";
inline constexpr const char* kFileListSection = "FileList";
inline constexpr const char* kFileKeyPrefix = "File"; // File1 to File4
inline constexpr const char* kFormSection = "Form";
inline constexpr const char* kTopKey = "Top";
inline constexpr const char* kLeftKey = "Left";
inline constexpr const char* kHeightKey = "Height";
inline constexpr const char* kWidthKey = "Width";
// The data connections' settings: the driver of database files and the SQL
// Server login put into connect strings (docs/data-connections.md).
inline constexpr const char* kOdbcSection = "ODBC";
inline constexpr const char* kMdbDriverKey = "MdbDriver";
inline constexpr const char* kSqlServerUserKey = "SqlServerUser";

// --- File commands ---
inline constexpr const char* kMdfFilter = "Map Def. Files (*.mdf)";
inline constexpr const char* kMdfSuffix = "mdf";
inline constexpr const char* kOpenTitle = "Open File";
inline constexpr const char* kSaveAsTitle = "Save As";
inline constexpr const char* kProposedSuffix = ".MDF";
inline constexpr const char* kSaveChanges = "The MDF file has changed.\n\nDo you want to save your changes?";
inline constexpr const char* kCannotWrite = "Cannot write output file.";
inline constexpr const char* kRecentMissing = "MDF File does not exist.";
inline constexpr const char* kUnknownButton = "Unknown Button Option!";

// --- Tools ---
inline constexpr const char* kTranslatorMissing = "Trx2Mdb.Exe does not exist in ";

// --- About ---
inline constexpr const char* kAboutCaptionPrefix = "About ";
inline constexpr const char* kVersionPrefix = "Version ";
inline constexpr const char* kBuildOpening = "  (Build: ";
inline constexpr const char* kBuildClosing = ")";

} // namespace app
