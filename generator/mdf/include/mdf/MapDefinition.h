// MapDefinition: the generator's loaded MDF. One section type per type
// word, each holding its definitions by upper-cased name, with links
// resolved; the map section's description, seed file and colours; and the
// run's session name and site address for the URL templates.
//
// Loaded once per run by LoadMapDefinition and kept until the run ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/IniFile.h"
#include "mdf/DisplayAttributes.h"
#include "mdf/NameMap.h"
#include "mdf/SectionType.h"
#include "report/ReportLog.h"

namespace mdf {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// "#rrggbb" (exactly 7 characters, '#' first) -> the colour; anything else
// gives black.
Rgb ParseMdfColor(std::string_view text);

class MapDefinition {
public:
    // The loader's lines go to `report` (which must outlive the map
    // definition) at the detail level.
    MapDefinition(const std::string& mdfPath, report::ReportLog& report, int detailLevel);
    ~MapDefinition();
    MapDefinition(const MapDefinition&) = delete;
    MapDefinition& operator=(const MapDefinition&) = delete;

    // Reads the file into the model: a result code (ResultCodes.h).
    int Load();

    // The value of a key in a section of the MDF, or none when absent or
    // beginning with '!'. Texts of any length come back whole.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    // All section names in file order.
    const std::vector<std::string>& SectionNames() const;

    // Type word -> section type.
    const NameMap<SectionType>& SectionTypes() const { return types_; }
    SectionType* FindType(std::string_view word) const { return types_.Find(word); }
    DataSourceType& DataSources() const { return *dataSources_; }
    FeatureSetType& FeatureSets() const { return *featureSets_; }
    FeatureViewType& FeatureViews() const { return *featureViews_; }
    ThresholdType& Thresholds() const { return *thresholds_; }
    DisplaySetType& DisplaySets() const { return *displaySets_; }
    DisplayRuleType& DisplayRules() const { return *displayRules_; }

    const std::string& Path() const { return path_; }
    report::LoaderLog& Log() { return log_; }

    void SetSessionName(std::string_view name) { sessionName_ = name; }
    void SetSiteAddress(std::string_view address) { siteAddress_ = address; }
    const std::string& SessionName() const { return sessionName_; }
    const std::string& SiteAddress() const { return siteAddress_; }

    const std::optional<std::string>& Description() const { return description_; }
    const std::optional<std::string>& SeedFile() const { return seedFile_; }
    Rgb FrameColor() const { return frameColor_; }
    Rgb BorderColor() const { return borderColor_; }

    // The records handed out for views without a display rule; emptied by
    // whoever hands them out.
    DisplayAttributes& DefaultDrawAttributes() { return defaultDraw_; }
    DisplayAttributes& DefaultHotspotAttributes() { return defaultHotspot_; }

private:
    std::string path_;
    report::LoaderLog log_;
    std::optional<common::IniFile> file_;
    NameMap<SectionType> types_;
    std::unique_ptr<DataSourceType> dataSources_;
    std::unique_ptr<FeatureSetType> featureSets_;
    std::unique_ptr<FeatureViewType> featureViews_;
    std::unique_ptr<ThresholdType> thresholds_;
    std::unique_ptr<DisplaySetType> displaySets_;
    std::unique_ptr<DisplayRuleType> displayRules_;
    std::string sessionName_;
    std::string siteAddress_;
    std::optional<std::string> description_;
    std::optional<std::string> seedFile_;
    Rgb frameColor_;
    Rgb borderColor_;
    DisplayAttributes defaultDraw_;
    DisplayAttributes defaultHotspot_;
};

// Loads the MDF: the map definition, or nullptr when the load failed (the
// loader has logged why). The result code goes to *result when given.
// The loader's lines go to the run's report log at the detail level.
std::unique_ptr<MapDefinition> LoadMapDefinition(const std::string& mdfPath, report::ReportLog& report,
                                                 int detailLevel, int* result = nullptr);

} // namespace mdf
