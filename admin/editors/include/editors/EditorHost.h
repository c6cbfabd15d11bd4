// What an editor needs from the document that holds it: the person at the
// screen, the shared name indexes, the other definitions it looks at, and
// the document-wide steps of the life cycle (publishing a name, refreshing
// the main window's commands, the changed flag, a close request). The
// document (admin/document) implements it; the editors never see the
// document itself.
#pragma once

#include "common/UserInterface.h"
#include "editors/Kinds.h"
#include "editors/NameIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace editors {

class DataConnections;
class frmDataSource;
struct Catalogue;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual common::UserInterface& ui() = 0;
    virtual DataConnections& connections() = 0;

    // The live, committed names of a kind: the entries of every choice list
    // that offers that kind.
    virtual const NameIndex& committedNames(Kind kind) const = 0;

    // NameCheck's duplicate rule: another live definition of the kind (not
    // the one in `slot`) whose current name is exactly `name`.
    virtual bool nameTakenByOther(Kind kind, int slot, std::string_view name) const = 0;
    // A live definition's name field took a name, or gave one up (when it
    // changed, and when the definition became live or was freed), so that
    // the duplicate rule need not look through every definition.
    virtual void liveNameAdded(Kind kind, const std::string& name) = 0;
    virtual void liveNameRemoved(Kind kind, const std::string& name) = 0;

    // A definition's name became committed (its first OK, or the DEFAULT
    // display rule at its creation): it appears in every list of its kind.
    virtual void publish(Kind kind, std::string_view name) = 0;

    // RefreshCommands of the main window.
    virtual void refreshCommands() = 0;

    virtual bool changed() const = 0;
    virtual void setChanged(bool changed) = 0;

    // The user asked to close a definition's window (its close box, or Cancel
    // on a definition never accepted): ConfirmRemove, then the delete check.
    virtual void closeRequest(Kind kind, int slot) = 0;

    // Slots of a kind allocated so far (the highest slot number).
    virtual int slotCount(Kind kind) const = 0;
    // The data source editor of a slot, live or freed; null beyond the count.
    virtual const frmDataSource* dataSourceInSlot(int slot) const = 0;
    // The live data source whose name is exactly `name`, or null.
    virtual const frmDataSource* liveDataSourceNamed(std::string_view name) const = 0;
    // The names of the live display rules, accepted or not, in slot order
    // holding `name` exactly (the reader's lookup of a data source's rule).
    virtual bool liveDisplayRuleNamed(std::string_view name) const = 0;

    // A catalogue just read, shared with the editors that read the same one
    // under the same key: the earlier snapshot when it is equal, else this one.
    virtual std::shared_ptr<const Catalogue> shareCatalogue(const std::string& key, Catalogue&& fresh) = 0;
    // While a file is read, the catalogue an earlier feature set loaded under
    // `key`: the feature sets of one data source then share one load. None
    // outside a reading, where a choice reads the catalogue again.
    virtual std::shared_ptr<const Catalogue> catalogueOfReading(const std::string& key) const = 0;

    // Shows the extended properties dialog for the feature set in `slot` with
    // the text to edit; its result, empty when it was cancelled.
    virtual std::string runExtendedProperties(int featureSetSlot, const std::string& text) = 0;

    // A number that grows with every window shown (an editor added or
    // restored), so that the windows can be stacked in the order they came up.
    virtual std::uint64_t nextShowOrder() = 0;

    // Opens a file in the system's text editor (no waiting).
    virtual void openInTextEditor(const std::string& path) = 0;

    // The map properties' part of the document: `open`, and abandoning a new
    // map whose properties were cancelled before their first OK.
    virtual void setOpen(bool open) = 0;
    virtual void abandonNewMap() = 0;
};

} // namespace editors
