// The feature set editor: from one data source, the features a map shows:
// catalogue features, extended features (built in the extended properties
// dialog) or, for the pseudo source "SESSION_MARKERS", named session
// markers; included or excluded.
//
// The available list is the data source's catalogue, shared with every
// other feature set that loaded the same one, less the entries moved to the
// selected list; so a thousand feature sets over one catalogue hold it once.
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/FeatureCatalogue.h"
#include "editors/NameIndex.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editors {

inline constexpr const char* kSessionMarkers = "SESSION_MARKERS";
inline constexpr const char* kSessionMarkersConnect = "PLX_SESSION_MARKERS";
inline constexpr const char* kPseudoExtended = "-- Add Extended Feature --";
inline constexpr const char* kPseudoCad = "-- Add CAD Features --";
inline constexpr const char* kPseudoMarker = "Named Marker";

// What the writer stores for a feature set.
struct FeatureSetValues {
    std::string connect;
    std::optional<std::string> classList; // none: no class key
    std::string features;
};

class frmFeature : public DefinitionEditor {
public:
    frmFeature(EditorHost& host, int slot) : DefinitionEditor(host, Kind::FeatureSet, slot) {}

    // cmbSource: "SESSION_MARKERS" and the live committed data sources.
    ChoiceList sourceList() const
    {
        return ChoiceList(host_.committedNames(Kind::DataSource), kSessionMarkers);
    }
    // The chosen source; empty when none is chosen.
    const std::string& source() const { return source_; }
    bool markerMode() const { return markerMode_; }
    bool exclude() const { return exclude_; }

    // lstAvailable, in list order (the pseudo entry first), and the entries
    // the user has highlighted in it.
    std::vector<std::string> availableEntries() const;
    std::size_t availableCount() const;
    std::vector<bool> availableMarks() const;
    // lstFeatures, in list order, and its highlighted entries.
    const std::vector<std::string>& selectedEntries() const { return selected_; }
    const std::vector<bool>& selectedMarks() const { return selectedMarks_; }

    // Enabled flags.
    bool listsEnabled() const { return !source_.empty(); }
    bool editEnabled() const { return editEnabled_; }
    bool includeExcludeEnabled() const { return !source_.empty() && !markerMode_; }

    // A choice in cmbSource loads that source's catalogue; false when the
    // list does not offer the text.
    bool chooseSource(const std::string& source);
    // optInclude / optExclude.
    void setExclude(bool exclude);
    // Highlighting in the lists, by position.
    void markAvailable(std::size_t position, bool marked);
    void markSelected(std::size_t position, bool marked);

    // ">" (or a double click in the available list), ">>", "<" (or a
    // double click in the selected list), "<<", "Edit".
    void add();
    void addAll();
    void removeMarked();
    void removeAll();
    void edit();

    // --- The reader ---
    void setClassOverride(const std::string& text) { classOverride_ = text; }
    const std::string& classOverride() const { return classOverride_; }
    // The features key (PLX_SESSION_MARKERS already chosen as SESSION_MARKERS).
    void loadFeatures(const std::string& value);
    // The values a section was read with, written back unchanged while no
    // source is chosen.
    void keepReadValue(const char* key, const std::string& value);

    // --- The writer ---
    // The class string: the override, else by the source's server type.
    std::string classString() const;
    FeatureSetValues storedValues() const;

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    bool checkValues() override;
    void rememberState() override;
    void restoreRemembered() override;
    bool refreshesCommands() const override { return true; }
    void refreshEnabling() override;

private:
    void clearLists();
    void loadCatalogue();
    void loadOxaCatalogue(const class frmDataSource& source);
    void insertSelected(const std::string& entry);
    void returnToAvailable(const std::string& entry);
    bool availableHoldsOnlyPseudo() const;
    void addMarkerName();
    // Marks every catalogue or extra entry the predicate takes; how many.
    template <typename Predicate>
    std::size_t markWhere(Predicate take);
    // Calls visit(fromExtras, index) for each entry of the available list
    // after the pseudo-entry, in the order shown: the catalogue's entries
    // not moved merged with the extras. `index` is into extras_ when
    // fromExtras, else into the catalogue; a visit returning false stops.
    template <typename Visit>
    void forEachAvailable(Visit visit) const;

    std::string source_;
    bool markerMode_ = false;
    bool exclude_ = false;
    std::string classOverride_;

    // The available list: pseudo entry, then the catalogue's entries not
    // moved, merged with entries returned that the catalogue does not hold.
    std::string pseudo_;
    bool pseudoMarked_ = false;
    std::shared_ptr<const Catalogue> catalogue_;
    std::vector<bool> moved_;  // per catalogue entry: not in the available list
    std::vector<bool> marked_; // per catalogue entry
    std::vector<std::string> extras_;
    std::vector<bool> extrasMarked_;

    std::vector<std::string> selected_;
    std::vector<bool> selectedMarks_;
    bool editEnabled_ = false;

    struct ReadValues {
        std::optional<std::string> connect, classList, features;
    };
    ReadValues read_;

    struct Values {
        std::string source;
        std::vector<std::string> selected;
        bool exclude = false;
    };
    Values accepted_;
};

} // namespace editors
