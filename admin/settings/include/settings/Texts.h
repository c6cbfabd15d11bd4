// The texts of the system settings dialog and the directory chooser: the
// registry keys and value names they use, captions, labels, the logging
// levels and every message, each in one place for the models and the views.
#pragma once

#include <array>
#include <string_view>

namespace settings {

// --- Registry (all under HKEY_LOCAL_MACHINE) ---
inline constexpr std::string_view kProductKey = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";
inline constexpr std::string_view kVirtualRootsKey =
    "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
inline constexpr std::string_view kCacheRootValue = "/PLENWEB/cache,";
inline constexpr std::string_view kCacheCleanValue = "CacheClean";
inline constexpr std::string_view kLoggingValue = "Logging";
inline constexpr std::string_view kPathNameValue = "PathName";

// --- frmRegEdit ---
inline constexpr std::string_view kSettingsCaption = "Plenvia Web Map - System Settings";
inline constexpr std::string_view kCacheFrame = "Cache Settings  ";
inline constexpr std::string_view kDirectoryLabel = "Directory:";
inline constexpr std::string_view kBrowseCaption = "...";
inline constexpr std::string_view kCleanupLabel = "Cleanup (min.):";
inline constexpr std::string_view kLoggingFrame = "Logging  ";
inline constexpr std::string_view kDiagnosticsFrame = "About Your Installation  ";
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kCancelCaption = "Cancel";

// The entries of cmbPlxLogging; the index is the stored digit.
inline constexpr std::array<std::string_view, 6> kLoggingEntries = {
    "0 - no logging",
    "1 - errors only",
    "2 - errors, warnings",
    "3 - errors, warnings, trace",
    "4 - errors, warnings, trace, process (brief)",
    "5 - errors, warnings, trace, process (verbose)",
};

// The program's title, the title of its information boxes.
inline constexpr std::string_view kProgramTitle = "Plenvia Web Map Administrator";
inline constexpr std::string_view kErrorTitle = "ERROR";
inline constexpr std::string_view kWarningTitle = "WARNING";

inline constexpr std::string_view kNoCacheDirectory = "Cache directory does not exist.";
inline constexpr std::string_view kRemovableDrive = "Cache directory can't be placed on a removable disk.";
inline constexpr std::string_view kRemoteDrive = "Cache directory can't be placed on a remote drive.";
inline constexpr std::string_view kCdRomDrive = "Cache directory can't be placed on a CDROM drive.";
inline constexpr std::string_view kRamDrive = "Cache directory can't be placed on a RAM drive.";
inline constexpr std::string_view kUnknownDrive = "Cache directory can't be placed on unknown device.";
inline constexpr std::string_view kNoWritePrivilege = "No write privilege on cache directory.";
inline constexpr std::string_view kCleanupMissing = "Cache cleanup interval is not optional.";
inline constexpr std::string_view kCleanupInvalid = "Invalid cache clean interval.  Please enter a value.";
inline constexpr std::string_view kCleanupZero = "The cleanup interval must be greater than zero.";
inline constexpr std::string_view kCleanupNotWhole = "The cleanup interval must be a whole number.";
inline constexpr std::string_view kLoggingMissing = "The PLX logging option cannot be null.";
inline constexpr std::string_view kRestartServices =
    "Please stop and re-start WWW services for this change to take effect.";
// A registry write that failed; the system's reason follows on a line of its own.
inline constexpr std::string_view kRegistryWriteFailed =
    "The system settings could not be written to the registry.";

// The first line of the write test's file; the date and time follow.
inline constexpr std::string_view kWriteTestLine = "PLXAdmin Test -- ";

// --- The directory chooser ---
inline constexpr std::string_view kChooserCaption = "Select Directory";
inline constexpr std::string_view kDeviceLabel = "Select device:";
inline constexpr std::string_view kDirectoryListLabel = "Select  CACHE directory:";
inline constexpr std::string_view kCreateDirectoryQuestion =
    "Directory does not exist.  Shall I create it for you?";
inline constexpr std::string_view kCreateDirectoryFailed = "Could not create directory.";

// The report's file name in the report folder.
inline constexpr std::string_view kReportFileName = "PLXDiag.txt";

} // namespace settings
