// Section types: their field specifications, reading a section and loading
// its fields.

#include "mdf/SectionType.h"

#include "common/IniFile.h"
#include "mdf/ElementIdentity.h"
#include "mdf/MapDefinition.h"
#include "mdf/ResultCodes.h"

namespace mdf {

std::optional<std::string> TypeWord(std::string_view sectionName)
{
    std::size_t begin = 0;
    while (begin < sectionName.size() && common::IsIniBlank(sectionName[begin])) ++begin;
    std::size_t end = begin;
    while (end < sectionName.size() && !common::IsIniBlank(sectionName[end])) ++end;
    if (end == begin) return std::nullopt;
    return common::UpperAscii(sectionName.substr(begin, end - begin));
}

std::optional<std::string> DefinitionName(std::string_view sectionName)
{
    std::size_t i = 0;
    while (i < sectionName.size() && common::IsIniBlank(sectionName[i])) ++i;
    while (i < sectionName.size() && !common::IsIniBlank(sectionName[i])) ++i;
    while (i < sectionName.size() && common::IsIniBlank(sectionName[i])) ++i;
    const std::string_view rest = common::TrimBlanks(sectionName.substr(i));
    if (rest.empty()) return std::nullopt;
    return common::UpperAscii(rest);
}

// ---------------------------------------------------------------------------
// Loading

int SectionType::ReadSection(const std::string& sectionName)
{
    const std::optional<std::string> name = DefinitionName(sectionName);
    if (!name) return kValueAbsent;
    Definition* definition = definitions_.Find(*name);
    if (definition != nullptr) {
        // Also how a placeholder made by a forward link gets its section.
        definition->Rename(sectionName);
    } else {
        definition = CreateDefinition(sectionName);
        if (definition == nullptr) return kValueAbsent;
        definitions_.Set(*name, definition);
    }
    return LoadDefinition(*definition);
}

int SectionType::LoadField(Definition& definition, const FieldSpec& fieldSpec)
{
    report::LoaderLog& log = map_.Log();
    log.LogText(report::LogLevel::Note, "Loading Field ", fieldSpec.Key());
    std::unique_ptr<FieldValue> made = fieldSpec.CreateValue(definition);
    if (!made) return kNoMemory;
    FieldValue& value = definition.Adopt(std::move(made));
    value.Register(definition.Values());
    const int code = value.Parse();
    if (code == kValueAbsent && fieldSpec.Required()) {
        log.LogSectionKey(report::LogLevel::Error, "Required Field Not Set", definition.SectionName(),
                          fieldSpec.Key());
        return kRequiredNotSet;
    }
    return kOk;
}

int SectionType::LoadFields(Definition& definition, const FieldSpecMap& specs)
{
    int result = kOk;
    specs.Map().ForEach([&](const std::string&, FieldSpec* fieldSpec) {
        const int code = LoadField(definition, *fieldSpec);
        if (result == kOk) result = code;
    });
    return result;
}

int SectionType::LoadMainAndResolve(Definition& definition)
{
    const int result = LoadFields(definition, mainSpecs_);
    if (result != kOk) return result;
    definition.Resolve();
    return kOk;
}

int SectionType::LoadDefinition(Definition& definition)
{
    return LoadMainAndResolve(definition);
}

// ---------------------------------------------------------------------------
// DATASOURCE

DataSourceType::DataSourceType(MapDefinition& map) : SectionType(map, kDataSourceWord)
{
    mainSpecs_.Add<EnumFieldSpec>("TYPE", true,
                                  std::unordered_map<std::string, int>{{"OXADIRECT", kSourceOxaDirect},
                                                                       {"TLVDIRECT", kSourceTalvenDirect},
                                                                       {"PDX", kSourcePdx}});
    oxaSpecs_.Add<StringFieldSpec>("SEEDFILE", false);
    oxaSpecs_.Add<LinkFieldSpec>("DISPLAYRULE", false, true, kDisplayRuleWord);
    oxaSpecs_.Add<StringFieldSpec>("FENTITY", true);
}

Definition* DataSourceType::CreateDefinition(const std::string& sectionName)
{
    return Own<DataSource>(Map(), sectionName);
}

int DataSourceType::LoadDefinition(Definition& definition)
{
    const int result = LoadMainAndResolve(definition);
    if (result != kOk) return result;
    switch (static_cast<DataSource&>(definition).Type()) {
    case kSourceOxaDirect:
        return LoadFields(definition, oxaSpecs_);
    case kSourceTalvenDirect:
        return LoadFields(definition, talvenSpecs_);
    default:
        return result;
    }
}

// ---------------------------------------------------------------------------
// FEATURESET

FeatureSetType::FeatureSetType(MapDefinition& map) : SectionType(map, kFeatureSetWord)
{
    mainSpecs_.Add<LinkFieldSpec>("CONNECT", true, true, kDataSourceWord);
    extraSpecs_.Add<IntListFieldSpec>("CLASS", false);
    extraSpecs_.Add<FeatureSpecFieldSpec>("FEATURES", false);
}

Definition* FeatureSetType::CreateDefinition(const std::string& sectionName)
{
    return Own<FeatureSet>(Map(), sectionName);
}

int FeatureSetType::LoadDefinition(Definition& definition)
{
    int result = LoadMainAndResolve(definition);
    if (result != kOk) return result;
    result = LoadFields(definition, extraSpecs_);
    if (result != kOk) return result;
    static_cast<FeatureSet&>(definition).ResolveExtras();
    return kOk;
}

// ---------------------------------------------------------------------------
// FEATUREVIEW, THRESHOLD, DISPLAYSET, DISPLAYRULE

FeatureViewType::FeatureViewType(MapDefinition& map) : SectionType(map, kFeatureViewWord)
{
    mainSpecs_.Add<LinkFieldSpec>("FEATURESET", true, true, kFeatureSetWord);
    mainSpecs_.Add<LinkFieldSpec>("DISPLAYRULE", false, true, kDisplayRuleWord);
    mainSpecs_.Add<StringFieldSpec>("CLICK", false);
}

Definition* FeatureViewType::CreateDefinition(const std::string& sectionName)
{
    return Own<FeatureView>(Map(), sectionName, ++serialCounter_);
}

ThresholdType::ThresholdType(MapDefinition& map) : SectionType(map, kThresholdWord)
{
    mainSpecs_.Add<StringFieldSpec>("MINWIDTH", false);
    mainSpecs_.Add<StringFieldSpec>("MAXWIDTH", false);
}

Definition* ThresholdType::CreateDefinition(const std::string& sectionName)
{
    return Own<Threshold>(Map(), sectionName);
}

DisplaySetType::DisplaySetType(MapDefinition& map) : SectionType(map, kDisplaySetWord)
{
    mainSpecs_.Add<LinkFieldSpec>("THRESHOLD", true, true, kThresholdWord);
    mainSpecs_.Add<ViewListFieldSpec>("DISPLAY", ViewRole::Display);
    mainSpecs_.Add<ViewListFieldSpec>("HOTSPOT", ViewRole::Hotspot);
    mainSpecs_.Add<ViewListFieldSpec>("MARKERS", ViewRole::Markers);
}

Definition* DisplaySetType::CreateDefinition(const std::string& sectionName)
{
    return Own<DisplaySet>(Map(), sectionName);
}

DisplayRuleType::DisplayRuleType(MapDefinition& map) : SectionType(map, kDisplayRuleWord)
{
    for (const char* key :
         {"COLOR", "WEIGHT", "STYLE", "FONTMAP", "FONT", "FONTCHAR", "CHARSIZE", "FILLCOLOR", "COLORMAP"})
        mainSpecs_.Add<StringFieldSpec>(key, false);
}

Definition* DisplayRuleType::CreateDefinition(const std::string& sectionName)
{
    return Own<DisplayRule>(Map(), sectionName);
}

} // namespace mdf
