// The logic of the translator's window.
#include "trx/MainForm.h"

#include "trx/Converter.h"
#include "trx/EditorCommand.h"
#include "trx/Version.h"

#include <sys/stat.h>
#include <unistd.h>

namespace trx {

namespace {
// Keeps the state behind the window: three paths, whether a conversion may start, and a pending
// focus request. A changed path is stored, empty output names are derived from the dump's name,
// and then the enabling is worked out again, in that order. Applying asks before overwriting, runs
// the Converter and reports through the user interface.
bool fileExists(const std::string& path)
{
    struct stat st {};
    // Whatever stat finds counts, a folder included; readableFileExists is the stricter test.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}
} // namespace

// Takes only a regular file, or a link to one, that the user may read.
bool readableFileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

// Cuts the whole path at its first dot: "/tmp/ab.dmp" gives "/tmp/ab". An empty result, as for
// "a.dmp" with its dot at index 1, means that no name can be derived.
std::string derivedBaseName(const std::string& dumpPath)
{
    std::size_t dot = dumpPath.find('.');
    // The dot must be the third character or later.
    if (dot == std::string::npos || dot < 2) return {};
    return dumpPath.substr(0, dot);
}

MainForm::MainForm(UserInterface& ui) : ui_(ui), editor_([](const std::string& path) { startEditor(path); })
{
    refreshEnabling();
}

std::string MainForm::titleText()
{
    return "TRX to MDB Translator - v" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
}

FileDialogSetup MainForm::dialogSetup(PathField field)
{
    switch (field) {
    case PathField::TrxFile:
        return {"Select an existing TRX File", "TRX Files (*.dmp *.trx);;All Files (*)", "dmp", true, false};
    case PathField::MdbFile:
        return {"Select an existing mdb File or specify a new file", "MDB Files (*.mdb);;All Files (*)",
                "mdb", false, true};
    case PathField::LogFile:
        return {"Select an existing log File or specify a new file", "Log Files (*.log);;All Files (*)",
                "log", false, true};
    }
    return {};
}

const std::string& MainForm::field(PathField field) const
{
    switch (field) {
    case PathField::TrxFile:
        return trxFile_;
    case PathField::MdbFile:
        return mdbFile_;
    case PathField::LogFile:
        // Shares the return below, so that the function has a string to refer to on every path.
        break;
    }
    return logFile_;
}

void MainForm::setMdbFile(const std::string& text)
{
    mdbFile_ = text;
    refreshEnabling();
}

void MainForm::setLogFile(const std::string& text)
{
    logFile_ = text;
    refreshEnabling();
}

// Checks again, as the dump may have appeared or gone since the last look.
void MainForm::trxFileClicked()
{
    refreshEnabling();
}

void MainForm::trxFileLeft()
{
    deriveNames();
    refreshEnabling();
}

// A false return changes nothing in the form.
bool MainForm::fileChosen(PathField field, const std::string& path)
{
    FileDialogSetup setup = dialogSetup(field);
    // Only an existing file can be refused here; a path that does not exist yet passes as a new
    // file.
    if (setup.refuseReadOnly && fileExists(path) && ::access(path.c_str(), W_OK) != 0) return false;
    switch (field) {
    case PathField::TrxFile:
        trxFile_ = path;
        // The derived names must be in place before the enabling is worked out, and the focus step
        // reads that result.
        deriveNames();
        refreshEnabling();
        focusOkWhenEnabled();
        break;
    case PathField::MdbFile:
        setMdbFile(path);
        focusOkWhenEnabled();
        break;
    case PathField::LogFile:
        setLogFile(path);
        focusOkWhenEnabled();
        break;
    }
    return true;
}

void MainForm::fieldDoubleClicked(PathField field)
{
    if (field == PathField::MdbFile) return;
    const std::string& path = this->field(field);
    // An empty editor_ is allowed and simply opens nothing.
    if (readableFileExists(path) && editor_) editor_(path);
}

bool MainForm::apply()
{
    // Reset first, so that a "no" to either question does not leave the success of an earlier run
    // standing.
    lastSuccess_ = false;
    if (fileExists(mdbFile_)) {
        if (!ui_.askYesNo("Output MDB file already exists.  Overwrite?", "WARNING", MessageIcon::Warning,
                          false))
            return false;
        if (fileExists(logFile_) && !ui_.askYesNo("Output LOG file already exists.  Overwrite?", "WARNING",
                                                  MessageIcon::Warning, false))
            return false;
    }

    Converter converter(&ui_);
    ConversionResult result = converter.convert({trxFile_, mdbFile_, logFile_, true});
    lastSuccess_ = result.success;

    ui_.setStatus("");
    ui_.showMessage("TRX to MDB conversion complete.", "Conversion Complete", MessageIcon::Information);
    focus_ = FocusRequest::Cancel;
    return lastSuccess_;
}

bool MainForm::ok()
{
    return apply();
}

// Hands the request out once; the next call gives None until something asks for focus again.
FocusRequest MainForm::takeFocusRequest()
{
    FocusRequest request = focus_;
    focus_ = FocusRequest::None;
    return request;
}

// Looks at the disk only when called, so every change of a path must be followed by a call.
void MainForm::refreshEnabling()
{
    convertEnabled_ =
        !trxFile_.empty() && !mdbFile_.empty() && !logFile_.empty() && readableFileExists(trxFile_);
}

void MainForm::deriveNames()
{
    std::string base = derivedBaseName(trxFile_);
    if (base.empty()) return;
    // Only empty fields are filled, so a name already chosen survives a change of the dump.
    if (mdbFile_.empty()) mdbFile_ = base + ".MDB";
    if (logFile_.empty()) logFile_ = base + ".LOG";
}

// Relies on convertEnabled_ being current: call refreshEnabling first.
void MainForm::focusOkWhenEnabled()
{
    if (convertEnabled_) focus_ = FocusRequest::Ok;
}

} // namespace trx
