// The formats through viewer::writeSvg, writePng and writePdf with their
// default sizes, the same the command-line converters use, so a picture the
// service serves is the one cgm2svg, cgm2png and cgm2pdf make by hand.

#include "service/ViewerConverter.h"

#include "viewer/Convert.h"

namespace service {

// Appends to pictures only when the conversion succeeded, so on failure the caller's list is as it
// was.
bool ViewerConverter::convert(MapFormat format, const ConversionInput& input,
                              std::vector<ConvertedPicture>* pictures, std::vector<std::string>* warnings,
                              std::string* error) const
{
    const viewer::Input cgm = viewer::Input::memory(input.cgm);
    std::string bytes;
    std::string page;
    viewer::Conversion result;
    switch (format) {
    case MapFormat::Cgm:
        // CGM is what came in, so it is passed on unchanged without running a conversion.
        pictures->push_back({format, input.cgm});
        return true;
    case MapFormat::Svg:
        result = viewer::writeSvg(cgm, viewer::Output::memory(bytes));
        break;
    case MapFormat::Png:
        result = viewer::writePng(cgm, viewer::Output::memory(bytes));
        break;
    // One run of writePng makes both the image, into bytes, and the page around it, into page. The
    // page refers to the image by the address the caller gave, so the caller must serve the PNG
    // there.
    case MapFormat::Html: {
        viewer::PageOptions options;
        options.imageHref = input.imageAddress;
        options.title = input.title;
        const viewer::Output pageOutput = viewer::Output::memory(page);
        result =
            viewer::writePng(cgm, viewer::Output::memory(bytes), &pageOutput, viewer::PngOptions(), options);
        break;
    }
    case MapFormat::Pdf:
        result = viewer::writePdf(cgm, viewer::Output::memory(bytes));
        break;
    }
    // Done before the test for success, so the warnings of a failed conversion reach the caller
    // too.
    if (warnings) warnings->insert(warnings->end(), result.warnings.begin(), result.warnings.end());
    if (!result.ok) {
        if (error) *error = result.error;
        return false;
    }
    // HTML gives two pictures, the page first and then its PNG.
    if (format == MapFormat::Html) {
        pictures->push_back({MapFormat::Html, std::move(page)});
        pictures->push_back({MapFormat::Png, std::move(bytes)});
    } else {
        pictures->push_back({format, std::move(bytes)});
    }
    return true;
}

} // namespace service
