// FEATURES grammar, the four kinds of feature items and their tests.

#include "mdf/FeatureSpec.h"

#include <iterator>
#include <limits>

#include "common/IniFile.h"
#include "mdf/Definition.h"
#include "mdf/MapDefinition.h"
#include "mdf/ResultCodes.h"

namespace mdf {

// Parses a FEATURES text into feature items and tests element identities against them. Parse cuts
// the text at commas into items and at colons into field positions, makes each item to suit the
// connected source's type, and passes each field to SetField, where numeric fields are converted
// here and most are range-checked. Matches then accepts an identity that fits one of the items,
// or, for an excluding list, one that fits none. The owner's CONNECT must be resolved before
// Parse, since it decides the kind of item.
std::int32_t FieldToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && common::IsIniBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One above the largest 32-bit number, so that -2147483648 can still be reached; a positive
    // 2147483648 comes back as 2147483647. Capping at each digit keeps the 64-bit sum from
    // overflowing on long input.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() + std::int64_t{1};
    std::int64_t value = 0;
    // Stops at the first other character: "12ab" gives 12, and a text without digits gives 0.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
        ++i;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value >= kLimit ? kLimit - 1 : value);
}

namespace {

// Reads a ranged 16-bit field; false when the number is outside the range.
bool SetRanged(std::int16_t& field, std::string_view text, int low, int high)
{
    const std::int32_t value = FieldToInt(text);
    // Checked before narrowing, so 70000 is refused instead of wrapping into 16 bits. A refused
    // field keeps its former value.
    if (value < low || value > high) return false;
    field = static_cast<std::int16_t>(value);
    return true;
}

bool Equal(int wanted, int actual)
{
    return wanted == kAnyField || wanted == actual;
}

} // namespace

int ElementFieldsItem::SetField(std::string_view text, int position)
{
    // The element fields in the order of the text, with their ranges.
    struct ElementField {
        std::int16_t ElementFieldsItem::*field;
        int low, high;
    };
    static constexpr ElementField kElementFields[] = {
        {&ElementFieldsItem::level, 0, 63},  {&ElementFieldsItem::elementType, 1, 127},
        {&ElementFieldsItem::weight, 0, 15}, {&ElementFieldsItem::color, 0, 255},
        {&ElementFieldsItem::style, 0, 7},   {&ElementFieldsItem::elementClass, 0, 1},
    };
    // The item's own fields come first, then the shared ones. With two own fields, position 3 is
    // table index 1, the element type. A position past the table is refused.
    const int own = OwnFieldCount();
    bool ok = false;
    if (position < own) {
        ok = SetOwnField(text, position);
    } else if (position - own < static_cast<int>(std::size(kElementFields))) {
        const ElementField& f = kElementFields[position - own];
        ok = SetRanged(this->*f.field, text, f.low, f.high);
    }
    return ok ? kOk : kItemFieldOutOfRange;
}

// All fields must agree; one set to kAnyField agrees with any value.
bool ElementFieldsItem::Matches(const ElementIdentity& identity) const
{
    const ElementSummary& s = identity.summary;
    return OwnFieldsMatch(identity) && Equal(elementType, s.type) && Equal(color, s.color) &&
           Equal(level, s.level) && Equal(weight, s.weight) && Equal(style, s.style) &&
           Equal(elementClass, s.elementClass);
}

bool OxaFeatureItem::SetOwnField(std::string_view text, int position)
{
    if (position == 0) {
        featureMslink = FieldToInt(text); // any number
        return true;
    }
    return SetRanged(attributeEntity, text, 0, 32767);
}

bool OxaFeatureItem::OwnFieldsMatch(const ElementIdentity& identity) const
{
    // Generic identities are tested by the OXA and the TALVEN items alike.
    if (identity.kind != kIdentityOxa && identity.kind != kIdentityGeneric) return false;
    return Equal(attributeEntity, identity.attributeEntity) &&
           (featureMslink == kAnyField || featureMslink == identity.featureMslink);
}

bool TalvenFeatureItem::SetOwnField(std::string_view text, int position)
{
    switch (position) {
    case 0:
        return SetRanged(firstShort, text, 0, 32767);
    case 1: {
        // Read as 16 bits because SetRanged needs that type; the range makes the cast to 8 bits
        // lossless.
        std::int16_t flag = 0;
        if (!SetRanged(flag, text, 0, 127)) return false;
        linkageFlag = static_cast<std::uint8_t>(flag);
        return true;
    }
    default:
        return SetRanged(secondShort, text, 0, 32767);
    }
}

