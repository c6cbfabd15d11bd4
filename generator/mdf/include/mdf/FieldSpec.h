// FieldSpec: one key of a section type, and the kind of value it makes.
//
// Every section of a type gets one FieldValue per FieldSpec of the type;
// the value reads and checks its own text (FieldValue.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mdf/NameMap.h"

namespace mdf {

class Definition;
class FieldValue;

class FieldSpec {
public:
    FieldSpec(std::string key, bool required) : key_(std::move(key)), required_(required) {}
    virtual ~FieldSpec() = default;
    FieldSpec(const FieldSpec&) = delete;
    FieldSpec& operator=(const FieldSpec&) = delete;

    const std::string& Key() const { return key_; } // upper case
    bool Required() const { return required_; }

    // A new value of the matching class for the definition.
    virtual std::unique_ptr<FieldValue> CreateValue(Definition& definition) const = 0;

private:
    std::string key_;
    bool required_;
};

class StringFieldSpec : public FieldSpec {
public:
    using FieldSpec::FieldSpec;
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
};

// A word out of a fixed set, each with its number (compared in upper case).
class EnumFieldSpec : public FieldSpec {
public:
    EnumFieldSpec(std::string key, bool required, std::unordered_map<std::string, int> words)
        : FieldSpec(std::move(key), required), words_(std::move(words))
    {}
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
    const std::unordered_map<std::string, int>& Words() const { return words_; }

private:
    std::unordered_map<std::string, int> words_;
};

// The name of a definition of another section type.
class LinkFieldSpec : public FieldSpec {
public:
    LinkFieldSpec(std::string key, bool required, bool creates, std::string targetWord)
        : FieldSpec(std::move(key), required), creates_(creates), targetWord_(std::move(targetWord))
    {}
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
    // True when a missing target is made as a placeholder.
    bool Creates() const { return creates_; }
    const std::string& TargetWord() const { return targetWord_; }

private:
    bool creates_;
    std::string targetWord_;
};

// Role of a view entry of a display set.
enum class ViewRole : int { Display = 0, Hotspot = 1, Markers = 2 };

// A comma list of FEATUREVIEW names.
class ViewListFieldSpec : public FieldSpec {
public:
    ViewListFieldSpec(std::string key, ViewRole role) : FieldSpec(std::move(key), false), role_(role) {}
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
    ViewRole Role() const { return role_; }

private:
    ViewRole role_;
};

class IntListFieldSpec : public FieldSpec {
public:
    using FieldSpec::FieldSpec;
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
};

class FeatureSpecFieldSpec : public FieldSpec {
public:
    using FieldSpec::FieldSpec;
    std::unique_ptr<FieldValue> CreateValue(Definition& definition) const override;
};

// The field specifications of one list of a section type, owned, in a name
// map (its iteration order is the order in which the fields load).
class FieldSpecMap {
public:
    template <typename SpecType, typename... Args>
    SpecType& Add(Args&&... args)
    {
        auto made = std::make_unique<SpecType>(std::forward<Args>(args)...);
        SpecType& added = *made;
        map_.Set(added.Key(), &added);
        owned_.push_back(std::move(made));
        return added;
    }
    const NameMap<FieldSpec>& Map() const { return map_; }

private:
    NameMap<FieldSpec> map_;
    std::vector<std::unique_ptr<FieldSpec>> owned_;
};

} // namespace mdf
