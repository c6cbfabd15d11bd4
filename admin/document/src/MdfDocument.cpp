// The document's tables and its part of the definition life cycle.

#include "document/MdfDocument.h"

#include "common/ProgramStarter.h"
#include "editors/Texts.h"

#include <stdexcept>

namespace document {

using namespace editors;

namespace {

// The setting that names the administrator's text editor.
constexpr const char* kEditorVariable = "PLXADMIN_EDITOR";

} // namespace

MdfDocument::MdfDocument(common::UserInterface& ui, DataConnections& connections)
    : ui_(ui), connections_(connections), layout_(*this), cad_(ui, connections),
      editorLauncher_([](const std::string& path) { common::StartEditor(path, kEditorVariable); })
{}

MdfDocument::~MdfDocument() = default;

// Freed slots are counted too: closeRequest frees a definition but leaves its editor in the table.
// A loop from 1 to slotCount must therefore test live() itself.
int MdfDocument::slotCount(Kind kind) const
{
    return static_cast<int>(tables_[IndexOf(kind)].size());
}

// Slots are numbered from 1, so slot 3 is the table's element 2. Slot 0, or one past the end,
// throws; a freed slot does not, and hands out its editor as it stands.
DefinitionEditor& MdfDocument::editor(Kind kind, int slot)
{
    Table& table = tables_[IndexOf(kind)];
    if (slot < 1 || slot > static_cast<int>(table.size())) throw std::out_of_range("no such slot");
    return *table[static_cast<std::size_t>(slot - 1)];
}

const DefinitionEditor& MdfDocument::editor(Kind kind, int slot) const
{
    const Table& table = tables_[IndexOf(kind)];
    if (slot < 1 || slot > static_cast<int>(table.size())) throw std::out_of_range("no such slot");
    return *table[static_cast<std::size_t>(slot - 1)];
}

// The casts from DefinitionEditor to a concrete form, here and in the reader, rely on this
// mapping: the table of a kind holds just the class made for it here. A new kind needs its case,
// or it would become an frmAutoScale.
std::unique_ptr<DefinitionEditor> MdfDocument::makeEditor(Kind kind, int slot)
{
    switch (kind) {
    case Kind::DataSource:
        return std::make_unique<frmDataSource>(*this, slot);
    case Kind::FeatureSet:
        return std::make_unique<frmFeature>(*this, slot);
    case Kind::FeatureView:
        return std::make_unique<frmFeatView>(*this, slot);
    case Kind::DisplaySet:
        return std::make_unique<frmDisplay>(*this, slot);
    case Kind::Threshold:
        return std::make_unique<frmThreshold>(*this, slot);
    case Kind::DisplayRule:
        return std::make_unique<frmDisplayRule>(*this, slot);
    case Kind::AutoscaleRule:
        break;
    }
    return std::make_unique<frmAutoScale>(*this, slot);
}

// Takes the lowest freed slot first, as the set is ordered: with slots 2 and 5 free, 2 is used and
// 5 stays free. With none free the table grows by one. The table holds pointers, so growing it
// does not move the editors, and a reference returned here lasts until emptyTable clears the kind.
DefinitionEditor& MdfDocument::add(Kind kind)
{
    Table& table = tables_[IndexOf(kind)];
    std::set<int>& free = freeSlots_[IndexOf(kind)];
    DefinitionEditor* chosen = nullptr;
    if (!free.empty()) {
        chosen = table[static_cast<std::size_t>(*free.begin() - 1)].get();
        free.erase(free.begin());
    }
    if (chosen == nullptr) {
        table.push_back(makeEditor(kind, static_cast<int>(table.size()) + 1));
        chosen = table.back().get();
    }
    // A reused editor is the same object that was freed, so it needs this as much as a new one. It
    // runs once the editor is in the table, so a lookup by its slot already succeeds.
    chosen->initialise();
    return *chosen;
}

// Works on counts of live names rather than a scan. With two live definitions called "Roads", one
// of them asking gets 2 - 1 = 1, so the name is taken; if it is the sole holder it gets 0. The
// asking definition is subtracted just when it is live and already bears this name, since
// otherwise it is not in the count.
bool MdfDocument::nameTakenByOther(Kind kind, int slot, std::string_view name) const
{
    const auto& names = liveNames_[IndexOf(kind)];
    const auto found = names.find(std::string(name));
    if (found == names.end()) return false;
    const DefinitionEditor& self = editor(kind, slot);
    const int own = self.live() && self.name() == name ? 1 : 0;
    return found->second - own > 0;
}

void MdfDocument::liveNameAdded(Kind kind, const std::string& name)
{
    ++liveNames_[IndexOf(kind)][name];
}

// An entry goes when its count reaches zero; a name that was never counted is ignored. Every
// change of a live name must pair this with liveNameAdded, or nameTakenByOther gives wrong
// answers.
void MdfDocument::liveNameRemoved(Kind kind, const std::string& name)
{
    auto& names = liveNames_[IndexOf(kind)];
    const auto found = names.find(name);
    if (found != names.end() && --found->second == 0) names.erase(found);
}

void MdfDocument::publish(Kind kind, std::string_view name)
{
    indexes_[IndexOf(kind)].insert(name);
}

// While the document is open, a flag of the chain keeps its last value when its table is empty.
// When it is closed the four are cleared first, but a table that still has slots then sets its
// flag again, so empty the tables before refreshing for a closed document. The observer is called
// last, when all states are final.
void MdfDocument::refreshCommands()
{
    CommandStates& c = commands_;
    c.save = c.saveAs = c.properties = open_;
    c.addDataSource = c.addDisplayRule = c.addAutoscaleRule = open_;
    if (!open_) c.addFeatureSet = c.addFeatureView = c.addThreshold = c.addDisplaySet = false;

    // The chain of kinds: each rule applies only when its table has a slot.
    auto someLiveAllowsOk = [&](Kind kind) {
        for (const auto& slot : tables_[IndexOf(kind)])
            if (slot->live() && slot->okEnabled()) return true;
        return false;
    };
    if (slotCount(Kind::DataSource) > 0) c.addFeatureSet = someLiveAllowsOk(Kind::DataSource);
    if (slotCount(Kind::FeatureSet) > 0) c.addFeatureView = someLiveAllowsOk(Kind::FeatureSet);
    if (slotCount(Kind::FeatureView) > 0) c.addThreshold = someLiveAllowsOk(Kind::FeatureView);
    if (slotCount(Kind::Threshold) > 0) c.addDisplaySet = someLiveAllowsOk(Kind::Threshold);
    if (commandsObserver_) commandsObserver_();
}

// The order matters: the person confirms, the default rule is refused, checkDelete looks for
// references, and only then is anything freed. A refusal at any step leaves the definition live
// and the changed flag alone. The freed slot number goes back to add().
void MdfDocument::closeRequest(Kind kind, int slot)
{
    DefinitionEditor& definition = editor(kind, slot);
    if (!ui_.askYesNo(kConfirmRemove, kTitleAreYouSure, common::MessageIcon::Question)) return;
    if (kind == Kind::DisplayRule && definition.name() == kDefaultRuleName) {
        ui_.showMessage(kCannotDeleteDefault, kTitleError, common::MessageIcon::Exclamation);
        return;
    }
    if (!checkDelete(kind, slot)) return;
    changed_ = true;
    definition.free();
    freeSlots_[IndexOf(kind)].insert(slot);
    // Just these four kinds decide whether an add command is allowed, so removing another kind
    // cannot change the command states.
    if (kind == Kind::DataSource || kind == Kind::FeatureSet || kind == Kind::FeatureView ||
        kind == Kind::Threshold)
        refreshCommands();
}

// Collects the live definitions that use the name, committed or not, in slot order within each
// referring kind. A display set that has a view in both its lists is found once. Nothing refers to
// display sets or autoscale rules, so their result is empty.
std::vector<DefinitionEditor*> MdfDocument::referrers(Kind kind, const std::string& name)
{
    std::vector<DefinitionEditor*> found;
    auto scan = [&](Kind referring, auto refers) {
        for (auto& slot : tables_[IndexOf(referring)])
            if (slot->live() && refers(*slot)) found.push_back(slot.get());
    };
    switch (kind) {
    case Kind::DataSource:
        scan(Kind::FeatureSet,
             [&](DefinitionEditor& e) { return static_cast<frmFeature&>(e).source() == name; });
        break;
    case Kind::FeatureSet:
        scan(Kind::FeatureView,
             [&](DefinitionEditor& e) { return static_cast<frmFeatView&>(e).featureSet() == name; });
        break;
    case Kind::FeatureView:
        scan(Kind::DisplaySet, [&](DefinitionEditor& e) {
            auto& set = static_cast<frmDisplay&>(e);
            return set.isSelected(ViewList::Display, name) || set.isSelected(ViewList::Hotspot, name);
        });
        break;
    case Kind::Threshold:
        scan(Kind::DisplaySet,
             [&](DefinitionEditor& e) { return static_cast<frmDisplay&>(e).threshold() == name; });
        break;
    case Kind::DisplayRule:
        scan(Kind::FeatureView,
             [&](DefinitionEditor& e) { return static_cast<frmFeatView&>(e).displayRule() == name; });
        scan(Kind::DataSource,
             [&](DefinitionEditor& e) { return static_cast<frmDataSource&>(e).displayRuleName() == name; });
        break;
    case Kind::DisplaySet:
    case Kind::AutoscaleRule:
        break;
    }
    return found;
}

bool MdfDocument::referencesBelongToAnother(Kind kind, int slot, const std::string& name) const
{
    // References go by name to the committed definition of that name; an
    // uncommitted one that merely shares the name is not what they mean.
    const DefinitionEditor& definition = editor(kind, slot);
    // A committed definition owns its name. If slot 2 is a committed "Roads" and slot 4 an
    // uncommitted one, the references mean slot 2, so slot 4 may be removed while they exist.
    if (definition.committed()) return false;
    for (const auto& other : tables_[IndexOf(kind)])
        if (other->live() && other->slot() != slot && other->committed() && other->name() == name)
            return true;
    return false;
}

// Follows the references level by level, asking again at each one; No skips just that branch. The
// recursion ends because references run one way: display rule, data source, feature set, feature
// view, display set. A new kind of reference that closed a circle would make it endless.
void MdfDocument::showRelated(Kind kind, DefinitionEditor& definition)
{
    const char* question = TextsOf(kind).relatedData;
    const std::vector<DefinitionEditor*> found = referrers(kind, definition.name());
    if (found.empty() || question == nullptr) return;
    if (!ui_.askYesNo(std::string(question) + "\n" + kShowRelatedData, kTitleDeleteInterrupted,
                      common::MessageIcon::Question))
        return;
    for (DefinitionEditor* referrer : found) {
        referrer->restore();
        showRelated(referrer->kind(), *referrer);
    }
}

bool MdfDocument::checkDelete(Kind kind, int slot)
{
    DefinitionEditor& definition = editor(kind, slot);
    definition.restore();
    const std::string name = definition.name();
    if (!referencesBelongToAnother(kind, slot, name) && !referrers(kind, name).empty()) {
        showRelated(kind, definition);
        return false;
    }
    // A committed definition gets here only when nothing refers to it, so its name can leave the
    // index. Display sets are told while the view still exists, before closeRequest frees it.
    if (definition.committed() && !referencesBelongToAnother(kind, slot, name)) {
        indexes_[IndexOf(kind)].erase(name);
        if (kind == Kind::FeatureView) {
            for (auto& set : tables_[IndexOf(Kind::DisplaySet)])
                if (set->live()) static_cast<frmDisplay&>(*set).viewRemoved(name);
        }
    }
    return true;
}

void MdfDocument::emptyTable(Kind kind)
{
    // The observer hears of the discard while the editors still exist; the next line destroys them
    // and invalidates references to them.
    if (discardObserver_ && !tables_[IndexOf(kind)].empty()) discardObserver_(kind);
    tables_[IndexOf(kind)].clear();
    indexes_[IndexOf(kind)].clear();
    liveNames_[IndexOf(kind)].clear();
    freeSlots_[IndexOf(kind)].clear();
}

// Leaves the command states and the changed flag as they are; startNew sets both itself.
void MdfDocument::closeDocument()
{
    path_.clear();
    for (Kind kind : kStorageOrder) emptyTable(kind);
    catalogues_.clear();
    layout_.close();
    open_ = false;
}

void MdfDocument::startNew()
{
    changed_ = false;
    closeDocument();
    refreshCommands();
    static_cast<frmDisplayRule&>(add(Kind::DisplayRule)).makeDefault();
    add(Kind::DataSource);
    layout_.reset();
}

// Undoes startNew by emptying the two tables it fills. The refresh must follow both that and the
// clearing of open_, or it would show the states of an open document.
void MdfDocument::abandonNewMap()
{
    emptyTable(Kind::DataSource);
    emptyTable(Kind::DisplayRule);
    open_ = false;
    refreshCommands();
    layout_.close();
}

// Unlike editor(), answers a slot out of range with null instead of throwing. A freed slot still
// gives its editor.
const frmDataSource* MdfDocument::dataSourceInSlot(int slot) const
{
    if (slot < 1 || slot > slotCount(Kind::DataSource)) return nullptr;
    return &dataSource(slot);
}

const frmDataSource* MdfDocument::liveDataSourceNamed(std::string_view name) const
{
    for (const auto& slot : tables_[IndexOf(Kind::DataSource)])
        if (slot->live() && slot->name() == name) return static_cast<const frmDataSource*>(slot.get());
    return nullptr;
}

bool MdfDocument::liveDisplayRuleNamed(std::string_view name) const
{
    for (const auto& slot : tables_[IndexOf(Kind::DisplayRule)])
        if (slot->live() && slot->name() == name) return true;
    return false;
}

// An equal catalogue is dropped in favour of the one already kept, so its users share one object.
// A different one replaces it under the key, while earlier holders keep the old one alive through
// their own pointers.
std::shared_ptr<const Catalogue> MdfDocument::shareCatalogue(const std::string& key, Catalogue&& fresh)
{
    std::shared_ptr<const Catalogue>& kept = catalogues_[key];
    if (!kept || !(*kept == fresh)) kept = std::make_shared<const Catalogue>(std::move(fresh));
    return kept;
}

// Answers only while a file is being read; at other times null tells the caller to get a fresh
// catalogue.
std::shared_ptr<const Catalogue> MdfDocument::catalogueOfReading(const std::string& key) const
{
    if (!reading_) return nullptr;
    const auto kept = catalogues_.find(key);
    return kept == catalogues_.end() ? nullptr : kept->second;
}

std::string MdfDocument::runExtendedProperties(int featureSetSlot, const std::string& text)
{
    const frmDataSource* source = nullptr;
    if (featureSetSlot >= 1 && featureSetSlot <= slotCount(Kind::FeatureSet))
        source = liveDataSourceNamed(featureSet(featureSetSlot).source());
    cad_.show(featureSetSlot, source, text);
    if (cadRunner_) cadRunner_(cad_);
    // A window the runner left open, or that had no runner, is cancelled, so the result is not
    // read from a window still in use.
    if (cad_.visible()) cad_.cancel();
    return cad_.result();
}

void MdfDocument::openInTextEditor(const std::string& path)
{
    if (editorLauncher_) editorLauncher_(path);
}

} // namespace document