bool TalvenFeatureItem::OwnFieldsMatch(const ElementIdentity& identity) const
{
    if (identity.kind != kIdentityTalven && identity.kind != kIdentityGeneric) return false;
    return Equal(firstShort, identity.firstShort) &&
           (linkageFlag == kAnyLinkageFlag || linkageFlag == identity.linkageFlag) &&
           Equal(secondShort, identity.secondShort);
}

int TextFeatureItem::SetField(std::string_view text, int position)
{
    // The item is a single text, so "a:b" keeps "a" and has "b" refused.
    if (position != 0) return kItemFieldOutOfRange;
    text_ = std::string(text);
    return kOk;
}

bool TextFeatureItem::Matches(const ElementIdentity& identity) const
{
    // A Pdx item fits no identity, so an excluding list of such items accepts every element.
    if (flavour_ == Flavour::Pdx) return false;
    return identity.kind == kIdentitySessionMarker && identity.markerName == text_;
}

std::unique_ptr<FeatureItem> MakeFeatureItem(std::int16_t sourceType)
{
    switch (sourceType) {
    case kSourceOxaDirect:
        return std::make_unique<OxaFeatureItem>();
    case kSourceTalvenDirect:
        return std::make_unique<TalvenFeatureItem>();
    case kSourcePdx:
        return std::make_unique<TextFeatureItem>(TextFeatureItem::Flavour::Pdx);
    default:
        return std::make_unique<TextFeatureItem>(TextFeatureItem::Flavour::Markers);
    }
}

int FeatureSpecValue::Parse()
{
    // Starts afresh so that a second parse does not add to the first. If the value is absent, the
    // list stays empty and accepts everything.
    exclude_ = false;
    items_.clear();
    const std::optional<std::string> raw = ReadRaw();
    if (!raw) return kValueAbsent;

    const auto* featureSet = dynamic_cast<const FeatureSet*>(&Owner());
    const std::int16_t sourceType = featureSet ? featureSet->ConnectedSourceType() : kSourceUnknown;
    MapDefinition& map = Owner().Map();

    const std::string& text = *raw;
    const std::size_t n = text.size();
    std::unique_ptr<FeatureItem> item;
    bool fieldSeen = false;
    int position = 0;
    int result = kOk;
    std::size_t i = 0;
    for (;;) {
        if (i == n || text[i] == ',') {
            // An item exists only once a field was read, so ",," adds nothing. The move leaves
            // item null, and the next field makes a new one.
            if (item) items_.push_back(std::move(item));
            position = 0;
            if (i == n) break;
            ++i;
            continue;
        }
        const char c = text[i];
        if (common::IsIniBlank(c)) {
            // Only a minus before the first field excludes, and it does so for the whole list:
            // "-5,7" rejects both 5 and 7. In "5,-7" the minus belongs to the number.
            ++i;
        } else if (c == '-' && !fieldSeen) {
            exclude_ = true;
            ++i;
        } else if (c == ':') {
            // An empty field only advances the position: "12::3" sets positions 0 and 2 and leaves
            // 1 as it was made.
            ++position;
            ++i;
        } else {
            std::size_t end = i;
            while (end < n && text[end] != ':' && text[end] != ',') ++end;
            const std::string_view field = common::TrimBlanks(std::string_view(text).substr(i, end - i));
            fieldSeen = true;
            if (!item) item = MakeFeatureItem(sourceType);
            // A refused field is logged and changes the result, but parsing goes on and the item
            // stays in the list.
            if (item->SetField(field, position) != kOk) {
                const std::string message = "Invalid Feature Specification: " + std::string(field) +
                                            " at position " + std::to_string(position);
                map.Log().LogMessage(report::LogLevel::Error, message);
                result = kValueAbsent;
            }
            // Leaves i on the separator or at the end, which the next turn handles.
            i = end;
        }
    }
    return result;
}

bool FeatureSpecValue::Matches(const ElementIdentity& identity) const
{
    // An empty list accepts every identity, so a lone "-" rejects every one.
    bool matched = items_.empty();
    for (const auto& item : items_) {
        if (item->Matches(identity)) {
            matched = true;
            break;
        }
    }
    return exclude_ ? !matched : matched;
}

} // namespace mdf
