// The view of each editor, made when its window is first shown: the child
// windows of the main window are created lazily, so that a minimised editor
// costs no widgets.
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/FileDialogs.h"
#include "editors/frmLayout.h"
#include "editors/view/EditorView.h"

#include <memory>

namespace editors::view {

// The view of a definition's editor (its kind's form).
std::unique_ptr<EditorView> MakeEditorView(DefinitionEditor& editor, FileDialogs& dialogs);

// The map properties window's view.
std::unique_ptr<EditorView> MakeLayoutView(editors::frmLayout& layout, FileDialogs& dialogs);

} // namespace editors::view
