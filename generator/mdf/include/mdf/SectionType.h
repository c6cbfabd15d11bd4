// SectionType: one section type word of the MDF (DATASOURCE, FEATURESET,
// FEATUREVIEW, THRESHOLD, DISPLAYSET, DISPLAYRULE) with the field
// specifications of its sections and the definitions read so far.
//
// Loading a section: ReadSection finds or makes the definition, then
// LoadDefinition loads one value per field specification (in the name
// map's order) and lets the definition resolve what it keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mdf/Definition.h"
#include "mdf/FieldSpec.h"
#include "mdf/NameMap.h"

namespace mdf {

class MapDefinition;

// Type words.
inline constexpr const char* kDataSourceWord = "DATASOURCE";
inline constexpr const char* kFeatureSetWord = "FEATURESET";
inline constexpr const char* kFeatureViewWord = "FEATUREVIEW";
inline constexpr const char* kThresholdWord = "THRESHOLD";
inline constexpr const char* kDisplaySetWord = "DISPLAYSET";
inline constexpr const char* kDisplayRuleWord = "DISPLAYRULE";
inline constexpr const char* kMapSection = "PLX_MAPTYPE";

// The first run of non-blank characters of a section name, upper-cased;
// none when the name is blank.
std::optional<std::string> TypeWord(std::string_view sectionName);
// The definition name: what follows the type word and its blanks, without
// trailing blanks, upper-cased; none when nothing follows the type word.
std::optional<std::string> DefinitionName(std::string_view sectionName);

class SectionType {
public:
    SectionType(MapDefinition& map, std::string word) : map_(map), word_(std::move(word)) {}
    virtual ~SectionType() = default;
    SectionType(const SectionType&) = delete;
    SectionType& operator=(const SectionType&) = delete;

    MapDefinition& Map() const { return map_; }
    const std::string& Word() const { return word_; }

    // A new definition of the type's class, owned by the type but not yet
    // entered in the definition map; nullptr when none can be made.
    virtual Definition* CreateDefinition(const std::string& sectionName) = 0;
    // Loads the fields of the definition's section: a result code.
    virtual int LoadDefinition(Definition& definition);
    // Reads one section of this type: a result code (1 when the section
    // has no definition name).
    virtual int ReadSection(const std::string& sectionName);

    // Definition name (upper case) -> definition.
    NameMap<Definition>& Definitions() { return definitions_; }
    const NameMap<Definition>& Definitions() const { return definitions_; }
    Definition* Find(std::string_view name) const { return definitions_.Find(name); }

protected:
    // Stores a new definition in the type's ownership.
    template <typename D, typename... Args>
    D* Own(Args&&... args)
    {
        auto definition = std::make_unique<D>(std::forward<Args>(args)...);
        D* made = definition.get();
        owned_.push_back(std::move(definition));
        return made;
    }

    // Loads every field of the map, even after a failure: 0, or the first
    // non-zero result.
    int LoadFields(Definition& definition, const FieldSpecMap& specs);
    // One field: logs, makes, registers and parses the value; 13 when a
    // required field is not set, 10 when no value can be made, else 0.
    int LoadField(Definition& definition, const FieldSpec& fieldSpec);
    // Main fields, then Resolve.
    int LoadMainAndResolve(Definition& definition);

    FieldSpecMap mainSpecs_;

private:
    MapDefinition& map_;
    std::string word_;
    NameMap<Definition> definitions_;
    std::vector<std::unique_ptr<Definition>> owned_;
};

class DataSourceType : public SectionType {
public:
    explicit DataSourceType(MapDefinition& map);
    Definition* CreateDefinition(const std::string& sectionName) override;
    // TYPE, then by the type the OXA list (OXADIRECT) or the TALVEN list.
    int LoadDefinition(Definition& definition) override;

private:
    FieldSpecMap oxaSpecs_;
    FieldSpecMap talvenSpecs_;
    FieldSpecMap furtherSpecs_; // kept empty, as the TALVEN list
};

class FeatureSetType : public SectionType {
public:
    explicit FeatureSetType(MapDefinition& map);
    Definition* CreateDefinition(const std::string& sectionName) override;
    // CONNECT first (resolved), then CLASS and FEATURES: the kind of the
    // feature items depends on the connected data source.
    int LoadDefinition(Definition& definition) override;

private:
    FieldSpecMap extraSpecs_;
};

class FeatureViewType : public SectionType {
public:
    explicit FeatureViewType(MapDefinition& map);
    // Every view made, placeholder or not, takes the next serial number.
    Definition* CreateDefinition(const std::string& sectionName) override;

private:
    std::int32_t serialCounter_ = 0;
};

class ThresholdType : public SectionType {
public:
    explicit ThresholdType(MapDefinition& map);
    Definition* CreateDefinition(const std::string& sectionName) override;
};

class DisplaySetType : public SectionType {
public:
    explicit DisplaySetType(MapDefinition& map);
    Definition* CreateDefinition(const std::string& sectionName) override;
};

class DisplayRuleType : public SectionType {
public:
    explicit DisplayRuleType(MapDefinition& map);
    Definition* CreateDefinition(const std::string& sectionName) override;
};

} // namespace mdf
