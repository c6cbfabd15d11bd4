// The system settings dialog's logic: loading, OK's checks and writes, "...".
#include "settings/frmRegEdit.h"

#include "CacheWriteTest.h"
#include "PathText.h"

#include "settings/InstallationReport.h"
#include "settings/Texts.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace settings {

namespace {

using common::MessageIcon;
using common::RegistryRoot;

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

} // namespace

// The difference of the two heights is what the main window's frame takes vertically, so the
// dialog starts below it: top 100, height 600 and innerHeight 570 give top 130.
ScreenPoint settingsDialogPosition(const WindowGeometry& mainWindow)
{
    return {mainWindow.left + 5, mainWindow.top + (mainWindow.height - mainWindow.innerHeight)};
}

ScreenPoint chooserPosition(ScreenPoint settingsDialog, double dotsPerInch)
{
    // The offset is 500/1440 of an inch, so it grows with the resolution: 33 dots at 96 dots per
    // inch (33.33 rounded), 50 at 144.
    const int offset = static_cast<int>(std::lround(500.0 * dotsPerInch / 1440.0));
    return {settingsDialog.left + offset, settingsDialog.top + offset};
}

// An empty result means the drive is accepted. NoRootDirectory passes too, so a caller that needs
// an existing folder has to check that separately, as checkCacheDirectory does before it asks for
// the type.
std::string_view driveTypeMessage(DriveType type)
{
    switch (type) {
    case DriveType::NoRootDirectory:
    case DriveType::Fixed:
        return {};
    case DriveType::Removable:
        return kRemovableDrive;
    case DriveType::Remote:
        return kRemoteDrive;
    case DriveType::CdRom:
        return kCdRomDrive;
    case DriveType::RamDisk:
        return kRamDrive;
    case DriveType::Unknown:
        break;
    }
    return kUnknownDrive;
}

frmRegEdit::frmRegEdit(const common::Registry& registry, common::UserInterface& ui, const DriveInfo& drives,
                       std::string reportFolder)
    : registry_(registry), ui_(ui), drives_(drives), reportFolder_(std::move(reportFolder))
{}

void frmRegEdit::load()
{
    loggingEntries_.assign(kLoggingEntries.begin(), kLoggingEntries.end());

    // The virtual root's data is the directory, then from the first comma
    // on the rest of the web server's entry, which is kept as it is.
    const std::string root = registry_.ReadString(kMachine, kVirtualRootsKey, kCacheRootValue);
    const std::size_t comma = root.find(',');
    // "/var/cache/plenweb,,1" splits into "/var/cache/plenweb" and ",,1". Without a comma, substr
    // up to npos takes the whole text and the tail stays empty.
    cacheDirectory_ = root.substr(0, comma);
    cacheRootTail_ = comma == std::string::npos ? std::string() : root.substr(comma);

    cacheClean_ = registry_.ReadString(kMachine, kProductKey, kCacheCleanValue);
    loggingIndex_ = loggingIndexFor(registry_.ReadString(kMachine, kProductKey, kLoggingValue));

    // This has to follow the reading of the logging index, because the report names the entry
    // selected by it.
    writeReport();

    // These copies are the baseline that writeChanges compares with to find what the person
    // changed.
    loadedDirectory_ = cacheDirectory_;
    loadedCacheClean_ = cacheClean_;
    loadedLoggingIndex_ = loggingIndex_;
}

