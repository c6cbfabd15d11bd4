/*
 * Serves CGM alone, by handing the input bytes back unchanged as the one picture; other formats
 * are refused with an error naming their extension.
 */
#include "service/PictureConverter.h"

namespace service {

bool CgmOnlyConverter::convert(MapFormat format, const ConversionInput& input,
                               std::vector<ConvertedPicture>* pictures, std::vector<std::string>*,
                               std::string* error) const
{
    if (format != MapFormat::Cgm) {
        if (error) *error = "no converter for " + std::string(ExtensionOf(format));
        return false;
    }
    pictures->push_back({format, input.cgm});
    return true;
}

} // namespace service
