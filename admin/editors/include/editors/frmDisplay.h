// The display set editor: within one threshold's range of display widths,
// which feature views are drawn and which carry hotspots.
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/NameIndex.h"

#include <set>
#include <string>

namespace editors {

// The selected entries of a multiple-selection list, in list order.
using Selection = std::set<std::string, ListOrder>;

enum class ViewList { Display, Hotspot };

class frmDisplay : public DefinitionEditor {
public:
    frmDisplay(EditorHost& host, int slot) : DefinitionEditor(host, Kind::DisplaySet, slot) {}

    // cmbThreshold: the live committed thresholds.
    ChoiceList thresholdList() const { return ChoiceList(host_.committedNames(Kind::Threshold)); }
    // lstFeature and lstHotspot: the live committed feature views, each in both.
    ChoiceList viewList() const { return ChoiceList(host_.committedNames(Kind::FeatureView)); }

    const std::string& threshold() const { return threshold_; }
    const Selection& selected(ViewList list) const { return list == ViewList::Display ? display_ : hotspot_; }
    bool isSelected(ViewList list, const std::string& view) const { return selected(list).count(view) != 0; }

    bool chooseThreshold(const std::string& name);
    // Selects or deselects a view in one list; false when the list does not
    // offer it.
    bool setSelected(ViewList list, const std::string& view, bool selected);

    // A deleted feature view leaves both lists.
    void viewRemoved(const std::string& view);

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    void rememberState() override;
    void restoreRemembered() override;

private:
    Selection& selection(ViewList list) { return list == ViewList::Display ? display_ : hotspot_; }

    std::string threshold_;
    Selection display_, hotspot_;
    struct Values {
        std::string threshold;
        Selection display, hotspot;
    };
    Values accepted_;
};

} // namespace editors
