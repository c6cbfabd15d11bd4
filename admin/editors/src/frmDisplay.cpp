// The display set editor.

#include "editors/frmDisplay.h"

namespace editors {

bool frmDisplay::chooseThreshold(const std::string& name)
{
    if (!thresholdList().contains(name)) return false;
    threshold_ = name;
    refreshEnabling();
    return true;
}

bool frmDisplay::setSelected(ViewList list, const std::string& view, bool selected)
{
    if (!viewList().contains(view)) return false;
    if (selected)
        selection(list).insert(view);
    else
        selection(list).erase(view);
    refreshEnabling();
    return true;
}

void frmDisplay::viewRemoved(const std::string& view)
{
    display_.erase(view);
    hotspot_.erase(view);
    accepted_.display.erase(view);
    accepted_.hotspot.erase(view);
    refreshEnabling();
}

bool frmDisplay::okRuleHolds() const
{
    return !name().empty() && !threshold_.empty() && (!display_.empty() || !hotspot_.empty());
}

void frmDisplay::resetFields()
{
    threshold_.clear();
    display_.clear();
    hotspot_.clear();
}

void frmDisplay::rememberState()
{
    accepted_ = {threshold_, display_, hotspot_};
}

void frmDisplay::restoreRemembered()
{
    threshold_ = thresholdList().contains(accepted_.threshold) ? accepted_.threshold : std::string();
    const ChoiceList views = viewList();
    display_.clear();
    hotspot_.clear();
    for (const std::string& view : accepted_.display)
        if (views.contains(view)) display_.insert(view);
    for (const std::string& view : accepted_.hotspot)
        if (views.contains(view)) hotspot_.insert(view);
}

} // namespace editors
