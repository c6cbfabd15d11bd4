// Feeds arbitrary bytes to the marker file reader and reads each record's
// element as the session-marker pass does.
#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"
#include "elements/MarkerFile.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace elements;

// Opens the input as an in-memory stream and, for each record read, decodes the first element and
// skips the components after it; one element store and one decoded element serve the whole loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // fmemopen takes a non-const buffer, so it gets a copy, which must outlive the stream.
    std::vector<std::uint8_t> copy(data, data + size);
    std::FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    if (!file) return 0;
    MarkerRecord record;
    auto element = std::make_unique<RawElement>();
    auto decoded = std::make_unique<DecodedElement>();
    while (ReadMarkerRecord(file, record)) {
        ElementStream markerElement = MarkerElementStream(record);
        if (ReadElement(markerElement, *element) == ReadStatus::Element)
            DecodeElement(*element, record.Is3D(), *decoded);
        SkipComponents(markerElement);
    }
    std::fclose(file);
    return 0;
}
