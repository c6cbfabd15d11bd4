// The administrator's open map definition: its path, the changed and open
// flags, the map properties and seven tables of numbered slots, one table
// per kind, in the storage order DataSource, FeatureSet, FeatureView,
// DisplaySet, Threshold, DisplayRule, AutoscaleRule.
//
// A slot holds one definition together with its editor (the form model of
// admin/editors, whose current values are the definition's values) and the
// slot tag: the slot number while the definition is live, 0 once it was
// deleted. Add takes the first free slot, else a new one at the end; slot
// order is the order in which the writer emits a kind's sections, and free
// slots are skipped everywhere.
//
// The document carries the document-wide steps of the definition life
// cycle: Add, the close request with ConfirmRemove, CheckDelete and its
// "Show related data?" down the chain of references, publishing committed
// names into the shared name index of their kind, RefreshCommands, New's
// set-up and CloseDocument. It is the EditorHost of its editors.
#pragma once

#include "common/UserInterface.h"
#include "editors/DataConnections.h"
#include "editors/DefinitionEditor.h"
#include "editors/EditorHost.h"
#include "editors/FeatureCatalogue.h"
#include "editors/Kinds.h"
#include "editors/NameIndex.h"
#include "editors/frmAutoScale.h"
#include "editors/frmCAD.h"
#include "editors/frmDataSource.h"
#include "editors/frmDisplay.h"
#include "editors/frmDisplayRule.h"
#include "editors/frmFeatView.h"
#include "editors/frmFeature.h"
#include "editors/frmLayout.h"
#include "editors/frmThreshold.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace document {

using editors::Kind;

// The main window's commands that RefreshCommands enables and disables (New
// and Open are never disabled).
struct CommandStates {
    bool save = false, saveAs = false, properties = false;
    bool addDataSource = false, addDisplayRule = false, addAutoscaleRule = false;
    bool addFeatureSet = false, addFeatureView = false, addThreshold = false, addDisplaySet = false;
    bool operator==(const CommandStates&) const = default;
};

class MdfDocument : public editors::EditorHost {
public:
    MdfDocument(common::UserInterface& ui, editors::DataConnections& connections);
    ~MdfDocument() override;
    MdfDocument(const MdfDocument&) = delete;
    MdfDocument& operator=(const MdfDocument&) = delete;

    // --- Document state ---
    const std::string& path() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    bool changed() const override { return changed_; }
    void setChanged(bool changed) override { changed_ = changed; }
    bool isOpen() const { return open_; }
    void setOpen(bool open) override { open_ = open; }

    editors::frmLayout& layout() { return layout_; }
    const editors::frmLayout& layout() const { return layout_; }

    // --- The tables ---
    int slotCount(Kind kind) const override;
    // The editor of a slot (1 to slotCount), live or free.
    editors::DefinitionEditor& editor(Kind kind, int slot);
    const editors::DefinitionEditor& editor(Kind kind, int slot) const;
    editors::frmDataSource& dataSource(int slot)
    {
        return typed<editors::frmDataSource>(Kind::DataSource, slot);
    }
    editors::frmFeature& featureSet(int slot) { return typed<editors::frmFeature>(Kind::FeatureSet, slot); }
    editors::frmFeatView& featureView(int slot)
    {
        return typed<editors::frmFeatView>(Kind::FeatureView, slot);
    }
    editors::frmDisplay& displaySet(int slot) { return typed<editors::frmDisplay>(Kind::DisplaySet, slot); }
    editors::frmThreshold& threshold(int slot) { return typed<editors::frmThreshold>(Kind::Threshold, slot); }
    editors::frmDisplayRule& displayRule(int slot)
    {
        return typed<editors::frmDisplayRule>(Kind::DisplayRule, slot);
    }
    editors::frmAutoScale& autoscaleRule(int slot)
    {
        return typed<editors::frmAutoScale>(Kind::AutoscaleRule, slot);
    }
    const editors::frmDataSource& dataSource(int slot) const
    {
        return typed<editors::frmDataSource>(Kind::DataSource, slot);
    }
    const editors::frmFeature& featureSet(int slot) const
    {
        return typed<editors::frmFeature>(Kind::FeatureSet, slot);
    }
    const editors::frmFeatView& featureView(int slot) const
    {
        return typed<editors::frmFeatView>(Kind::FeatureView, slot);
    }
    const editors::frmDisplay& displaySet(int slot) const
    {
        return typed<editors::frmDisplay>(Kind::DisplaySet, slot);
    }
    const editors::frmThreshold& threshold(int slot) const
    {
        return typed<editors::frmThreshold>(Kind::Threshold, slot);
    }
    const editors::frmDisplayRule& displayRule(int slot) const
    {
        return typed<editors::frmDisplayRule>(Kind::DisplayRule, slot);
    }
    const editors::frmAutoScale& autoscaleRule(int slot) const
    {
        return typed<editors::frmAutoScale>(Kind::AutoscaleRule, slot);
    }

