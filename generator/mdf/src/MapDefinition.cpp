// Loading the MDF into the map definition.

#include "mdf/MapDefinition.h"

#include "mdf/ResultCodes.h"

namespace mdf {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Rgb ParseMdfColor(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#') return {};
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return {}; // not a colour: black, as for any other malformed value
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {bytes[0], bytes[1], bytes[2]};
}

MapDefinition::MapDefinition(const std::string& mdfPath, report::ReportLog& report, int detailLevel)
    : path_(mdfPath), log_(report, detailLevel)
{
    dataSources_ = std::make_unique<DataSourceType>(*this);
    featureSets_ = std::make_unique<FeatureSetType>(*this);
    featureViews_ = std::make_unique<FeatureViewType>(*this);
    thresholds_ = std::make_unique<ThresholdType>(*this);
    displaySets_ = std::make_unique<DisplaySetType>(*this);
    displayRules_ = std::make_unique<DisplayRuleType>(*this);
}

MapDefinition::~MapDefinition() = default;

std::optional<std::string> MapDefinition::ReadValue(std::string_view section, std::string_view key) const
{
    if (!file_) return std::nullopt;
    std::optional<std::string> value = file_->Value(section, key);
    if (value && !value->empty() && value->front() == '!') return std::nullopt;
    return value;
}

const std::vector<std::string>& MapDefinition::SectionNames() const
{
    static const std::vector<std::string> kNone;
    return file_ ? file_->SectionNames() : kNone;
}

int MapDefinition::Load()
{
    log_.LogText(report::LogLevel::Trace, "Initializing MDF file", path_);

    // The type map's entry order is fixed; it decides the map's iteration order.
    types_.Clear();
    types_.Set(kDataSourceWord, dataSources_.get());
    types_.Set(kDisplaySetWord, displaySets_.get());
    types_.Set(kThresholdWord, thresholds_.get());
    types_.Set(kFeatureSetWord, featureSets_.get());
    types_.Set(kFeatureViewWord, featureViews_.get());
    types_.Set(kDisplayRuleWord, displayRules_.get());

    // A file that cannot be read has no sections, as an empty one.
    file_ = common::IniFile::Load(path_);

    description_ = ReadValue(kMapSection, "DESCRIPTION");
    seedFile_ = ReadValue(kMapSection, "SEEDFILE");
    frameColor_ = ParseMdfColor(ReadValue(kMapSection, "FRAMECOLOR").value_or(""));
    borderColor_ = ParseMdfColor(ReadValue(kMapSection, "BORDERCOLOR").value_or(""));

    const std::vector<std::string>& sections = SectionNames();
    if (sections.empty()) {
        log_.LogText(report::LogLevel::Error, "Invalid MDF File", path_);
        return kNoMemory;
    }

    for (const std::string& section : sections) {
        const std::optional<std::string> word = TypeWord(section);
        if (!word) continue;
        log_.LogText(report::LogLevel::Note, "Parsing Section", section);
        SectionType* type = FindType(*word);
        if (type == nullptr) continue; // the map section, AUTOSCALE and unknown words
        const int result = type->ReadSection(section);
        if (!seedFile_) seedFile_ = ReadValue(section, "SEEDFILE");
        if (result != kOk) return result;
    }
    return kOk;
}

std::unique_ptr<MapDefinition> LoadMapDefinition(const std::string& mdfPath, report::ReportLog& report,
                                                 int detailLevel, int* result)
{
    auto map = std::make_unique<MapDefinition>(mdfPath, report, detailLevel);
    const int code = map->Load();
    if (result != nullptr) *result = code;
    if (code != kOk) return nullptr;
    return map;
}

} // namespace mdf
