// The map properties window.

#include "editors/frmLayout.h"

#include "editors/Texts.h"

namespace editors {

// Keeps the values of a map's properties beside the last accepted copy of them, and moves the
// window between its normal and minimised state. The setters write the working fields and, except
// for the colours, work out okEnabled_ again. ok() copies the working values into accepted_, while
// cancel() and closeBox() copy them back; an empty accepted_.name stands for a map that has not
// been accepted yet. Focus requests wait in focus_ until takeFocusRequest() collects them.
void frmLayout::setName(const std::string& text)
{
    name_ = text;
    okEnabled_ = okRuleHolds();
}

void frmLayout::setDescription(const std::string& text)
{
    description_ = text;
    okEnabled_ = okRuleHolds();
}

void frmLayout::setColors(const std::string& frame, const std::string& border)
{
    frameColor_ = frame;
    borderColor_ = border;
}

void frmLayout::setHiddenValues(const std::string& projection, bool scaleBar, bool northArrow, bool legend,
                                bool mapGrid)
{
    projection_ = projection;
    scaleBar_ = scaleBar;
    northArrow_ = northArrow;
    legend_ = legend;
    mapGrid_ = mapGrid;
    okEnabled_ = okRuleHolds();
}

std::string frmLayout::takeFocusRequest()
{
    std::string focus;
    // The swap leaves focus_ empty, so a request is handed out once and a second call returns an
    // empty string.
    focus.swap(focus_);
    return focus;
}

frmLayout::Values frmLayout::current() const
{
    return {name_, description_, projection_, scaleBar_, northArrow_, legend_, mapGrid_};
}

void frmLayout::putBack(const Values& values)
{
    name_ = values.name;
    description_ = values.description;
    projection_ = values.projection;
    scaleBar_ = values.scaleBar;
    northArrow_ = values.northArrow;
    legend_ = values.legend;
    mapGrid_ = values.mapGrid;
    okEnabled_ = okRuleHolds();
}

void frmLayout::reset()
{
    nameEnabled_ = true;
    name_.clear();
    description_.clear();
    projection_.clear();
    scaleBar_ = northArrow_ = legend_ = mapGrid_ = false;
    frameColor_.reset();
    borderColor_.reset();
    // Taken after the fields are cleared, so accepted_.name is empty and cancel() treats the map
    // as new.
    accepted_ = current();
    caption_ = "Map Properties";
    windowState_ = WindowState::Normal;
    showOrder_ = host_.nextShowOrder();
    okEnabled_ = okRuleHolds();
    host_.setOpen(true);
    focus_ = "txtName";
}

bool frmLayout::ok()
{
    if (const char* problem = NameCharacterProblem(name_)) {
        host_.ui().beep();
        host_.ui().showMessage(problem, kTitleError, common::MessageIcon::Exclamation);
        focus_ = "txtName";
        return false;
    }
    accepted_ = current();
    host_.refreshCommands();
    host_.setChanged(true);
    caption_ = name_;
    nameEnabled_ = false;
    windowState_ = WindowState::Minimized;
    return true;
}

void frmLayout::cancel()
{
    if (accepted_.name.empty()) {
        name_.clear();
        host_.abandonNewMap();
        return;
    }
    // ok() marks the document as changed, so the earlier flag is kept here and set again
    // afterwards: cancelling leaves it as it was.
    const bool wasChanged = host_.changed();
    putBack(accepted_);
    ok();
    host_.setChanged(wasChanged);
}

void frmLayout::closeBox()
{
    if (!accepted_.name.empty()) putBack(accepted_);
    // Minimised as the person minimises it: an accepted map shows its bare name.
    minimize();
}

void frmLayout::restore()
{
    windowState_ = WindowState::Normal;
    showOrder_ = host_.nextShowOrder();
    // A bare name such as "Roads" becomes "Map Properties - Roads"; a caption that already starts
    // with "Map P" is kept.
    if (caption_.rfind("Map P", 0) != 0) caption_ = "Map Properties - " + name_;
}

void frmLayout::minimize()
{
    windowState_ = WindowState::Minimized;
    // A minimised accepted window shows the bare map name.
    if (!accepted_.name.empty()) caption_ = name_;
}

void frmLayout::activated()
{
    if (nameEnabled_) focus_ = "txtName";
}

} // namespace editors
