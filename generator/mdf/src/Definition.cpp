// Definitions: renaming, and what each class keeps of its field values.

#include "mdf/Definition.h"

#include <cstdio>

#include "mdf/FeatureSpec.h"
#include "mdf/MapDefinition.h"

namespace mdf {

namespace {

// Turns the parsed field values of a section into the typed members that selection and matching
// read. Each Resolve looks its values up by key, casts them to the class it expects and keeps
// pointers, numbers or texts, so it must run after the section's fields are loaded. A missing key
// or a value of another class gives null here, and the member then stays unset.
const StringValue* StringAt(const Definition& definition, const char* key)
{
    return dynamic_cast<const StringValue*>(definition.Value(key));
}

const LinkValue* LinkAt(const Definition& definition, const char* key)
{
    return dynamic_cast<const LinkValue*>(definition.Value(key));
}

// Null in three cases alike: the field is missing, the link has no target, or the target is a
// definition of another class.
template <typename Target>
Target* LinkTarget(const Definition& definition, const char* key)
{
    const LinkValue* link = LinkAt(definition, key);
    return link ? dynamic_cast<Target*>(link->Target()) : nullptr;
}

} // namespace

// Only the lookup by key is emptied. The objects stay in ownedValues_, so a pointer taken by an
// earlier Resolve does not dangle.
void Definition::Rename(const std::string& sectionName)
{
    if (sectionName_ != sectionName) sectionName_ = sectionName;
    values_.Clear();
}

FieldValue& Definition::Adopt(std::unique_ptr<FieldValue> value)
{
    // Taken before the move, which leaves value null. The reference survives growth of the vector,
    // because only the owning pointers move. The value must not be null.
    FieldValue& adopted = *value;
    ownedValues_.push_back(std::move(value));
    return adopted;
}

void DataSource::Resolve()
{
    const auto* typeValue = dynamic_cast<const EnumValue*>(Value("TYPE"));
    // A TYPE that is missing or has no number gives -1.
    type_ = (typeValue && typeValue->Number()) ? static_cast<std::int16_t>(*typeValue->Number()) : -1;
}

std::optional<std::string> DataSource::FentityText() const
{
    const StringValue* fentity = StringAt(*this, "FENTITY");
    return fentity ? fentity->Text() : std::nullopt;
}

void FeatureSet::Resolve()
{
    connect_ = LinkAt(*this, "CONNECT");
}

// Separate from Resolve because parsing FEATURES asks ConnectedSourceType, which needs connect_ to
// be set already.
void FeatureSet::ResolveExtras()
{
    features_ = dynamic_cast<const FeatureSpecValue*>(Value("FEATURES"));
    classes_ = dynamic_cast<const IntListValue*>(Value("CLASS"));
}

DataSource* FeatureSet::ConnectTarget() const
{
    return connect_ ? dynamic_cast<DataSource*>(connect_->Target()) : nullptr;
}

std::int16_t FeatureSet::ConnectedSourceType() const
{
    const DataSource* source = ConnectTarget();
    return source ? source->Type() : kSourceUnknown;
}

void FeatureView::Clear()
{
    featureSet_ = nullptr;
    displayRule_ = nullptr;
    click_.reset();
}

void FeatureView::Resolve()
{
    // Drops the results of an earlier reading, so a CLICK missing this time does not keep its old
    // text.
    Clear();
    featureSet_ = LinkTarget<FeatureSet>(*this, "FEATURESET");
    displayRule_ = LinkTarget<DisplayRule>(*this, "DISPLAYRULE");
    if (const StringValue* click = StringAt(*this, "CLICK")) click_ = click->Text();
}

void Threshold::Resolve()
{
    // A negative bound means no limit on that side.
    minWidth_ = -1.0;
    maxWidth_ = -1.0;
    // The bounds are read as the C "%f" conversion reads them (a 32-bit
    // real); a text without a number leaves the bound unset.
    const auto read = [this](const char* key, double& bound) {
        const StringValue* value = StringAt(*this, key);
        if (value == nullptr || !value->Text() || value->Text()->empty()) return;
        float number = 0.0f;
        // "12.5 m" gives 12.5, while "wide" converts nothing and the bound stays -1.
        if (std::sscanf(value->Text()->c_str(), "%f", &number) == 1) bound = number;
    };
    read("MINWIDTH", minWidth_);
    read("MAXWIDTH", maxWidth_);
}

void DisplaySet::Resolve()
{
    threshold_ = LinkTarget<Threshold>(*this, "THRESHOLD");
    // Emptied first so that a section read twice does not list its views twice.
    entries_.clear();
    // The order of the keys counts: later matching entries overwrite earlier ones, so markers come
    // after hotspots, and hotspots after display views.
    for (const char* key : {"DISPLAY", "HOTSPOT", "MARKERS"}) {
        if (const auto* list = dynamic_cast<const ViewListValue*>(Value(key)))
            entries_.insert(entries_.end(), list->Entries().begin(), list->Entries().end());
    }
}

void DisplayRule::Clear()
{
    attributes_.Clear();
}

void DisplayRule::Resolve()
{
    Clear();
    // A value longer than its field is refused with an ERROR line and left
    // unset, rather than cut.
    const auto copy = [this](const char* key, std::string& field, std::size_t maximum) {
        const StringValue* value = StringAt(*this, key);
        if (value == nullptr || !value->Text()) return;
        // A text of exactly the maximum length is still accepted.
        if (value->Text()->size() > maximum) {
            Map().Log().LogSectionKey(report::LogLevel::Error, "Value Too Long", SectionName(), key);
            return;
        }
        field = *value->Text();
    };
    copy("COLOR", attributes_.color, kColorTextMax);
    copy("WEIGHT", attributes_.weight, kWeightTextMax);
    copy("STYLE", attributes_.style, kStyleTextMax);
    copy("FONT", attributes_.font, kFontTextMax);
    copy("FONTCHAR", attributes_.fontChar, kFontCharTextMax);
    copy("CHARSIZE", attributes_.charSize, kCharSizeTextMax);
    copy("FILLCOLOR", attributes_.fillColor, kFillColorTextMax);
    // The two map values are taken without a length check.
    if (const StringValue* fontMap = StringAt(*this, "FONTMAP")) attributes_.fontMap = fontMap->Text();
    if (const StringValue* colorMap = StringAt(*this, "COLORMAP")) attributes_.colorMap = colorMap->Text();
}

} // namespace mdf
