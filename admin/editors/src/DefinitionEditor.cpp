// The life cycle steps every definition editor shares.

#include "editors/DefinitionEditor.h"

#include "editors/Texts.h"

namespace editors {

// Takes an editor from initialise() through repeated OK, Cancel, minimise and restore to free().
// While the editor is live, the host is told of each name it gives up and takes on. ok() calls the
// hooks of the concrete editor in a fixed order, checks first and then the remembering of the
// accepted state, and cancel() returns to that state by way of ok(). The character check reports
// the first problem it finds and returns null for a good name.
const char* NameCharacterProblem(const std::string& name)
{
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (name.empty() || upper(name.front()) < 'A' || upper(name.front()) > 'Z') return kNameFirstLetter;
    for (char c : name) {
        const char u = upper(c);
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '_';
        if (!allowed) return kNameCharacters;
    }
    if (name.back() == ' ') return kNameEndsWithSpace;
    return nullptr;
}

void DefinitionEditor::assignName(const std::string& name)
{
    // The host must hear of the old name before name_ is overwritten, since the old text is needed
    // to remove it.
    if (live()) {
        host_.liveNameRemoved(kind_, name_);
        host_.liveNameAdded(kind_, name);
    }
    name_ = name;
}

void DefinitionEditor::setName(const std::string& name)
{
    assignName(name);
    refreshEnabling();
}

std::string DefinitionEditor::takeFocusRequest()
{
    std::string focus;
    // The swap empties the stored request, so each request is handed out once.
    focus.swap(focus_);
    return focus;
}

void DefinitionEditor::initialise()
{
    name_.clear();
    tag_ = slot_;
    // The empty name is reported as well, so the first assignName() has an entry to remove.
    host_.liveNameAdded(kind_, name_);
    acceptedName_.clear();
    nameEnabled_ = true;
    committed_ = false;
    cancelEnabled_ = true;
    caption_ = TextsOf(kind_).newCaption;
    windowState_ = WindowState::Normal;
    showOrder_ = host_.nextShowOrder();
    resetFields();
    rememberState();
    refreshEnabling();
    requestFocus("txtName");
}

bool DefinitionEditor::nameCheck()
{
    common::UserInterface& ui = host_.ui();
    if (nameCharacterRules()) {
        if (const char* problem = NameCharacterProblem(name_)) {
            ui.beep();
            ui.showMessage(problem, kTitleError, common::MessageIcon::Exclamation);
            return false;
        }
    }
    if (host_.nameTakenByOther(kind_, slot_, name_)) {
        ui.beep();
        ui.showMessage(std::string(kDuplicateNameOpening) + TextsOf(kind_).duplicateWord +
                           kDuplicateNameClosing,
                       kTitleError, common::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void DefinitionEditor::markCommitted()
{
    committed_ = true;
    nameEnabled_ = false;
    host_.publish(kind_, name_);
}

bool DefinitionEditor::ok()
{
    // The checks stop at the first failure, and the name is published and the state remembered
    // only when all three have passed. Fields may have been rewritten by then, as the autoscale
    // editor does with its numbers.
    if (!checkBeforeName()) return false;
    if (!nameCheck()) {
        if (nameCharacterRules()) requestFocus("txtName");
        return false;
    }
    if (!checkValues()) return false;
    // The first OK publishes the name; publishing is by text, so the other
    // editors' accepted choices need no update.
    if (!everAccepted()) markCommitted();
    committed_ = true;
    acceptedName_ = name_;
    // Must follow checkValues(), so that Cancel goes back to the values as they were accepted and
    // not as they were typed.
    rememberState();
    if (refreshesCommands()) host_.refreshCommands();
    host_.setChanged(true);
    caption_ = name_;
    nameEnabled_ = false;
    windowState_ = WindowState::Minimized;
    afterAccept();
    refreshEnabling();
    return true;
}

void DefinitionEditor::cancel()
{
    // New's DEFAULT rule has no Cancel until its first OK.
    if (!cancelEnabled_) return;
    if (!everAccepted()) {
        host_.closeRequest(kind_, slot_);
        return;
    }
    // ok() below sets the changed flag. The earlier value is put back afterwards, so a Cancel does
    // not count as a change.
    const bool wasChanged = host_.changed();
    assignName(acceptedName_);
    restoreRemembered();
    refreshEnabling();
    // OK runs again on the restored values, checks and all, which brings back the bare caption and
    // the minimised window.
    ok();
    host_.setChanged(wasChanged);
}

void DefinitionEditor::closeBox()
{
    host_.closeRequest(kind_, slot_);
}

void DefinitionEditor::restore()
{
    windowState_ = WindowState::Normal;
    showOrder_ = host_.nextShowOrder();
    // A caption that opens with "New " is kept. Any other gets the prefix of its kind, such as
    // "Feature Set Roads", which minimize() cuts back to "Roads".
    if (caption_.rfind("New ", 0) != 0) caption_ = std::string(TextsOf(kind_).restoredPrefix) + name_;
}

void DefinitionEditor::minimize()
{
    windowState_ = WindowState::Minimized;
    // A minimised accepted window shows the bare name.
    if (caption_.rfind("New ", 0) != 0) caption_ = name_;
}

void DefinitionEditor::free()
{
    if (live()) host_.liveNameRemoved(kind_, name_);
    tag_ = 0;
    windowState_ = WindowState::Hidden;
}

} // namespace editors
