// The threshold editor: a range of map display widths (in master units)
// within which a display set applies. An empty maximum means no upper limit.
#pragma once

#include "editors/DefinitionEditor.h"

#include <string>
#include <vector>

namespace editors {

inline constexpr const char* kThresholdByRange = "BY_RANGE";

class frmThreshold : public DefinitionEditor {
public:
    frmThreshold(EditorHost& host, int slot) : DefinitionEditor(host, Kind::Threshold, slot) {}

    // cmbType's entries (never shown): "BY_RANGE".
    static std::vector<std::string> typeEntries() { return {kThresholdByRange}; }

    const std::string& thresholdType() const { return type_; }
    const std::string& minimum() const { return min_; }
    const std::string& maximum() const { return max_; }
    // fraRange: shown once "BY_RANGE" is chosen.
    bool rangeVisible() const { return type_ == kThresholdByRange; }
    const std::string& minLabel() const { return minLabel_; }
    const std::string& maxLabel() const { return maxLabel_; }

    // A choice in the type list; false for a text the list does not offer.
    bool chooseType(const std::string& type);
    void setMinimum(const std::string& text);
    void setMaximum(const std::string& text);

    // CheckBeforeSave's "Edit this threshold now?": restored, focus in txtMax.
    void editMaximum();

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    bool checkValues() override;
    void rememberState() override;
    void restoreRemembered() override;
    bool refreshesCommands() const override { return true; }

private:
    std::string type_, min_, max_;
    std::string minLabel_ = "Enter min. display width:";
    std::string maxLabel_ = "Enter max. display width:";
    struct Values {
        std::string type, min, max;
    };
    Values accepted_;
};

// The width label once a data source gives it its unit: "Enter min. display
// width (m):", and "Enter min. display width ():" while the source has no
// unit yet; the same for "max.". Without a data source the label stays
// "Enter min. display width:". Thresholds and autoscale rules share these.
std::string WidthLabel(bool minimum, const std::string& unit);

// The OK checks of a range of widths, shared with autoscale rules: the
// message refusing the range (both fields filled and min > max; either
// below 0, an empty field counting as 0), or null.
const char* RangeProblem(const std::string& minimum, const std::string& maximum);

} // namespace editors
