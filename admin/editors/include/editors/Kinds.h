// The seven kinds of definition of a map definition and the texts that name
// each kind in its editor's caption, in messages and in the file.
#pragma once

#include <array>

namespace editors {

// In the document's storage order.
enum class Kind { DataSource, FeatureSet, FeatureView, DisplaySet, Threshold, DisplayRule, AutoscaleRule };

inline constexpr int kKindCount = 7;
inline constexpr std::array<Kind, kKindCount> kStorageOrder = {
    Kind::DataSource, Kind::FeatureSet,  Kind::FeatureView,  Kind::DisplaySet,
    Kind::Threshold,  Kind::DisplayRule, Kind::AutoscaleRule};

constexpr int IndexOf(Kind kind)
{
    return static_cast<int>(kind);
}

struct KindTexts {
    const char* formName;       // "frmDataSource"
    const char* newCaption;     // caption of a new editor: "New Data Source"
    const char* restoredPrefix; // caption of a restored accepted editor before its name: "Data Source "
    const char* duplicateWord;  // in "Duplicate name in Data Source form."
    const char* sectionWord;    // the section's type word in the file: "DATASOURCE"
    // The question of CheckDelete when others refer to a definition; null for
    // the kinds nothing refers to.
    const char* relatedData;
};

const KindTexts& TextsOf(Kind kind);

} // namespace editors
