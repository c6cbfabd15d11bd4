// The autoscale rule editor: how a map extent is widened into a display
// width, by a range multiplier (RANGE_MULT) or a margin round the session's
// markers (SESSION_FIT), within a minimum and a maximum width.
#pragma once

#include "editors/DefinitionEditor.h"

#include <string>
#include <vector>

namespace editors {

inline constexpr const char* kRangeMult = "RANGE_MULT";
inline constexpr const char* kSessionFit = "SESSION_FIT";

class frmAutoScale : public DefinitionEditor {
public:
    frmAutoScale(EditorHost& host, int slot) : DefinitionEditor(host, Kind::AutoscaleRule, slot) {}

    static std::vector<std::string> ruleTypeEntries() { return {kRangeMult, kSessionFit}; }

    const std::string& ruleType() const { return type_; }
    // txtRange: the range multiplier (RANGE_MULT) or the margin (SESSION_FIT).
    const std::string& number() const { return number_; }
    const std::string& minimum() const { return min_; }
    const std::string& maximum() const { return max_; }
    const std::string& rangeLabel() const { return rangeLabel_; }
    const std::string& minLabel() const { return minLabel_; }
    const std::string& maxLabel() const { return maxLabel_; }

    // A choice in the rule-type list (RANGE_MULT fills in "3.0"); false for
    // a text the list does not offer.
    bool chooseRuleType(const std::string& type);
    void setNumber(const std::string& text);
    void setMinimum(const std::string& text);
    void setMaximum(const std::string& text);

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    bool checkValues() override;
    void rememberState() override;
    void restoreRemembered() override;
    bool nameCharacterRules() const override { return false; }

private:
    // lblRange for SESSION_FIT: "Margin:", or "Margin (" + unit + "):".
    std::string marginLabel() const;

    std::string type_, number_, min_, max_;
    std::string rangeLabel_ = "Enter range multiplier:";
    std::string minLabel_ = "Enter min. display width:";
    std::string maxLabel_ = "Enter max. display width:";
    struct Values {
        std::string type, number, min, max;
    };
    Values accepted_;
};

} // namespace editors
