// The autoscale rule editor.

#include "editors/frmAutoScale.h"

#include "common/Numbers.h"
#include "editors/Texts.h"
#include "editors/frmDataSource.h"
#include "editors/frmThreshold.h"

namespace editors {

namespace {

constexpr const char* kMultiplierBelowOne = "Scale multiplier must be greater than 1.";
constexpr const char* kMarginBelowZero = "Margin must be greater than 0.";

} // namespace

std::string frmAutoScale::marginLabel() const
{
    // With the unit of the data source in slot 1 whenever the table has a slot.
    if (host_.slotCount(Kind::DataSource) < 1) return "Margin:";
    return "Margin (" + host_.dataSourceInSlot(1)->unitName() + "):";
}

bool frmAutoScale::chooseRuleType(const std::string& type)
{
    if (type == kRangeMult) {
        type_ = type;
        rangeLabel_ = "Range Multiplier:";
        number_ = "3.0";
    } else if (type == kSessionFit) {
        type_ = type;
        rangeLabel_ = marginLabel();
    } else {
        return false;
    }
    refreshEnabling();
    return true;
}

void frmAutoScale::setNumber(const std::string& text)
{
    number_ = text;
    refreshEnabling();
}

void frmAutoScale::setMinimum(const std::string& text)
{
    min_ = text;
    refreshEnabling();
}

void frmAutoScale::setMaximum(const std::string& text)
{
    max_ = text;
    refreshEnabling();
}

bool frmAutoScale::okRuleHolds() const
{
    return !name().empty() && !type_.empty() && !number_.empty() && !min_.empty() && !max_.empty();
}

void frmAutoScale::resetFields()
{
    chooseRuleType(kRangeMult);
    number_.clear();
    min_.clear();
    max_.clear();
    // The unit of the first live data source whose name is committed; the
    // labels stay as they were when there is none.
    for (int slot = 1; slot <= host_.slotCount(Kind::DataSource); ++slot) {
        const frmDataSource* source = host_.dataSourceInSlot(slot);
        if (source->live() && source->committed()) {
            minLabel_ = WidthLabel(true, source->unitName());
            maxLabel_ = WidthLabel(false, source->unitName());
            break;
        }
    }
}

bool frmAutoScale::checkValues()
{
    // Only a filled field is normalised; an empty one fails the OK rule below.
    for (std::string* field : {&number_, &min_, &max_})
        if (!field->empty()) *field = common::NormaliseNumber(*field);
    refreshEnabling();
    common::UserInterface& ui = host_.ui();
    if (!okEnabled_) {
        ui.beep();
        return false;
    }
    const char* problem = RangeProblem(min_, max_);
    const double value = common::ReadNumber(number_);
    if (!problem && type_ == kRangeMult && value < 1) problem = kMultiplierBelowOne;
    if (!problem && type_ == kSessionFit && value < 0) problem = kMarginBelowZero;
    if (problem) {
        ui.showMessage(problem, kTitleError, common::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void frmAutoScale::rememberState()
{
    accepted_ = {type_, number_, min_, max_};
}

void frmAutoScale::restoreRemembered()
{
    type_ = accepted_.type;
    number_ = accepted_.number;
    min_ = accepted_.min;
    max_ = accepted_.max;
    // The label follows the restored type (without the type choice's "3.0").
    if (type_ == kRangeMult)
        rangeLabel_ = "Range Multiplier:";
    else if (type_ == kSessionFit)
        rangeLabel_ = marginLabel();
}

} // namespace editors
