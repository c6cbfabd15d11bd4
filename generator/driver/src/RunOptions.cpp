// RunOptions: the report's driver lines and the streams' release.

#include "driver/RunOptions.h"

namespace driver {

RunOptions::~RunOptions()
{
    for (std::FILE** stream : {&markerStream, &entityMarkerStream, &featureMarkerStream}) {
        if (*stream != nullptr) {
            std::fclose(*stream);
            *stream = nullptr;
        }
    }
    // The map definition refers to the report slot; it goes first.
    mapDefinition.reset();
    mdf::CloseReport(&reportStream);
}

void RunOptions::Report(std::string_view message, std::string_view text)
{
    mdf::ReportLine(reportFile, &reportStream, message, text);
}

void RunOptions::ReportElement(std::string_view message, std::string_view path, long byteOffset)
{
    mdf::ReportElementLine(reportFile, &reportStream, message, path, byteOffset);
}

} // namespace driver
