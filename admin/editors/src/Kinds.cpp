// The texts of the seven kinds.

#include "editors/Kinds.h"

namespace editors {

namespace {

// Keeps the window, caption and message texts of each kind in one table and hands out a row by
// kind. The rows must stand in the order that IndexOf() numbers the kinds, as the lookup has no
// other link between them. Display Set and Autoscale have a null last text, so test it before use.
constexpr std::array<KindTexts, kKindCount> kTexts = {{
    {"frmDataSource", "New Data Source", "Data Source ", "Data Source", "DATASOURCE",
     "Data Source contains related data."},
    {"frmFeature", "New Feature Set", "Feature Set ", "Feature Set", "FEATURESET",
     "Feature Set contains related data."},
    {"frmFeatView", "New Feature View", "Feature View ", "Feature View", "FEATUREVIEW",
     "Feature View contains related data."},
    {"frmDisplay", "New Display Set", "Display Set ", "Display Set", "DISPLAYSET", nullptr},
    {"frmThreshold", "New Threshold", "Threshold ", "Threshold", "THRESHOLD",
     "Threshold contains related data."},
    {"frmDisplayRule", "New Display Rule", "Display Rule ", "Display Rule", "DISPLAYRULE",
     "Display Rule contains related data."},
    {"frmAutoScale", "New Autoscale Rule", "Autoscale ", "AutoScale", "AUTOSCALE", nullptr},
}};

} // namespace

const KindTexts& TextsOf(Kind kind)
{
    // The row is static data, so the reference stays valid.
    return kTexts[static_cast<std::size_t>(IndexOf(kind))];
}

} // namespace editors