    // --- The life cycle ---
    // Add: the first free slot, else a new one; the editor reset and shown.
    editors::DefinitionEditor& add(Kind kind);
    // CheckDelete: blocked (false) while live definitions refer to this one,
    // after asking whether to show them; free (true) otherwise, the name then
    // removed from every list of its kind.
    bool checkDelete(Kind kind, int slot);
    // CloseDocument: no path, every editor closed, every table emptied, the
    // map properties closed, `open` cleared. `changed` is the caller's.
    void closeDocument();
    // New, after its save-changes question: the DEFAULT display rule, a data
    // source and the map properties, ready to be filled in.
    void startNew();

    // --- The main window's commands ---
    const CommandStates& commands() const { return commands_; }
    // Called after every RefreshCommands, for the main window to mirror.
    void setCommandsObserver(std::function<void()> observer) { commandsObserver_ = std::move(observer); }

    // Called with a kind just before its editors are destroyed (the document
    // closing, a new map abandoned), for the windows that show them.
    void setDiscardObserver(std::function<void(Kind)> observer) { discardObserver_ = std::move(observer); }

    // --- Windows the editors open ---
    editors::frmCAD& extendedProperties() { return cad_; }
    // Shows the extended properties dialog modally (the view's exec, or a
    // test's script); without one the dialog answers Cancel.
    void setExtendedPropertiesRunner(std::function<void(editors::frmCAD&)> runner)
    {
        cadRunner_ = std::move(runner);
    }
    // The system text editor; by default the program the setting
    // PLXADMIN_EDITOR names, else xdg-open.
    void setTextEditorLauncher(std::function<void(const std::string&)> launcher)
    {
        editorLauncher_ = std::move(launcher);
    }

    // --- EditorHost ---
    common::UserInterface& ui() override { return ui_; }
    editors::DataConnections& connections() override { return connections_; }
    const editors::NameIndex& committedNames(Kind kind) const override
    {
        return indexes_[editors::IndexOf(kind)];
    }
    bool nameTakenByOther(Kind kind, int slot, std::string_view name) const override;
    void liveNameAdded(Kind kind, const std::string& name) override;
    void liveNameRemoved(Kind kind, const std::string& name) override;
    void publish(Kind kind, std::string_view name) override;
    void refreshCommands() override;
    void closeRequest(Kind kind, int slot) override;
    const editors::frmDataSource* dataSourceInSlot(int slot) const override;
    const editors::frmDataSource* liveDataSourceNamed(std::string_view name) const override;
    bool liveDisplayRuleNamed(std::string_view name) const override;
    std::shared_ptr<const editors::Catalogue> shareCatalogue(const std::string& key,
                                                             editors::Catalogue&& fresh) override;
    std::shared_ptr<const editors::Catalogue> catalogueOfReading(const std::string& key) const override;
    // ReadMdf marks the length of a reading.
    void setReading(bool reading) { reading_ = reading; }
    std::string runExtendedProperties(int featureSetSlot, const std::string& text) override;
    std::uint64_t nextShowOrder() override { return ++showOrder_; }
    void openInTextEditor(const std::string& path) override;
    void abandonNewMap() override;

private:
    using Table = std::vector<std::unique_ptr<editors::DefinitionEditor>>;

    template <typename Editor>
    Editor& typed(Kind kind, int slot)
    {
        return static_cast<Editor&>(editor(kind, slot));
    }
    template <typename Editor>
    const Editor& typed(Kind kind, int slot) const
    {
        return static_cast<const Editor&>(editor(kind, slot));
    }

    std::unique_ptr<editors::DefinitionEditor> makeEditor(Kind kind, int slot);
    // The live definitions whose references name `name` (of `kind`), in slot
    // order: for a display rule the feature views, then the data sources.
    std::vector<editors::DefinitionEditor*> referrers(Kind kind, const std::string& name);
    bool referencesBelongToAnother(Kind kind, int slot, const std::string& name) const;
    void showRelated(Kind kind, editors::DefinitionEditor& definition);
    void emptyTable(Kind kind);

    common::UserInterface& ui_;
    editors::DataConnections& connections_;
    std::string path_;
    bool changed_ = false;
    bool open_ = false;
    editors::frmLayout layout_;
    std::array<Table, editors::kKindCount> tables_;
    std::array<editors::NameIndex, editors::kKindCount> indexes_;
    // Per kind: how many live definitions hold each current name, and the
    // free slots (Add takes the lowest).
    std::array<std::unordered_map<std::string, int>, editors::kKindCount> liveNames_;
    std::array<std::set<int>, editors::kKindCount> freeSlots_;
    std::map<std::string, std::shared_ptr<const editors::Catalogue>> catalogues_;
    bool reading_ = false;
    CommandStates commands_;
    std::function<void()> commandsObserver_;
    std::function<void(Kind)> discardObserver_;
    std::uint64_t showOrder_ = 0;
    editors::frmCAD cad_;
    std::function<void(editors::frmCAD&)> cadRunner_;
    std::function<void(const std::string&)> editorLauncher_;
};

} // namespace document
