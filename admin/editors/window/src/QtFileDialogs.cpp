// File dialogs over QFileDialog.

#include "editors/view/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace editors::view {

// Runs a modal QFileDialog for an open or a save request and gives back the picked path, or
// nullopt when nothing was accepted. Both entry points hand their setup to show, which builds a
// fresh dialog for each call. Model texts are converted with form_ on the way into the dialog, and
// the path is converted back the same way.
std::optional<std::string> QtFileDialogs::openFile(const FileDialogSetup& setup)
{
    return show(setup, false);
}

std::optional<std::string> QtFileDialogs::saveFile(const FileDialogSetup& setup)
{
    return show(setup, true);
}

std::optional<std::string> QtFileDialogs::show(const FileDialogSetup& setup, bool save)
{
    QFileDialog dialog(parent_, qtui::FromModel(setup.title, form_));
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving takes AnyFile since its target may not exist yet. Opening insists on an existing file
    // only when fileMustExist is set.
    dialog.setFileMode(save || !setup.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!setup.filter.empty()) dialog.setNameFilter(qtui::FromModel(setup.filter, form_));
    if (!setup.defaultSuffix.empty()) dialog.setDefaultSuffix(qtui::FromModel(setup.defaultSuffix, form_));
    if (!setup.initialDirectory.empty()) dialog.setDirectory(qtui::FromModel(setup.initialDirectory, form_));
    // A preset name with a folder opens the dialog in that folder.
    if (!setup.fileName.empty()) dialog.selectFile(qtui::FromModel(setup.fileName, form_));
    // The normal pointer, also when the command runs behind the wait pointer.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Qt keeps override cursors on a stack, so this push needs exactly one matching restore, which
    // brings the wait pointer back.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (busy) QApplication::restoreOverrideCursor();
    if (!accepted) return std::nullopt;
    return qtui::ToModel(QDir::toNativeSeparators(dialog.selectedFiles().front()), form_);
}

} // namespace editors::view
