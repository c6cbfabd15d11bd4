// The main window's state and its file commands.

#include "app/frmMain.h"

#include "app/Texts.h"
#include "app/Version.h"
#include "common/Paths.h"
#include "document/MdfReader.h"
#include "document/MdfWriter.h"
#include "document/SaveChecks.h"

namespace app {

using common::MessageIcon;
using editors::Kind;

// Carries out the main window's commands on one document. A toolbar key is turned into a command,
// and run() passes a command to the method that does the work. New, Open, a recent entry and Exit
// first go through saveChangesAnswered(), so that changes are given up only when the user says so.
// Files are read through readFile() and written through writeTo(), which both bring the recent
// list, the title and the changed flag into line with the file. The installation directory has to
// be set before the file dialogs, the translator and the help page are looked for under it.
frmMain::frmMain(document::MdfDocument& document, SettingsStore& settings, FileDialogs& dialogs,
                 Programs& programs, std::string programDirectory)
    : document_(document), settings_(settings), dialogs_(dialogs), programs_(programs), recent_(settings),
      programDirectory_(std::move(programDirectory)), title_(kApplicationTitle)
{}

// --- Start-up ---

bool SingleInstanceAllowed(common::SingleInstance& instance, common::UserInterface& ui)
{
    // Filled by Acquire() for the message below; the first two outcomes do not use it.
    std::string error;
    switch (instance.Acquire(&error)) {
    case common::InstanceLock::Acquired:
        return true;
    case common::InstanceLock::AlreadyRunning:
        ui.showMessage(kAlreadyRunning, kTitleError, MessageIcon::Exclamation);
        return false;
    // A lock that cannot be made counts as a refusal, as a running copy does: the start is allowed
    // only when the lock was really acquired.
    case common::InstanceLock::Failed:
        break;
    }
    ui.showMessage("Cannot make sure that no other copy of plxadmin runs: " + error + ".", kTitleError,
                   MessageIcon::Exclamation);
    return false;
}

void frmMain::findInstallationDirectory(const common::Registry& registry)
{
    std::string path = registry.ReadString(common::RegistryRoot::LocalMachine, kProductKey, kPathNameValue);
    // Without an entry the program's own directory stands in, so the later look-ups still have a
    // folder to start from; the user is warned, but the start goes on.
    if (path.empty()) {
        installationDirectory_ = programDirectory_;
        ui().showMessage(kNotInRegistry, kTitleUpperWarning, MessageIcon::Exclamation);
        return;
    }
    // The value may be written as the server writes paths ("c:\plenweb\").
    if (path.back() == '\\' || path.back() == '/') path.pop_back();
    // The separator at the end has to go first, because the folder constants are appended directly
    // to this path.
    installationDirectory_ = common::NativePath(path);
}

void frmMain::start()
{
    // Closes the document itself and not through closeDocument() of this class, which would add
    // the mark of a new document to the title; at start-up the title is the application's name
    // alone.
    document_.closeDocument();
    document_.setChanged(false);
    document_.refreshCommands();
    recent_.refresh();
}

Placement frmMain::startupPlacement(const ScreenSize& screen) const
{
    // Reads back what closing() stored and corrects it for the present screen, which may be
    // smaller than the one the window was last closed on.
    return PullOntoScreen(ReadPlacement(settings_), screen);
}

// --- State ---

bool frmMain::enabled(Command command) const
{
    // These states are kept by the document and not worked out here, which is why the methods that
    // open or close a document call refreshCommands() at their end.
    const document::CommandStates& c = document_.commands();
    switch (command) {
    case Command::Save:
        return c.save;
    case Command::SaveAs:
        return c.saveAs;
    case Command::Properties:
        return c.properties;
    case Command::AddDisplayRule:
        return c.addDisplayRule;
    case Command::AddAutoscaleRule:
        return c.addAutoscaleRule;
    case Command::AddDataSource:
        return c.addDataSource;
    case Command::AddFeatureSet:
        return c.addFeatureSet;
    case Command::AddFeatureView:
        return c.addFeatureView;
    case Command::AddThreshold:
        return c.addThreshold;
    case Command::AddDisplaySet:
        return c.addDisplaySet;
    default:
        return true; // New, Open, Exit, Tools, Window and Help are never disabled
    }
}

void frmMain::setTitlePath(const std::string& path)
{
    title_ = std::string(kApplicationTitle) + kTitleSeparator + path;
}

void frmMain::closeDocument()
{
    document_.closeDocument();
    title_ = std::string(kApplicationTitle) + kTitleSeparator + kNewDocumentMark;
}

// --- Commands ---

void frmMain::run(Command command)
{
    // The commands that add a definition are recognised first and share one path through add();
    // the switch below sees the remaining ones, and those without a case do nothing.
    if (std::optional<Kind> kind = KindAdded(command)) {
        add(*kind);
        return;
    }
    switch (command) {
    case Command::New:
        newDocument();
        break;
    case Command::Open:
        open();
        break;
    case Command::Properties:
        properties();
        break;
    case Command::Save:
        save();
        break;
    case Command::SaveAs:
        saveAs();
        break;
    case Command::ConvertTrxToMdb:
        convertTrxToMdb();
        break;
    case Command::HelpContents:
        helpContents();
        break;
    default:
        break;
    }
}

void frmMain::pressToolbarButton(const std::string& key)
{
    // A key that belongs to no command is reported to the user and nothing is run.
    const std::optional<Command> command = CommandOfKey(key);
    if (!command) {
        ui().showMessage(kUnknownButton, kTitleError, MessageIcon::Exclamation);
        return;
    }
    run(*command);
}

bool frmMain::saveChangesAnswered()
{
    // True means that the caller may go on and replace or leave the document. An unchanged
    // document needs no question.
    if (!document_.changed()) return true;
    switch (ui().askYesNoCancel(kSaveChanges, kTitleWarning, MessageIcon::Question)) {
    case common::Answer::Yes:
        // Go on only when the file was really written: a save that failed or
        // was cancelled keeps the document, as Cancel does.
        return save();
    case common::Answer::No:
        // The changed flag stays set here; clearing it is left to what the caller does next.
        return true;
    default:
        return false;
    }
}

void frmMain::newDocument()
{
    if (!saveChangesAnswered()) return;
    // The DEFAULT rule, a data source and the map properties; the commands
    // stay disabled until the first OK (startNew refreshes them while the
    // document is not yet open).
    document_.startNew();
    title_ = std::string(kApplicationTitle) + kTitleSeparator + kNewDocumentMark;
}

editors::FileDialogSetup frmMain::mdfDialog(const char* title) const
{
    editors::FileDialogSetup setup;
    setup.title = title;
    setup.filter = kMdfFilter;
    setup.defaultSuffix = kMdfSuffix;
    const std::string folder = installationDirectory_ + kMdfFolder;
    // When the folder does not exist the setup keeps its own default, so the dialog is not sent to
    // a missing place.
    if (common::PathExists(folder)) setup.initialDirectory = folder;
    return setup;
}

void frmMain::readFile(const std::string& path)
{
    document_.setPath(path);
    document::ReadMdf(document_, path);
    recent_.add(path);
    setTitlePath(path);
    // Has to come after the reading, so that filling the document from its own file does not count
    // as a change by the user. The commands are refreshed last, when the definitions they depend
    // on are there.
    document_.setChanged(false);
    document_.refreshCommands();
}

bool frmMain::open()
{
    if (!saveChangesAnswered()) return false;
    // The document is closed before the dialog is shown.
    closeDocument();
    const std::optional<std::string> chosen = dialogs_.openFile(mdfDialog(kOpenTitle));
    if (!chosen) {
        // The old document is already gone at this point, so cancelling leaves the window without
        // one; the refresh disables Save and the other commands that need a document.
        document_.refreshCommands();
        return false;
    }
    // Shows the wait pointer until the method returns, which covers the whole reading.
    common::WaitPointer wait(ui());
    if (chosen->empty()) return false;
    readFile(*chosen);
    return true;
}

void frmMain::openRecent(int position)
{
    // Positions count from 0, so the last valid one is kRecentEntries - 1.
    if (position < 0 || position >= kRecentEntries) return;
    if (!saveChangesAnswered()) return;
    closeDocument();
    const std::string path = recent_.stored(position);
    // The file may have been moved or deleted since it was listed, so it is checked now. The
    // document is closed by then, and a missing file leaves the window without one.
    if (!path.empty() && common::FileExists(path)) {
        common::WaitPointer wait(ui());
        readFile(path);
        return;
    }
    ui().showMessage(kRecentMissing, kTitleError, MessageIcon::Exclamation);
    // Brings the list up to date, so that the entry whose file is missing drops out of it.
    recent_.refresh();
    document_.refreshCommands();
}

void frmMain::properties()
{
    document_.layout().restore();
}

bool frmMain::writeTo(const std::string& path)
{
    // The order matters: the checks may still refuse, and the backup must be taken while the
    // previous file is there. A failure at one of the three steps returns before the title, the
    // recent list and the changed flag are touched, so the document still counts as unsaved.
    if (!document::CheckBeforeSave(document_)) return false;
    if (!document::MakeBackup(path, ui())) return false;
    if (!document::WriteMdf(document_, path)) {
        ui().showMessage(kCannotWrite, kTitleError, MessageIcon::Exclamation);
        return false;
    }
    recent_.add(path);
    setTitlePath(path);
    document_.setChanged(false);
    return true;
}

bool frmMain::save()
{
    // A document that has a path is written there without a dialog.
    if (!document_.path().empty()) {
        common::WaitPointer wait(ui());
        return writeTo(document_.path());
    }
    // A new document: the map's name as the file name, blanks as "_". It
    // is only the dialog's proposal; cancelled, the document keeps no path.
    std::string proposal = document_.layout().name() + kProposedSuffix;
    // The map "City Roads" is proposed as "City_Roads.MDF".
    for (char& c : proposal)
        if (c == ' ') c = '_';
    return saveAs(proposal);
}

bool frmMain::saveAs()
{
    return saveAs(document_.path());
}

bool frmMain::saveAs(const std::string& presetName)
{
    editors::FileDialogSetup setup = mdfDialog(kSaveAsTitle);
    setup.fileName = presetName;
    // The dialog for saving must accept a name that does not exist yet.
    setup.fileMustExist = false;
    const std::optional<std::string> chosen = dialogs_.saveFile(setup);
    if (!chosen || chosen->empty()) return false;
    // The path is taken over before the writing. When writeTo() then refuses, the document keeps
    // the chosen path, and the next Save goes there without a dialog.
    document_.setPath(*chosen);
    common::WaitPointer wait(ui());
    return writeTo(*chosen);
}

bool frmMain::exit()
{
    // Closes nothing itself; it tells the caller whether the program may end.
    return saveChangesAnswered();
}

void frmMain::add(Kind kind)
{
    document_.add(kind);
}

void frmMain::convertTrxToMdb()
{
    const std::string bin = installationDirectory_ + kTranslatorFolder;
    // The translator in the installation is preferred. With no installation directory the path
    // would begin at the translator's folder alone, so that case goes straight to the program's
    // own directory.
    if (!installationDirectory_.empty() && common::FileExists(bin + "/" + kTranslatorProgram)) {
        if (!programs_.start({bin + "/" + kTranslatorProgram})) {
            ui().beep();
            ui().showMessage(kTranslatorMissing + bin + "/", kTitleError, MessageIcon::Exclamation);
        }
        // A translator that is there but does not start is reported and not replaced by the one
        // beside the program.
        return;
    }
    // Here the existence is not checked first; a missing program shows itself by start() returning
    // false.
    if (!programs_.start({programDirectory_ + "/" + kTranslatorProgram})) {
        ui().beep();
        ui().showMessage(kTranslatorMissing + programDirectory_, kTitleError, MessageIcon::Exclamation);
    }
}

std::string OpenResultMessage(int result)
{
    // Of these codes helpContents() passes 2, 3 and 31. A number without a text of its own is
    // shown as it is, so 7 gives "Unknown error 7".
    switch (result) {
    case 0:
        return "The operating system is out of memory or resources.";
    case 2:
        return "The specified file was not found.";
    case 3:
        return "The specified path was not found.";
    case 5:
        return "The operating system denied access to the specified file.";
    case 8:
        return "There was not enough memory to complete the operation.";
    case 11:
        return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
        return "A sharing violation occurred.";
    case 27:
        return "The filename association is incomplete or invalid.";
    case 28:
        return "The DDE transaction could not be completed because the request timed out.";
    case 29:
        return "The DDE transaction failed.";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were being "
               "processed.";
    case 31:
        return "There is no application associated with the given filename extension.";
    case 32:
        return "The specified dynamic-link library was not found.";
    default:
        return "Unknown error " + std::to_string(result);
    }
}

void frmMain::helpContents()
{
    // The desktop's opener shows the page; what the system would answer as
    // a result code is known beforehand for the folder and the file, and
    // when the opener itself cannot be started.
    constexpr int kFileNotFound = 2, kPathNotFound = 3, kNoAssociation = 31;
    const std::string folder = installationDirectory_ + kHelpFolder;
    const std::string page = folder + "/" + kHelpDocument;
    int result = 0;
    // The folder is checked before the page, because a missing folder also makes the page missing
    // and the user should be told the wider cause.
    if (!common::PathExists(folder))
        result = kPathNotFound;
    else if (!common::FileExists(page))
        result = kFileNotFound;
    else if (!programs_.start({"xdg-open", page}))
        result = kNoAssociation;
    else
        return;
    ui().showMessage(OpenResultMessage(result), kTitleError, MessageIcon::Exclamation);
}

void frmMain::backgroundMouseMoved(long x, long y)
{
    // Kept for backgroundDoubleClicked(), which gets no position of its own and uses the last one
    // reported here.
    mouseX_ = x;
    mouseY_ = y;
}

void frmMain::backgroundDoubleClicked()
{
    constexpr long kCorner = 500;
    // Both coordinates must be below 500, so 499 still counts and 500 does not. The file check
    // keeps a new document, which has no file yet, from being handed to the editor.
    if (mouseX_ < kCorner && mouseY_ < kCorner && common::FileExists(document_.path()))
        document_.openInTextEditor(document_.path());
}

bool frmMain::closing(CloseReason reason, const Placement& placement)
{
    // Stored before the question is asked, so the placement is kept even when the user then
    // cancels the closing.
    StorePlacement(settings_, placement);
    switch (reason) {
    case CloseReason::Program:
    case CloseReason::System:
        // Closing by the program or the system goes on without a question, even when the document
        // has changed.
        return true;
    case CloseReason::User:
        break;
    }
    return !document_.changed() || exit();
}

AboutTexts About()
{
    AboutTexts texts;
    texts.caption = std::string(kAboutCaptionPrefix) + kApplicationTitle;
    texts.title = kApplicationTitle;
    // Major and minor number are joined by a dot; the revision stands between the two build texts.
    texts.version = kVersionPrefix + std::to_string(detail::kVersionMajor) + "." +
                    std::to_string(detail::kVersionMinor) + kBuildOpening +
                    std::to_string(detail::kVersionRevision) + kBuildClosing;
    texts.copyright = detail::kLegalCopyright;
    texts.trademarks = detail::kLegalTrademarks;
    return texts;
}

} // namespace app
