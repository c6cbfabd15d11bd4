// CheckBeforeSave.

#include "document/SaveChecks.h"

#include "common/Numbers.h"
#include "editors/Texts.h"

namespace document {

using namespace editors;

namespace {

constexpr const char* kOpenWindows = "Before saving, you should OK/Cancel all Web Map sub-forms\n"
                                     "to guarantee data integrity.\n\nContinue SAVE?";
constexpr const char* kNoLowerLimit = "You have no lower threshold limit of zero.  \n"
                                      "Map display errors may occur at very small scales.\n\nContinue SAVE?";
constexpr const char* kEditThreshold = "Edit this threshold now?";

// Looks at the layout window and at every live definition. Dead slots do not count, so a map
// without definitions depends on the layout alone.
bool AllMinimised(const MdfDocument& document)
{
    if (document.layout().windowState() != WindowState::Minimized) return false;
    for (Kind kind : kStorageOrder) {
        for (int slot = 1; slot <= document.slotCount(kind); ++slot) {
            const DefinitionEditor& editor = document.editor(kind, slot);
            if (editor.live() && editor.windowState() != WindowState::Minimized) return false;
        }
    }
    return true;
}

bool Ask(common::UserInterface& ui, const std::string& text)
{
    return ui.askYesNo(text, kTitleWarning, common::MessageIcon::Exclamation, true);
}

} // namespace

// Returns true when the save may go on. At most one of the three warnings is shown: open windows
// first, then the lower limit, then the upper one.
bool CheckBeforeSave(MdfDocument& document)
{
    common::UserInterface& ui = document.ui();
    if (!AllMinimised(document)) return Ask(ui, kOpenWindows);

    // The lowest minimum (an empty one counts as 0; the lowest slot on equal values).
    int lowest = 0;
    double lowestValue = 0;
    for (int slot = 1; slot <= document.slotCount(Kind::Threshold); ++slot) {
        const frmThreshold& threshold = document.threshold(slot);
        if (!threshold.live()) continue;
        const double value = common::ReadNumber(threshold.minimum());
        // Minima of 100, empty and 50 give slot 2 with the value 0. The strict comparison keeps
        // the earlier slot on a tie.
        if (lowest == 0 || value < lowestValue) {
            lowest = slot;
            lowestValue = value;
        }
    }

    int asked = 0;
    bool goOn = true;
    if (lowest == 0 || lowestValue > 0) {
        asked = lowest;
        goOn = Ask(ui, kNoLowerLimit);
    } else {
        int largest = 0;
        double largestValue = 0;
        for (int slot = 1; slot <= document.slotCount(Kind::Threshold); ++slot) {
            const frmThreshold& threshold = document.threshold(slot);
            if (!threshold.live()) continue;
            if (threshold.maximum().empty()) return true; // no upper limit somewhere
            const double value = common::ReadNumber(threshold.maximum());
            // A maximum that reads as 0 or less cannot become the largest.
            if (value > 0 && (largest == 0 || value > largestValue)) {
                largest = slot;
                largestValue = value;
            }
        }
        // If no maximum was above 0, the slot with the lowest minimum stands in. It is not 0 in
        // this branch, so the access below has a valid slot.
        asked = largest != 0 ? largest : lowest;
        goOn = Ask(
            ui, "Your largest threshold '" + document.threshold(asked).maximum() +
                    "' may not be large enough.\n"
                    "You may want to remove this upper limit by leaving this value blank.\n\nContinue SAVE?");
    }
    if (goOn) return true;
    // Offered after a refusal, and only if there is a threshold to edit. The save is given up
    // whatever the answer.
    if (asked != 0 && ui.askYesNo(kEditThreshold, kApplicationTitle, common::MessageIcon::None))
        document.threshold(asked).editMaximum();
    return false;
}

} // namespace document
