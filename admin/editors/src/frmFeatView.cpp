// The feature view editor.

#include "editors/frmFeatView.h"

namespace editors {

bool frmFeatView::chooseFeatureSet(const std::string& name)
{
    if (!featureSetList().contains(name)) return false;
    featureSet_ = name;
    refreshEnabling();
    return true;
}

bool frmFeatView::chooseDisplayRule(const std::string& name)
{
    if (!displayRuleList().contains(name)) return false;
    displayRule_ = name;
    refreshEnabling();
    return true;
}

void frmFeatView::setClick(const std::string& text)
{
    click_ = text;
    refreshEnabling();
}

bool frmFeatView::okRuleHolds() const
{
    return !featureSet_.empty() && !name().empty();
}

void frmFeatView::resetFields()
{
    featureSet_.clear();
    click_.clear();
    displayRule_ = kNoneEntry;
}

void frmFeatView::rememberState()
{
    accepted_ = {featureSet_, click_, displayRule_};
}

void frmFeatView::restoreRemembered()
{
    // Choices come back by their text, and only while the list still offers them.
    featureSet_ = featureSetList().contains(accepted_.featureSet) ? accepted_.featureSet : std::string();
    click_ = accepted_.click;
    displayRule_ = displayRuleList().contains(accepted_.displayRule) ? accepted_.displayRule : kNoneEntry;
}

} // namespace editors
