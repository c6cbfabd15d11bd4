// The threshold editor.

#include "editors/frmThreshold.h"

#include "common/Numbers.h"
#include "editors/Texts.h"
#include "editors/frmDataSource.h"

namespace editors {

namespace {

// Holds the type and the two bounds of a threshold as text and judges whether they can be
// accepted. okRuleHolds() asks only whether the needed texts are present; checkValues() goes
// further, normalising the numbers and having RangeProblem() compare them. rememberState() and
// restoreRemembered() copy the type and bounds to and from accepted_.
constexpr const char* kMaxBelowMin = "'Max' value must be greater than 'Min' value.";
constexpr const char* kNotPositive = "Threshold values must be positive.";

} // namespace

std::string WidthLabel(bool minimum, const std::string& unit)
{
    const std::string head = minimum ? "Enter min. display width" : "Enter max. display width";
    return head + " (" + unit + "):";
}

const char* RangeProblem(const std::string& minimum, const std::string& maximum)
{
    const double low = common::ReadNumber(minimum);
    const double high = common::ReadNumber(maximum);
    // The bounds are compared only when both are given, and before their sign is looked at: 5 and
    // -1 give kMaxBelowMin, while -5 and 10 get past this line and give kNotPositive.
    if (!minimum.empty() && !maximum.empty() && low > high) return kMaxBelowMin;
    if (low < 0 || high < 0) return kNotPositive;
    return nullptr;
}

bool frmThreshold::chooseType(const std::string& type)
{
    if (type != kThresholdByRange) return false;
    type_ = type;
    refreshEnabling();
    return true;
}

void frmThreshold::setMinimum(const std::string& text)
{
    min_ = text;
    refreshEnabling();
}

void frmThreshold::setMaximum(const std::string& text)
{
    max_ = text;
    refreshEnabling();
}

void frmThreshold::editMaximum()
{
    restore();
    requestFocus("txtMax");
}

bool frmThreshold::okRuleHolds() const
{
    // One bound is enough: a minimum of 1000 with an empty maximum passes.
    return !name().empty() && !type_.empty() && (!min_.empty() || !max_.empty());
}

// Starts from a range without bounds. When there is no data source slot, both labels keep the text
// they had.
void frmThreshold::resetFields()
{
    type_ = kThresholdByRange;
    min_.clear();
    max_.clear();
    // The unit of the data source in slot 1, when the table has a slot.
    if (host_.slotCount(Kind::DataSource) >= 1) {
        const std::string unit = host_.dataSourceInSlot(1)->unitName();
        minLabel_ = WidthLabel(true, unit);
        maxLabel_ = WidthLabel(false, unit);
    }
}

bool frmThreshold::checkValues()
{
    if (!min_.empty()) min_ = common::NormaliseNumber(min_);
    if (!max_.empty()) max_ = common::NormaliseNumber(max_);
    // Refreshed after normalising, so that the test below judges the texts as they now stand.
    refreshEnabling();
    if (!okEnabled_) {
        host_.ui().beep();
        return false;
    }
    if (const char* problem = RangeProblem(min_, max_)) {
        host_.ui().showMessage(problem, kTitleError, common::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void frmThreshold::rememberState()
{
    accepted_ = {type_, min_, max_};
}

void frmThreshold::restoreRemembered()
{
    type_ = accepted_.type;
    min_ = accepted_.min;
    max_ = accepted_.max;
}

} // namespace editors
