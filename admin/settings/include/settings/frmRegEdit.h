// The logic of the system settings dialog frmRegEdit, apart from any
// toolkit: the cache directory (the directory of the web server's virtual
// root for the map cache), the cache cleanup interval and the map server's
// logging level, loaded from the registry when the dialog opens, checked in
// order by OK and written back only where they changed; the "..." button's
// directory chooser; and the installation report shown in the dialog's lower
// half. The Qt view mirrors this model and forwards its events.
#pragma once

#include "common/Registry.h"
#include "common/UserInterface.h"
#include "settings/Drives.h"

#include <optional>
#include <string>
#include <vector>

namespace settings {

// The directory chooser as the settings dialog uses it: shown modally with a
// starting path, it returns the path accepted (or, cancelled, the one given).
class DirectoryChooser {
public:
    virtual ~DirectoryChooser() = default;
    virtual std::string choose(const std::string& startingPath) = 0;
};

// A window's position and size on the screen, in pixels.
struct WindowGeometry {
    int left = 0;
    int top = 0;
    int height = 0;      // outer height, title and frame included
    int innerHeight = 0; // the client area below the title, menus and bars
};
struct ScreenPoint {
    int left = 0;
    int top = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Where the settings dialog opens: just below the main window's title and
// menu area, 5 pixels in from its left edge.
ScreenPoint settingsDialogPosition(const WindowGeometry& mainWindow);
// Where the directory chooser opens: 500 twips below and to the right of
// the settings dialog, at the screen's dots per inch.
ScreenPoint chooserPosition(ScreenPoint settingsDialog, double dotsPerInch);

// The control an action asks to receive the focus.
enum class SettingsFocus { None, CacheDirectory, CacheClean, Logging };

class frmRegEdit {
public:
    // reportFolder: where the installation report is written (normally
    // defaultReportFolder()); empty writes no report.
    frmRegEdit(const common::Registry& registry, common::UserInterface& ui, const DriveInfo& drives,
               std::string reportFolder);

    // Opening: reads the settings into the fields, writes the installation
    // report and loads it for txtDiagnostics, and remembers what was loaded.
    void load();

    // txtWwwCache, txtPlxCacheClean, cmbPlxLogging (-1: no level chosen).
    const std::string& cacheDirectory() const { return cacheDirectory_; }
    void setCacheDirectory(std::string text) { cacheDirectory_ = std::move(text); }
    const std::string& cacheClean() const { return cacheClean_; }
    void setCacheClean(std::string text) { cacheClean_ = std::move(text); }
    int loggingIndex() const { return loggingIndex_; }
    void setLoggingIndex(int index) { loggingIndex_ = index; }
    // The entries of cmbPlxLogging, filled by load().
    const std::vector<std::string>& loggingEntries() const { return loggingEntries_; }

    // The report's text as written to its file, for txtDiagnostics; empty
    // when the report could not be written.
    const std::string& diagnostics() const { return diagnostics_; }
    // The report file, when it was written.
    const std::optional<std::string>& reportPath() const { return reportPath_; }

    // OK: the checks in order, then the writes of what changed. True when
    // the dialog closes; false leaves it open (a message was shown).
    bool ok();
    // "...": the chooser starts at the field's text; an accepted path on a
    // local fixed drive goes into the field.
    void browse(DirectoryChooser& chooser);

    // The focus change the last action asks for (cleared by reading it).
    SettingsFocus takeFocusRequest();

private:
    bool checkCacheDirectory();
    bool checkCleanup();
    bool writeChanges();
    bool write(std::string_view key, std::string_view name, const std::string& text);
    void showError(std::string_view text);
    void writeReport();

    const common::Registry& registry_;
    common::UserInterface& ui_;
    const DriveInfo& drives_;
    std::string reportFolder_;

    std::string cacheDirectory_;
    std::string cacheClean_;
    int loggingIndex_ = -1;
    std::vector<std::string> loggingEntries_;
    std::string diagnostics_;
    std::optional<std::string> reportPath_;

    // What load() read, to write only what changed.
    std::string loadedDirectory_;
    std::string cacheRootTail_; // the virtual root's data from its first comma on
    std::string loadedCacheClean_;
    int loadedLoggingIndex_ = -1;

    SettingsFocus focus_ = SettingsFocus::None;
};

// The message for a drive type that is no place for the cache; empty for the
// accepted ones.
std::string_view driveTypeMessage(DriveType type);

} // namespace settings
