// The FEATURES value of a feature set: an exclude flag and a list of
// feature items, and the items themselves.
//
// The kind of item is chosen by the data-source type of the feature set's
// CONNECT target when the item is made:
//   OXADIRECT -> OxaFeatureItem, TLVDIRECT -> TalvenFeatureItem,
//   PDX -> TextFeatureItem (PDX), anything else -> TextFeatureItem (markers).
// Grammar: items are separated by ',', fields by ':'; blanks are skipped;
// a '-' before the first field of the whole text marks exclusion. A field
// out of range is logged ("Invalid Feature Specification: %s at position
// %d") and leaves that field at "any".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mdf/ElementIdentity.h"
#include "mdf/FieldValue.h"

namespace mdf {

class FeatureItem {
public:
    virtual ~FeatureItem() = default;
    // Sets the field at the position (0-based) from its text: 0, or 14 when
    // the position or the value is out of range.
    virtual int SetField(std::string_view text, int position) = 0;
    virtual bool Matches(const ElementIdentity& identity) const = 0;
};

// "Any" for the 16- and 32-bit fields of the numeric items.
inline constexpr int kAnyField = -1;
inline constexpr int kAnyLinkageFlag = 255;

// The numeric items: the fields of their own kind first, then the element
// fields in this order: level, element type, weight, colour, style, class.
// An item matches an identity of its kind (or a generic one) whose fields
// equal every field that is not "any".
class ElementFieldsItem : public FeatureItem {
public:
    int SetField(std::string_view text, int position) final;
    bool Matches(const ElementIdentity& identity) const final;

    std::int16_t elementType = kAnyField;
    std::int16_t color = kAnyField;
    std::int16_t level = kAnyField;
    std::int16_t weight = kAnyField;
    std::int16_t style = kAnyField;
    std::int16_t elementClass = kAnyField;

private:
    // How many fields of the kind's own come before the element fields.
    virtual int OwnFieldCount() const = 0;
    // Sets the own field at the position; false when the value is out of range.
    virtual bool SetOwnField(std::string_view text, int position) = 0;
    // True when the identity is of the item's kind and its own fields match.
    virtual bool OwnFieldsMatch(const ElementIdentity& identity) const = 0;
};

class OxaFeatureItem : public ElementFieldsItem {
public:
    std::int16_t attributeEntity = kAnyField;
    std::int32_t featureMslink = kAnyField;

private:
    int OwnFieldCount() const override { return 2; } // MSLINK, entity
    bool SetOwnField(std::string_view text, int position) override;
    bool OwnFieldsMatch(const ElementIdentity& identity) const override;
};

class TalvenFeatureItem : public ElementFieldsItem {
public:
    std::int16_t firstShort = kAnyField;
    std::uint8_t linkageFlag = kAnyLinkageFlag;
    std::int16_t secondShort = kAnyField;

private:
    int OwnFieldCount() const override { return 3; } // first short, flag, second short
    bool SetOwnField(std::string_view text, int position) override;
    bool OwnFieldsMatch(const ElementIdentity& identity) const override;
};

class TextFeatureItem : public FeatureItem {
public:
    enum class Flavour { Pdx, Markers };
    explicit TextFeatureItem(Flavour flavour) : flavour_(flavour) {}
    int SetField(std::string_view text, int position) override;
    // Markers: a session-marker identity whose marker name equals the text
    // exactly. PDX: nothing (no PDX identity is ever built).
    bool Matches(const ElementIdentity& identity) const override;

    Flavour ItemFlavour() const { return flavour_; }
    const std::string& Text() const { return text_; }

private:
    Flavour flavour_;
    std::string text_;
};

// A new item of the kind for the data-source type.
std::unique_ptr<FeatureItem> MakeFeatureItem(std::int16_t sourceType);

// The C library's atoi on a field: optional blanks, an optional sign and
// the leading digits (0 when there are none); saturates at the 32-bit range.
std::int32_t FieldToInt(std::string_view text);

class FeatureSpecValue : public FieldValue {
public:
    using FieldValue::FieldValue;
    // 0, 1 (absent, or some field invalid) or 10.
    int Parse() override;
    // True when the list is empty or some item matches; inverted when the
    // exclude flag is set.
    bool Matches(const ElementIdentity& identity) const;

    bool Exclude() const { return exclude_; }
    const std::vector<std::unique_ptr<FeatureItem>>& Items() const { return items_; }

private:
    bool exclude_ = false;
    std::vector<std::unique_ptr<FeatureItem>> items_;
};

} // namespace mdf
