// The feature set editor: lists, moving entries, the stored values.

#include "editors/frmFeature.h"

#include "common/IniFile.h"
#include "common/SplitList.h"
#include "editors/Texts.h"
#include "editors/frmDataSource.h"

#include <algorithm>

namespace editors {

namespace {

constexpr const char* kMarkerPrompt = "Enter session marker name:";
constexpr const char* kDuplicateMarker = "Duplicate names not allowed.";
constexpr const char* kUnderDevelopment = "Under development";

bool Less(const std::string& a, const std::string& b)
{
    return ListOrderLess(a, b);
}

std::string Join(const std::vector<std::string>& items)
{
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) joined += ',';
        joined += items[i];
    }
    return joined;
}

} // namespace

// --- The available list ---

template <typename Visit>
void frmFeature::forEachAvailable(Visit visit) const
{
    const std::size_t catalogueSize = catalogue_ ? catalogue_->entries.size() : 0;
    std::size_t c = 0, e = 0;
    while (c < catalogueSize || e < extras_.size()) {
        if (c < catalogueSize && moved_[c]) {
            ++c;
            continue;
        }
        const bool fromExtras =
            e < extras_.size() && (c >= catalogueSize || Less(extras_[e], catalogue_->entries[c]));
        if (!visit(fromExtras, fromExtras ? e++ : c++)) return;
    }
}

std::vector<std::string> frmFeature::availableEntries() const
{
    std::vector<std::string> entries;
    if (!pseudo_.empty()) entries.push_back(pseudo_);
    forEachAvailable([&](bool fromExtras, std::size_t i) {
        entries.push_back(fromExtras ? extras_[i] : catalogue_->entries[i]);
        return true;
    });
    return entries;
}

std::size_t frmFeature::availableCount() const
{
    std::size_t count = (pseudo_.empty() ? 0 : 1) + extras_.size();
    for (bool moved : moved_) count += moved ? 0 : 1;
    return count;
}

std::vector<bool> frmFeature::availableMarks() const
{
    std::vector<bool> marks;
    if (!pseudo_.empty()) marks.push_back(pseudoMarked_);
    forEachAvailable([&](bool fromExtras, std::size_t i) {
        marks.push_back(fromExtras ? extrasMarked_[i] : marked_[i]);
        return true;
    });
    return marks;
}

void frmFeature::markAvailable(std::size_t position, bool marked)
{
    if (!pseudo_.empty()) {
        if (position == 0) {
            pseudoMarked_ = marked;
            refreshEnabling();
            return;
        }
        --position;
    }
    std::size_t at = 0;
    forEachAvailable([&](bool fromExtras, std::size_t i) {
        if (at++ != position) return true;
        if (fromExtras)
            extrasMarked_[i] = marked;
        else
            marked_[i] = marked;
        return false;
    });
    refreshEnabling();
}

void frmFeature::markSelected(std::size_t position, bool marked)
{
    if (position < selectedMarks_.size()) selectedMarks_[position] = marked;
    refreshEnabling();
}

template <typename Predicate>
std::size_t frmFeature::markWhere(Predicate take)
{
    std::size_t count = 0;
    if (catalogue_) {
        for (std::size_t i = 0; i < catalogue_->entries.size(); ++i) {
            if (!moved_[i] && take(catalogue_->entries[i])) {
                marked_[i] = true;
                ++count;
            }
        }
    }
    for (std::size_t i = 0; i < extras_.size(); ++i) {
        if (take(extras_[i])) {
            extrasMarked_[i] = true;
            ++count;
        }
    }
    return count;
}

bool frmFeature::availableHoldsOnlyPseudo() const
{
    return extras_.empty() && std::all_of(moved_.begin(), moved_.end(), [](bool m) { return m; });
}

void frmFeature::clearLists()
{
    pseudo_.clear();
    pseudoMarked_ = false;
    catalogue_.reset();
    moved_.clear();
    marked_.clear();
    extras_.clear();
    extrasMarked_.clear();
    selected_.clear();
    selectedMarks_.clear();
}

