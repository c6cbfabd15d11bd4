// The part every definition editor shares: its slot in the document, the
// name field, the caption, the window state, OK and Cancel, and the steps of
// the definition life cycle that are the same for all seven kinds:
//
//   Add    -> initialise(): fields reset, caption "New ...", window normal,
//             focus in the name field; the accepted values are these.
//   OK     -> ok(): NameCheck, the kind's checks, publishing the name at the
//             first OK, accepted := current, RefreshCommands (for the kinds
//             others depend on), changed, caption = name, name locked,
//             window minimised.
//   Cancel -> cancel(): a definition never accepted asks to be removed (the
//             close request); otherwise current := accepted and OK again,
//             leaving the document's changed flag as it was.
//   Close  -> closeBox(): the document's close request (ConfirmRemove,
//             CheckDelete, the slot freed).
//
// A kind adds its fields, its reset, its OK rule (re-evaluated after every
// change, it enables OK) and its checks. Everything a window shows is state
// of the model; a view mirrors it and forwards the user's actions.
#pragma once

#include "editors/EditorHost.h"
#include "editors/Kinds.h"

#include <cstdint>
#include <string>

namespace editors {

enum class WindowState { Hidden, Normal, Minimized };

class DefinitionEditor {
public:
    virtual ~DefinitionEditor() = default;
    DefinitionEditor(const DefinitionEditor&) = delete;
    DefinitionEditor& operator=(const DefinitionEditor&) = delete;

    Kind kind() const { return kind_; }
    int slot() const { return slot_; }
    // The slot tag: the slot number while the definition is live, 0 once it
    // was deleted (the slot is free).
    int tag() const { return tag_; }
    bool live() const { return tag_ != 0; }

    // txtName.
    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    bool nameEnabled() const { return nameEnabled_; }

    // Committed: the name is locked and offered in other editors' lists.
    bool committed() const { return committed_; }
    // The name at the last OK; empty before the first OK.
    const std::string& acceptedName() const { return acceptedName_; }
    bool everAccepted() const { return !acceptedName_.empty(); }

    const std::string& caption() const { return caption_; }
    WindowState windowState() const { return windowState_; }
    // When the window was last shown (Add or restore), in the host's order.
    std::uint64_t showOrder() const { return showOrder_; }
    bool okEnabled() const { return okEnabled_; }
    bool cancelEnabled() const { return cancelEnabled_; }

    // The control (by its name, "txtName", "txtMax"...) the window should
    // give the focus to after the last action; empty for none. Reading it
    // clears it.
    std::string takeFocusRequest();
    const std::string& focusRequest() const { return focus_; }

    // --- The life cycle ---

    // Add: the slot becomes live (tag = slot number) and the editor is reset.
    void initialise();
    // cmdOK. True when the values were accepted.
    bool ok();
    // cmdCancel.
    void cancel();
    // The window's close box: the document's close request.
    void closeBox();

    // The window was resized into its normal state (by the user, the Window
    // menu, a delete check showing related data): the caption rule.
    void restore();
    void minimize();
    // Deletion, or the document closing it.
    void hide() { windowState_ = WindowState::Hidden; }
    // Freed by a deletion: tag 0, hidden.
    void free();

    // The kind's OK rule over the current values.
    virtual bool okRuleHolds() const = 0;
    // Re-evaluates the OK rule and the enabled flags (as every change of a
    // field does); whether OK is now enabled.
    bool refreshOk()
    {
        refreshEnabling();
        return okEnabled_;
    }

protected:
    DefinitionEditor(EditorHost& host, Kind kind, int slot) : host_(host), kind_(kind), slot_(slot) {}

    // The kind's reset of its fields and lists (the name is cleared before).
    virtual void resetFields() = 0;
    // Checks that come before NameCheck (the data source's PDX refusal).
    virtual bool checkBeforeName() { return true; }
    // The kind's own checks at OK, after NameCheck; a failing check has shown
    // its message and set the focus.
    virtual bool checkValues() { return true; }
    // accepted := current, and back.
    virtual void rememberState() = 0;
    virtual void restoreRemembered() = 0;
    // Whether OK and deletion refresh the main window's commands (kinds that
    // other Add commands depend on).
    virtual bool refreshesCommands() const { return false; }
    // NameCheck's character rules apply (all kinds but autoscale rules).
    virtual bool nameCharacterRules() const { return true; }
    // After OK accepted (the display rule enables Cancel).
    virtual void afterAccept() {}
    // Re-evaluates the OK rule and the kind's enabled flags.
    virtual void refreshEnabling() { okEnabled_ = okRuleHolds(); }

    // NameCheck of this editor: the character rules, then duplicates.
    bool nameCheck();
    void requestFocus(const char* control) { focus_ = control; }
    void lockName() { nameEnabled_ = false; }
    // Every change of the name field goes through here.
    void assignName(const std::string& name);
    void markCommitted();

    EditorHost& host_;
    bool okEnabled_ = false;
    bool cancelEnabled_ = true;

private:
    Kind kind_;
    int slot_;
    int tag_ = 0;
    std::string name_;
    std::string acceptedName_;
    bool nameEnabled_ = true;
    bool committed_ = false;
    std::string caption_;
    WindowState windowState_ = WindowState::Hidden;
    std::uint64_t showOrder_ = 0;
    std::string focus_;
};

// NameCheck's character rules on their own (the map name uses them too):
// the message that refuses the name, or null when the name passes. The
// first character must be a letter A to Z, every character a letter, a
// digit, a blank or "_", and the last not a blank (letters compared after
// conversion to upper case).
const char* NameCharacterProblem(const std::string& name);

} // namespace editors
