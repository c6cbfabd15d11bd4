// The file dialogs over QFileDialog, parented to a window. The model's
// paths are code page 1252 (the editors' fields) or the system's bytes (the
// document's own path): `form` says which.
#pragma once

#include "editors/FileDialogs.h"
#include "qtui/Text.h"

class QWidget;

namespace editors::view {

class QtFileDialogs : public FileDialogs {
public:
    QtFileDialogs(QWidget* parent, qtui::TextForm form) : parent_(parent), form_(form) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> openFile(const FileDialogSetup& setup) override;
    std::optional<std::string> saveFile(const FileDialogSetup& setup) override;

private:
    std::optional<std::string> show(const FileDialogSetup& setup, bool save);

    QWidget* parent_;
    qtui::TextForm form_;
};

} // namespace editors::view