void frmFeature::insertSelected(const std::string& entry)
{
    const auto at = std::upper_bound(selected_.begin(), selected_.end(), entry, Less);
    selectedMarks_.insert(selectedMarks_.begin() + (at - selected_.begin()), false);
    selected_.insert(at, entry);
}

void frmFeature::returnToAvailable(const std::string& entry)
{
    // An entry the available list shows already (an extended properties
    // result that was a catalogue entry) is not listed twice.
    const std::vector<std::string> shown = availableEntries();
    if (std::find(shown.begin(), shown.end(), entry) != shown.end()) return;
    if (catalogue_) {
        const auto& entries = catalogue_->entries;
        auto range = std::equal_range(entries.begin(), entries.end(), entry, Less);
        for (auto it = range.first; it != range.second; ++it) {
            const auto i = static_cast<std::size_t>(it - entries.begin());
            if (*it == entry && moved_[i]) {
                moved_[i] = false;
                marked_[i] = false;
                return;
            }
        }
    }
    const auto at = std::upper_bound(extras_.begin(), extras_.end(), entry, Less);
    extrasMarked_.insert(extrasMarked_.begin() + (at - extras_.begin()), false);
    extras_.insert(at, entry);
}

// --- Choosing the source: loading the catalogue ---

bool frmFeature::chooseSource(const std::string& source)
{
    if (!sourceList().contains(source)) return false;
    source_ = source;
    loadCatalogue();
    return true;
}

void frmFeature::loadCatalogue()
{
    common::UserInterface& ui = host_.ui();
    common::WaitPointer wait(ui);
    clearLists();
    if (source_ == kSessionMarkers) {
        markerMode_ = true;
        pseudo_ = kPseudoMarker;
        refreshEnabling();
        return;
    }
    markerMode_ = false;
    const frmDataSource* dataSource = host_.liveDataSourceNamed(source_);
    if (dataSource == nullptr) {
        refreshEnabling();
        return;
    }
    const std::string& server = dataSource->serverType();
    if (server == kServerOxa) {
        pseudo_ = kPseudoExtended;
        loadOxaCatalogue(*dataSource);
    } else if (server == kServerTalven) {
        pseudo_ = kPseudoCad;
        const std::string key = "TALVEN " + dataSource->dbname();
        catalogue_ = host_.catalogueOfReading(key);
        if (!catalogue_) catalogue_ = host_.shareCatalogue(key, ReadTalvenCatalogue(dataSource->dbname()));
    } else if (server == kServerPdx) {
        ui.beep();
        ui.showMessage(kUnderDevelopment, kTitleError, common::MessageIcon::Warning);
    }
    const std::size_t size = catalogue_ ? catalogue_->entries.size() : 0;
    moved_.assign(size, false);
    marked_.assign(size, false);
    refreshEnabling();
}

void frmFeature::setExclude(bool exclude)
{
    if (markerMode_) return;
    exclude_ = exclude;
    refreshEnabling();
}

// --- Moving entries ---

void frmFeature::addMarkerName()
{
    common::UserInterface& ui = host_.ui();
    const std::optional<std::string> answer = ui.inputBox(kMarkerPrompt, kApplicationTitle, "");
    const std::string name(common::TrimBlanks(answer.value_or("")));
    if (name.empty()) return;
    if (std::find(selected_.begin(), selected_.end(), name) != selected_.end()) {
        ui.showMessage(kDuplicateMarker, kTitleError, common::MessageIcon::Warning);
        return;
    }
    insertSelected(name);
}

