// Making an editor's view.

#include "editors/view/Views.h"

#include "frmAutoScale.h"
#include "frmDataSource.h"
#include "frmDisplay.h"
#include "frmDisplayRule.h"
#include "frmFeatView.h"
#include "frmFeature.h"
#include "frmLayout.h"
#include "frmThreshold.h"

namespace editors::view {

// Picks the view class that fits an editor model by its kind and returns it as the caller's own
// object. The casts are unchecked, so kind() must agree with the real type of the editor. The data
// source, display set, display rule and autoscale views keep a reference to the model, so the
// editor must outlive them.
std::unique_ptr<EditorView> MakeEditorView(DefinitionEditor& editor, FileDialogs& dialogs)
{
    switch (editor.kind()) {
    case Kind::DataSource:
        return std::make_unique<frmDataSource>(static_cast<editors::frmDataSource&>(editor), dialogs);
    case Kind::FeatureSet:
        return std::make_unique<frmFeature>(static_cast<editors::frmFeature&>(editor), dialogs);
    case Kind::FeatureView:
        return std::make_unique<frmFeatView>(static_cast<editors::frmFeatView&>(editor), dialogs);
    case Kind::DisplaySet:
        return std::make_unique<frmDisplay>(static_cast<editors::frmDisplay&>(editor), dialogs);
    case Kind::Threshold:
        return std::make_unique<frmThreshold>(static_cast<editors::frmThreshold&>(editor), dialogs);
    case Kind::DisplayRule:
        return std::make_unique<frmDisplayRule>(static_cast<editors::frmDisplayRule&>(editor), dialogs);
    // Breaks out to the final return, which gives the function a value on every path. A new kind
    // needs its own case, or it ends up there and is cast to the autoscale editor.
    case Kind::AutoscaleRule:
        break;
    }
    return std::make_unique<frmAutoScale>(static_cast<editors::frmAutoScale&>(editor), dialogs);
}

std::unique_ptr<EditorView> MakeLayoutView(editors::frmLayout& layout, FileDialogs& dialogs)
{
    return std::make_unique<frmLayout>(layout, dialogs);
}

} // namespace editors::view
