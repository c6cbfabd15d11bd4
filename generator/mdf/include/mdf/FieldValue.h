// FieldValue: the value of one key in one definition. Each class reads its
// raw text from the MDF and parses it; the definition then picks the parsed
// values it keeps (Definition::Resolve).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mdf/FieldSpec.h"
#include "mdf/NameMap.h"

namespace mdf {

class Definition;
class FeatureView;

class FieldValue {
public:
    FieldValue(const FieldSpec& fieldSpec, Definition& owner) : fieldSpec_(fieldSpec), owner_(owner) {}
    virtual ~FieldValue() = default;
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;

    const FieldSpec& FieldSpecOf() const { return fieldSpec_; }
    Definition& Owner() const { return owner_; }

    // The key's text in the definition's section, or none (absent, or a
    // value beginning with '!').
    virtual std::optional<std::string> ReadRaw() const;
    // Stores the value in the map under its key; 0.
    virtual int Register(NameMap<FieldValue>& values);
    // Reads and checks the value: a result code (ResultCodes.h).
    virtual int Parse() = 0;

private:
    const FieldSpec& fieldSpec_;
    Definition& owner_;
};

class StringValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    int Parse() override; // 1 when absent
    const std::optional<std::string>& Text() const { return text_; }

private:
    std::optional<std::string> text_;
};

class EnumValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    int Parse() override; // 1 when absent or not one of the words
    // The word's number, or none.
    std::optional<int> Number() const { return number_; }

private:
    std::optional<int> number_;
};

class LinkValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    int Parse() override; // 1 absent, 11 no such type, 12 target not made
    Definition* Target() const { return target_; }

private:
    Definition* target_ = nullptr;
};

// One feature view of a display set with the role it has there.
struct ViewEntry {
    FeatureView* view = nullptr;
    ViewRole role = ViewRole::Display;
};

class ViewListValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    int Parse() override; // 1 when absent
    const std::vector<ViewEntry>& Entries() const { return entries_; }

private:
    std::vector<ViewEntry> entries_;
};

class IntListValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    // Every maximal run of decimal digits is one number, in order; other
    // characters only separate. 1 when absent.
    int Parse() override;
    const std::vector<std::int32_t>& Values() const { return values_; }

private:
    std::vector<std::int32_t> values_;
};

} // namespace mdf
