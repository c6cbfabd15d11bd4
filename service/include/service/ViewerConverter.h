// The viewer library's conversions of a map picture: SVG, PNG, the html page
// with its PNG and image map, and PDF, all in memory.
#pragma once

#include "service/PictureConverter.h"

namespace service {

class ViewerConverter : public PictureConverter {
public:
    bool makes(MapFormat) const override { return true; }
    bool convert(MapFormat format, const ConversionInput& input, std::vector<ConvertedPicture>* pictures,
                 std::vector<std::string>* warnings, std::string* error) const override;
};

} // namespace service