void frmRegEdit::writeReport()
{
    // Both are cleared first, so a second load that fails to write does not go on showing the
    // earlier report.
    diagnostics_.clear();
    reportPath_.reset();
    if (reportFolder_.empty()) return;
    // A report that cannot be written is not shown; the dialog opens all the same.
    const std::vector<std::string> lines = installationReport(registry_, loggingEntry(loggingIndex_));
    // The qualified name selects the free function; plain writeReport would find this method.
    reportPath_ = settings::writeReport(reportFolder_, lines);
    if (!reportPath_) return;
    // The box shows the file as written.
    std::ifstream file(*reportPath_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    diagnostics_ = text.str();
}

bool frmRegEdit::ok()
{
    // The checks stop at the first failure, so one message is shown and one field gets the focus.
    // Nothing is written to the registry until every check has passed.
    if (!checkCacheDirectory()) return false;
    if (!checkCleanup()) return false;
    if (loggingIndex_ < 0) {
        showError(kLoggingMissing);
        focus_ = SettingsFocus::Logging;
        return false;
    }
    return writeChanges();
}

bool frmRegEdit::checkCacheDirectory()
{
    // The cleaned text replaces the typed one, so the later comparison and the registry write both
    // use it: " \srv\cache " becomes "/srv/cache".
    cacheDirectory_ = detail::systemPath(detail::trimmed(cacheDirectory_));
    if (!detail::directoryExists(cacheDirectory_)) {
        showError(kNoCacheDirectory);
        focus_ = SettingsFocus::CacheDirectory;
        return false;
    }
    if (const std::string_view message = driveTypeMessage(drives_.driveType(cacheDirectory_));
        !message.empty()) {
        showError(message);
        // A refused drive type brings back the loaded directory; the other two failures leave the
        // entered one in place for correction.
        cacheDirectory_ = loadedDirectory_;
        focus_ = SettingsFocus::CacheDirectory;
        return false;
    }
    // The write test comes last, so it runs in a folder that exists and lies on an accepted drive.
    if (!detail::cacheWriteTest(cacheDirectory_)) {
        showError(kNoWritePrivilege);
        focus_ = SettingsFocus::CacheDirectory;
        return false;
    }
    return true;
}

bool frmRegEdit::checkCleanup()
{
    cacheClean_ = detail::trimmed(cacheClean_);
    std::string_view message;
    // The order of the cases matters. "-5" and ".5" fail on their first character, whatever their
    // value; "0" is reported as zero, and "1.5" as not whole because floor gives 1. The text after
    // the leading number plays no part.
    const double value = detail::leadingNumber(cacheClean_);
    if (cacheClean_.empty())
        message = kCleanupMissing;
    else if (cacheClean_.front() < '0' || cacheClean_.front() > '9')
        message = kCleanupInvalid;
    else if (value == 0)
        message = kCleanupZero;
    else if (value != std::floor(value))
        message = kCleanupNotWhole;
    if (message.empty()) return true;
    showError(message);
    focus_ = SettingsFocus::CacheClean;
    return false;
}

bool frmRegEdit::writeChanges()
{
    if (cacheDirectory_ != loadedDirectory_) {
        // The tail kept by load goes back on: "/srv/cache" with ",,1" is written as
        // "/srv/cache,,1". The restart message follows at once, so it appears even if a later
        // write fails.
        if (!write(kVirtualRootsKey, kCacheRootValue, cacheDirectory_ + cacheRootTail_)) {
            focus_ = SettingsFocus::CacheDirectory;
            return false;
        }
        loadedDirectory_ = cacheDirectory_;
        ui_.showMessage(kRestartServices, kProgramTitle, MessageIcon::Information);
    }
    // The comparison is by text, so "030" in place of "30" counts as a change and is written.
    if (cacheClean_ != loadedCacheClean_) {
        if (!write(kProductKey, kCacheCleanValue, cacheClean_)) {
            focus_ = SettingsFocus::CacheClean;
            return false;
        }
        loadedCacheClean_ = cacheClean_;
    }
    if (loggingIndex_ != loadedLoggingIndex_) {
        if (!write(kProductKey, kLoggingValue, std::to_string(loggingIndex_))) {
            focus_ = SettingsFocus::Logging;
            return false;
        }
        loadedLoggingIndex_ = loggingIndex_;
    }
    return true;
}

// One registry write; a failure is shown with the system's reason, and what
// was written before it stays remembered so that the next OK writes only the
// rest.
bool frmRegEdit::write(std::string_view key, std::string_view name, const std::string& text)
{
    std::string error;
    if (registry_.WriteString(kMachine, key, name, text, &error)) return true;
    showError(std::string(kRegistryWriteFailed) + "\n" + error);
    return false;
}

void frmRegEdit::browse(DirectoryChooser& chooser)
{
    const std::string path = chooser.choose(cacheDirectory_);
    // A refused drive leaves cacheDirectory_ as it was. Whether the chosen folder exists and can
    // be written to is left to the checks in ok().
    if (const std::string_view message = driveTypeMessage(drives_.driveType(path)); !message.empty()) {
        showError(message);
        return;
    }
    cacheDirectory_ = path;
}

SettingsFocus frmRegEdit::takeFocusRequest()
{
    // Reading the request also clears it, so one failed check moves the focus once.
    const SettingsFocus focus = focus_;
    focus_ = SettingsFocus::None;
    return focus;
}

void frmRegEdit::showError(std::string_view text)
{
    ui_.showMessage(text, kErrorTitle, MessageIcon::Warning);
}

} // namespace settings
