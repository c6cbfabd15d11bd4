// The feature view editor: which feature set is drawn with which display
// rule, and the URL a click on one of its features opens.
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/NameIndex.h"

#include <string>

namespace editors {

inline constexpr const char* kNoneEntry = "(none)";

class frmFeatView : public DefinitionEditor {
public:
    frmFeatView(EditorHost& host, int slot) : DefinitionEditor(host, Kind::FeatureView, slot) {}

    // cmbFeatures: the live committed feature sets.
    ChoiceList featureSetList() const { return ChoiceList(host_.committedNames(Kind::FeatureSet)); }
    // cmbDisplayRule: "(none)" and the live committed display rules.
    ChoiceList displayRuleList() const
    {
        return ChoiceList(host_.committedNames(Kind::DisplayRule), kNoneEntry);
    }

    // The chosen feature set; empty when none is chosen.
    const std::string& featureSet() const { return featureSet_; }
    const std::string& click() const { return click_; }
    // "(none)" or a rule name.
    const std::string& displayRule() const { return displayRule_; }

    // Choices by the entry's text; false (nothing changes) when the list does
    // not offer it.
    bool chooseFeatureSet(const std::string& name);
    bool chooseDisplayRule(const std::string& name);
    void setClick(const std::string& text);

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    void rememberState() override;
    void restoreRemembered() override;
    bool refreshesCommands() const override { return true; }

private:
    std::string featureSet_, click_, displayRule_ = kNoneEntry;
    struct Values {
        std::string featureSet, click, displayRule;
    };
    Values accepted_;
};

} // namespace editors
