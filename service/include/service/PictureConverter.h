// Turning the generator's CGM picture into the other formats, in process.
// The service asks a converter which formats it makes; a format no converter
// makes is not served (404).
#pragma once

#include <string>
#include <vector>

#include "service/MapRequest.h"

namespace service {

struct ConversionInput {
    const std::string& cgm; // the picture's bytes
    std::string title;      // the html page's title
    // For the html page: the address of its picture, relative to the page
    // ("millbrook.png?bbox=...").
    std::string imageAddress;
};

struct ConvertedPicture {
    MapFormat format;
    std::string bytes;
};

class PictureConverter {
public:
    virtual ~PictureConverter() = default;
    virtual bool makes(MapFormat format) const = 0;
    // The picture in the format, and whatever else the same conversion made
    // (the html page comes with its PNG), into pictures. False with error
    // when it cannot be made. Called from several threads at once.
    virtual bool convert(MapFormat format, const ConversionInput& input,
                         std::vector<ConvertedPicture>* pictures, std::vector<std::string>* warnings,
                         std::string* error) const = 0;
};

} // namespace service
