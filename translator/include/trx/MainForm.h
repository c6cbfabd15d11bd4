// The logic of the translator's window frmMain, apart from any toolkit: the
// three path fields, the enabling rule of OK and Apply, the names derived
// from the dump file, the file dialogs' settings, the overwrite questions and
// the conversion itself. The Qt view mirrors this model and forwards events.
#pragma once

#include "trx/Converter.h"
#include "trx/UserInterface.h"

#include <functional>
#include <string>

namespace trx {

// Texts of the window and its controls.
inline constexpr const char* kWindowCaption = "Plenvia Web Map Administrator";
inline constexpr const char* kTrxFileLabel = "Input TRX dump file:";
inline constexpr const char* kMdbFileLabel = "Output MDB database:";
inline constexpr const char* kLogFileLabel = "Process log file:";
inline constexpr const char* kBrowseCaption = "...";
inline constexpr const char* kOkCaption = "OK";
inline constexpr const char* kApplyCaption = "Apply";
inline constexpr const char* kCancelCaption = "Cancel";

enum class PathField { TrxFile, MdbFile, LogFile };

// How the open-file dialog of one "..." button is set up. The filter is in
// Qt's form ("Name (*.a *.b);;..."); "All Files" is "*" because on Linux a
// file name need not hold a dot.
struct FileDialogSetup {
    std::string title;
    std::string filter;
    std::string defaultSuffix;
    bool fileMustExist = false; // else only its folder must exist
    bool refuseReadOnly = false;
};

// The control the window should give the focus to after an action.
enum class FocusRequest { None, Ok, Cancel };

class MainForm {
public:
    using EditorLauncher = std::function<void(const std::string& path)>;

    explicit MainForm(UserInterface& ui);

    // "TRX to MDB Translator - v1.0", from the program's version.
    static std::string titleText();
    static FileDialogSetup dialogSetup(PathField field);

    const std::string& trxFile() const { return trxFile_; }
    const std::string& mdbFile() const { return mdbFile_; }
    const std::string& logFile() const { return logFile_; }
    const std::string& field(PathField field) const;

    bool okEnabled() const { return convertEnabled_; }
    bool applyEnabled() const { return convertEnabled_; }
    bool lastConversionSucceeded() const { return lastSuccess_; }

    // Typing in the dump field changes only the text; the rule is refreshed
    // when the field is clicked or left.
    void setTrxFile(const std::string& text) { trxFile_ = text; }
    void setMdbFile(const std::string& text);
    void setLogFile(const std::string& text);
    void trxFileClicked();
    void trxFileLeft();

    // A file chosen in the field's dialog. Returns false when the choice is
    // refused (a read-only database or log file); the field keeps its text.
    bool fileChosen(PathField field, const std::string& path);

    // Double-click on the dump or the log field: the file opens in the text
    // editor when it exists.
    void fieldDoubleClicked(PathField field);
    void setEditorLauncher(EditorLauncher launcher) { editor_ = std::move(launcher); }

    // Apply: asks about existing files, converts, reports completion. True
    // when a conversion ran and succeeded.
    bool apply();
    // OK: Apply, and true when the program should now exit.
    bool ok();

    // The focus change the last action asks for (cleared by reading it).
    FocusRequest takeFocusRequest();

private:
    void refreshEnabling();
    void deriveNames();
    void focusOkWhenEnabled();

    UserInterface& ui_;
    EditorLauncher editor_;
    std::string trxFile_, mdbFile_, logFile_;
    bool convertEnabled_ = false;
    bool lastSuccess_ = false;
    FocusRequest focus_ = FocusRequest::None;
};

// The name derived from a dump path: the text before its first ".", when that
// dot is at the third character or later; empty otherwise.
std::string derivedBaseName(const std::string& dumpPath);

// True when path names an existing regular file that can be opened for reading.
bool readableFileExists(const std::string& path);

} // namespace trx
