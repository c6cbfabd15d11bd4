// Definition: one section of the MDF (or a placeholder made by a forward
// link), with its field values and what it keeps of them.
//
// A placeholder has the section name "!" and an empty value map until its
// section is read; it is the same object the links already point to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mdf/DisplayAttributes.h"
#include "mdf/FieldValue.h"
#include "mdf/NameMap.h"

namespace mdf {

class MapDefinition;
class FeatureSpecValue;
class IntListValue;
class LinkValue;

// Section name of a definition made by a forward reference.
inline constexpr const char* kPlaceholderSection = "!";

class Definition {
public:
    Definition(MapDefinition& map, std::string sectionName) : map_(map), sectionName_(std::move(sectionName))
    {}
    virtual ~Definition() = default;
    Definition(const Definition&) = delete;
    Definition& operator=(const Definition&) = delete;

    MapDefinition& Map() const { return map_; }
    // The full section name as in the file, or "!" for a placeholder.
    const std::string& SectionName() const { return sectionName_; }
    bool IsPlaceholder() const { return sectionName_ == kPlaceholderSection; }

    // Gives the definition its section (when the name differs) and empties
    // the value map, ready for loading.
    virtual void Rename(const std::string& sectionName);
    // Takes from the field values what the definition keeps.
    virtual void Resolve() {}
    // Resets the kept values.
    virtual void Clear() {}

    NameMap<FieldValue>& Values() { return values_; }
    const NameMap<FieldValue>& Values() const { return values_; }
    FieldValue* Value(const std::string& key) const { return values_.Find(key); }
    // Takes ownership of a value made for this definition. Values stay alive
    // with the definition, also after a Rename empties the map.
    FieldValue& Adopt(std::unique_ptr<FieldValue> value);

private:
    MapDefinition& map_;
    std::string sectionName_;
    NameMap<FieldValue> values_;
    std::vector<std::unique_ptr<FieldValue>> ownedValues_;
};

class DataSource : public Definition {
public:
    using Definition::Definition;
    void Resolve() override;
    // 0 OXADIRECT, 1 TLVDIRECT, 2 PDX, -1 not set.
    std::int16_t Type() const { return type_; }
    // The FENTITY text (OXADIRECT sources), or none.
    std::optional<std::string> FentityText() const;

private:
    std::int16_t type_ = -1;
};

class FeatureSet : public Definition {
public:
    using Definition::Definition;
    void Resolve() override; // the CONNECT value
    // After the CLASS and FEATURES fields have loaded.
    void ResolveExtras();

    const FeatureSpecValue* Features() const { return features_; }
    const IntListValue* Classes() const { return classes_; }
    // The data source CONNECT names, or nullptr.
    DataSource* ConnectTarget() const;
    // The type of that data source, -1 when there is none.
    std::int16_t ConnectedSourceType() const;

private:
    const LinkValue* connect_ = nullptr;
    const FeatureSpecValue* features_ = nullptr;
    const IntListValue* classes_ = nullptr;
};

class DisplayRule;

class FeatureView : public Definition {
public:
    FeatureView(MapDefinition& map, std::string sectionName, std::int32_t serial)
        : Definition(map, std::move(sectionName)), serial_(serial)
    {}
    void Resolve() override;
    void Clear() override;

    FeatureSet* GetFeatureSet() const { return featureSet_; }
    DisplayRule* GetDisplayRule() const { return displayRule_; }
    // Order of first mention (section or reference), from 1.
    std::int32_t Serial() const { return serial_; }
    const std::optional<std::string>& ClickTemplate() const { return click_; }

    // BuildHotspotURL's memo (mdf/Selection.cpp): the template with the
    // values that many elements share substituted, and what they were.
    struct UrlStem {
        bool made = false;
        std::string click, site, session, source;
        std::int16_t sourceType = 0;
        std::string text;
    };
    UrlStem& HotspotUrlStem() const { return urlStem_; }

private:
    FeatureSet* featureSet_ = nullptr;
    DisplayRule* displayRule_ = nullptr;
    std::int32_t serial_;
    std::optional<std::string> click_;
    mutable UrlStem urlStem_;
};

class Threshold : public Definition {
public:
    using Definition::Definition;
    void Resolve() override;
    // Master units; negative = no bound.
    double MinWidth() const { return minWidth_; }
    double MaxWidth() const { return maxWidth_; }

private:
    double minWidth_ = -1.0;
    double maxWidth_ = -1.0;
};

class DisplaySet : public Definition {
public:
    using Definition::Definition;
    void Resolve() override;
    Threshold* GetThreshold() const { return threshold_; }
    // DISPLAY entries, then HOTSPOT, then MARKERS, each in list order.
    const std::vector<ViewEntry>& Entries() const { return entries_; }

private:
    Threshold* threshold_ = nullptr;
    std::vector<ViewEntry> entries_;
};

class DisplayRule : public Definition {
public:
    using Definition::Definition;
    void Resolve() override;
    void Clear() override;
    DisplayAttributes& Attributes() { return attributes_; }
    const DisplayAttributes& Attributes() const { return attributes_; }

private:
    DisplayAttributes attributes_;
};

} // namespace mdf
