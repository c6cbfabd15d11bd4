// Parsing of the plain field values: texts, enum words, links, view lists
// and integer lists.

#include "mdf/FieldValue.h"

#include <limits>

#include "common/IniFile.h"
#include "mdf/Definition.h"
#include "mdf/MapDefinition.h"
#include "mdf/ResultCodes.h"

namespace mdf {

std::optional<std::string> FieldValue::ReadRaw() const
{
    return owner_.Map().ReadValue(owner_.SectionName(), fieldSpec_.Key());
}

int FieldValue::Register(NameMap<FieldValue>& values)
{
    values.Set(fieldSpec_.Key(), this);
    return kOk;
}

int StringValue::Parse()
{
    text_ = ReadRaw();
    return text_ ? kOk : kValueAbsent;
}

int EnumValue::Parse()
{
    number_.reset();
    const std::optional<std::string> raw = ReadRaw();
    if (!raw) return kValueAbsent;
    const auto& words = static_cast<const EnumFieldSpec&>(FieldSpecOf()).Words();
    const auto found = words.find(common::UpperAscii(*raw));
    if (found == words.end()) return kValueAbsent;
    number_ = found->second;
    return kOk;
}

int LinkValue::Parse()
{
    target_ = nullptr;
    const std::optional<std::string> raw = ReadRaw();
    if (!raw) return kValueAbsent;

    const auto& fieldSpec = static_cast<const LinkFieldSpec&>(FieldSpecOf());
    MapDefinition& map = Owner().Map();
    SectionType* targetType = map.FindType(fieldSpec.TargetWord());
    if (targetType == nullptr) {
        map.Log().LogText(report::LogLevel::Error, "No section of type", fieldSpec.TargetWord());
        return kTargetTypeUnknown;
    }

    const std::string name = common::UpperAscii(*raw);
    target_ = targetType->Find(name);
    if (target_ == nullptr && fieldSpec.Creates()) {
        target_ = targetType->CreateDefinition(kPlaceholderSection);
        if (target_ != nullptr) targetType->Definitions().Set(name, target_);
    }
    if (target_ == nullptr) {
        map.Log().LogText(report::LogLevel::Error, "Unable to link to Section ", *raw);
        return kLinkTargetNotMade;
    }
    return kOk;
}

int ViewListValue::Parse()
{
    entries_.clear();
    const std::optional<std::string> raw = ReadRaw();
    if (!raw) return kValueAbsent;

    const ViewRole role = static_cast<const ViewListFieldSpec&>(FieldSpecOf()).Role();
    MapDefinition& map = Owner().Map();
    const std::string& text = *raw;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // A name starts at its first non-blank character and keeps every
        // character up to the comma, inner and trailing blanks included.
        std::size_t first = start;
        while (first < comma && common::IsIniBlank(text[first])) ++first;
        if (first < comma) {
            const std::string name = text.substr(first, comma - first);
            SectionType* views = map.FindType(kFeatureViewWord);
            if (views == nullptr) {
                map.Log().LogMessage(report::LogLevel::Error, "No section of type FEATUREVIEW");
            } else {
                const std::string key = common::UpperAscii(name);
                Definition* view = views->Find(key);
                if (view == nullptr) {
                    view = views->CreateDefinition(kPlaceholderSection);
                    if (view != nullptr) views->Definitions().Set(key, view);
                }
                if (view == nullptr)
                    map.Log().LogText(report::LogLevel::Error, "Unable to link to FEATUREVIEW Section ",
                                      name);
                else
                    entries_.push_back({static_cast<FeatureView*>(view), role});
            }
        }
        start = comma + 1;
    }
    return kOk;
}

int IntListValue::Parse()
{
    values_.clear();
    const std::optional<std::string> raw = ReadRaw();
    if (!raw) return kValueAbsent;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::string& text = *raw;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        // A number too large for 32 bits is kept at the largest value.
        std::int64_t number = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number = number * 10 + (text[i] - '0');
            if (number > kMax) number = kMax + 1;
            ++i;
        }
        values_.push_back(static_cast<std::int32_t>(number > kMax ? kMax : number));
    }
    return kOk;
}

} // namespace mdf