void frmFeature::add()
{
    if (markerMode_) {
        addMarkerName();
        refreshEnabling();
        return;
    }
    if (catalogue_) {
        for (std::size_t i = catalogue_->entries.size(); i-- > 0;) {
            if (!moved_[i] && marked_[i]) {
                moved_[i] = true;
                marked_[i] = false;
                insertSelected(catalogue_->entries[i]);
            }
        }
    }
    for (std::size_t i = extras_.size(); i-- > 0;) {
        if (!extrasMarked_[i]) continue;
        const std::string entry = extras_[i];
        extras_.erase(extras_.begin() + static_cast<std::ptrdiff_t>(i));
        extrasMarked_.erase(extrasMarked_.begin() + static_cast<std::ptrdiff_t>(i));
        insertSelected(entry);
    }
    if (pseudoMarked_ && !pseudo_.empty()) {
        pseudoMarked_ = false;
        const std::string result = host_.runExtendedProperties(slot(), "");
        if (!result.empty()) insertSelected(result);
    }
    refreshEnabling();
}

void frmFeature::addAll()
{
    if (!markerMode_) markWhere([](const std::string&) { return true; });
    add();
}

void frmFeature::removeMarked()
{
    for (std::size_t i = selected_.size(); i-- > 0;) {
        if (!selectedMarks_[i]) continue;
        const std::string entry = selected_[i];
        selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(i));
        selectedMarks_.erase(selectedMarks_.begin() + static_cast<std::ptrdiff_t>(i));
        // Extended features (digits and ':' only) are dropped; the others go back.
        if (!markerMode_ && !IsExtendedFeature(entry)) returnToAvailable(entry);
    }
    refreshEnabling();
}

void frmFeature::removeAll()
{
    std::fill(selectedMarks_.begin(), selectedMarks_.end(), true);
    removeMarked();
}

void frmFeature::edit()
{
    const auto first = std::find(selectedMarks_.begin(), selectedMarks_.end(), true);
    if (first == selectedMarks_.end()) return;
    const auto current = static_cast<std::size_t>(first - selectedMarks_.begin());
    std::fill(selectedMarks_.begin(), selectedMarks_.end(), false);
    selectedMarks_[current] = true;

    std::string text = selected_[current];
    if (HasBlankRun(text)) {
        // A catalogue entry passes its identifier: an OXA entry its mslink.
        text = EntryIdentifier(text);
        const std::size_t slash = text.find('/');
        if (slash != std::string::npos) text = text.substr(slash + 1);
    }
    const std::string result = host_.runExtendedProperties(slot(), text);
    if (!result.empty()) {
        selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(current));
        selectedMarks_.erase(selectedMarks_.begin() + static_cast<std::ptrdiff_t>(current));
        insertSelected(result);
    }
    refreshEnabling();
}

// --- The reader ---

void frmFeature::keepReadValue(const char* key, const std::string& value)
{
    const std::string k = key;
    if (k == "connect")
        read_.connect = value;
    else if (k == "class")
        read_.classList = value;
    else if (k == "features")
        read_.features = value;
}

void frmFeature::loadFeatures(const std::string& value)
{
    if (value.empty()) {
        // All features: every available entry but the pseudo entry. (A
        // marker set has none; its ">" would ask for a name.)
        if (markerMode_) return;
        markWhere([](const std::string&) { return true; });
        add();
        return;
    }
    std::string list = value;
    if (list.front() == '-') {
        list.erase(0, 1);
        if (!markerMode_) setExclude(true);
    }
    for (const std::string& piece : common::SplitList(list, ',')) {
        if (markerMode_ || piece.find(':') != std::string::npos) {
            insertSelected(piece);
            continue;
        }
        const std::string byNumber = "(" + piece + ")", byMslink = "/" + piece + ")", byField = ":" + piece;
        const std::size_t found = markWhere([&](const std::string& entry) {
            return entry.find(byNumber) != std::string::npos || entry.find(byMslink) != std::string::npos ||
                   entry.find(byField) != std::string::npos;
        });
        // A piece no entry matches is kept as it stands, so a Save keeps it.
        if (found == 0)
            insertSelected(piece);
        else
            add();
    }
    refreshEnabling();
}

// --- The writer ---

