// Field specifications make the value of their class.

#include "mdf/FieldSpec.h"

#include "mdf/FeatureSpec.h"
#include "mdf/FieldValue.h"

namespace mdf {

std::unique_ptr<FieldValue> StringFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<StringValue>(*this, definition);
}

std::unique_ptr<FieldValue> EnumFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<EnumValue>(*this, definition);
}

std::unique_ptr<FieldValue> LinkFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<LinkValue>(*this, definition);
}

std::unique_ptr<FieldValue> ViewListFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<ViewListValue>(*this, definition);
}

std::unique_ptr<FieldValue> IntListFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<IntListValue>(*this, definition);
}

std::unique_ptr<FieldValue> FeatureSpecFieldSpec::CreateValue(Definition& definition) const
{
    return std::make_unique<FeatureSpecValue>(*this, definition);
}

} // namespace mdf
