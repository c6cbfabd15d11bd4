#include "service/PictureConverter.h"

namespace service {

bool CgmOnlyConverter::convert(MapFormat format, const ConversionInput& input, std::string* output,
                               std::string* error) const
{
    if (format != MapFormat::Cgm) {
        if (error) *error = "no converter for " + std::string(ExtensionOf(format));
        return false;
    }
    *output = input.cgm;
    return true;
}

} // namespace service