std::string frmFeature::classString() const
{
    if (!classOverride_.empty()) return classOverride_;
    const frmDataSource* dataSource = host_.liveDataSourceNamed(source_);
    if (dataSource == nullptr) return {};
    if (dataSource->serverType() == kServerOxa) {
        std::vector<std::string> categories;
        for (const std::string& entry : selected_) {
            if (!HasBlankRun(entry)) continue;
            const std::string id = EntryIdentifier(entry);
            const std::string category = id.substr(0, id.find('/'));
            if (std::find(categories.begin(), categories.end(), category) == categories.end())
                categories.push_back(category);
        }
        return Join(categories);
    }
    if (dataSource->serverType() == kServerTalven) {
        std::vector<std::string> levels;
        for (int i = 1; i <= 63; ++i) levels.push_back(std::to_string(i));
        return Join(levels);
    }
    return {};
}

FeatureSetValues frmFeature::storedValues() const
{
    if (source_.empty() && (read_.connect || read_.classList || read_.features))
        return {read_.connect.value_or(""), read_.classList, read_.features.value_or("")};
    if (markerMode_) return {kSessionMarkersConnect, std::nullopt, Join(selected_)};

    const frmDataSource* dataSource = host_.liveDataSourceNamed(source_);
    const std::string server = dataSource ? dataSource->serverType() : std::string();
    std::vector<std::string> classes, features;
    const bool anyCatalogueEntry = std::any_of(selected_.begin(), selected_.end(), HasBlankRun);
    if (!anyCatalogueEntry) classes.push_back(classString());
    for (const std::string& entry : selected_) {
        if (!HasBlankRun(entry)) {
            features.push_back(entry);
            continue;
        }
        const std::string id = EntryIdentifier(entry);
        if (server == kServerOxa) {
            const std::size_t slash = id.find('/');
            const std::string category = id.substr(0, slash);
            if (std::find(classes.begin(), classes.end(), category) == classes.end())
                classes.push_back(category);
            features.push_back(slash == std::string::npos ? std::string() : id.substr(slash + 1));
        } else if (server == kServerTalven) {
            features.push_back(id);
        }
    }
    if (anyCatalogueEntry && availableHoldsOnlyPseudo()) features.clear();
    if (server == kServerTalven) classes = {classString()};
    std::string featureText = Join(features);
    if (exclude_) featureText.insert(0, "-");
    return {source_, Join(classes), featureText};
}

// --- Life cycle ---

bool frmFeature::okRuleHolds() const
{
    return !source_.empty() && !selected_.empty() && !name().empty();
}

void frmFeature::refreshEnabling()
{
    okEnabled_ = okRuleHolds();
    editEnabled_ = !source_.empty() && !markerMode_ &&
                   std::find(selectedMarks_.begin(), selectedMarks_.end(), true) != selectedMarks_.end();
    if (markerMode_) exclude_ = false;
}

void frmFeature::resetFields()
{
    markerMode_ = false;
    exclude_ = false;
    classOverride_.clear();
    source_.clear();
    read_ = {};
    clearLists();
}

bool frmFeature::checkValues()
{
    // A source changed since the last OK: the class read from the file no
    // longer belongs to it.
    if (everAccepted() && accepted_.source != source_) classOverride_.clear();
    return true;
}

void frmFeature::rememberState()
{
    accepted_ = {source_, selected_, exclude_};
}

void frmFeature::restoreRemembered()
{
    const Values remembered = accepted_;
    source_.clear();
    clearLists();
    markerMode_ = false;
    if (!remembered.source.empty() && sourceList().contains(remembered.source)) {
        source_ = remembered.source;
        loadCatalogue();
    }
    if (markerMode_) {
        for (const std::string& entry : remembered.selected) insertSelected(entry);
    } else {
        for (const std::string& entry : remembered.selected) {
            markWhere([&](const std::string& e) { return e == entry; });
        }
        add();
        for (const std::string& entry : remembered.selected) {
            if (!HasBlankRun(entry) &&
                std::find(selected_.begin(), selected_.end(), entry) == selected_.end())
                insertSelected(entry);
        }
        exclude_ = remembered.exclude;
    }
    refreshEnabling();
}

} // namespace editors
