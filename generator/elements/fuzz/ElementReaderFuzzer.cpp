// Feeds arbitrary bytes to the element reader, the decoder and the linkage
// readers, as a design file would reach them.
#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"
#include "elements/Geometry.h"
#include "elements/Linkage.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace elements;

// Reads elements from the input until it ends, decodes each drawable or not, and walks the
// linkages and arc geometry of those that decode. Results are discarded: a run is judged by
// whether it crashes or trips a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    ElementStream file(data, size);
    auto element = std::make_unique<RawElement>();
    auto decoded = std::make_unique<DecodedElement>();
    // The cap bounds the work one input can cause.
    for (int count = 0; count < 10000; ++count) {
        const ReadStatus status = ReadElement(file, *element);
        if (status == ReadStatus::End || status == ReadStatus::Truncated) break;
        // An overlong element is passed over, and reading goes on from where the stream then
        // stands.
        if (status == ReadStatus::TooLong) continue;
        IsDrawableType(*element);
        // The same bytes are decoded both ways, since the input does not say which applies.
        for (bool is3D : {false, true}) {
            if (DecodeElement(*element, is3D, *decoded) != DecodeStatus::Ok) continue;
            const LinkageArea area = decoded->Linkages();
            for (int n = 0; ReadLinkage(area, n); ++n) {}
            FindFillColor(area);
            if (decoded->type == DGNT_ARC) {
                ArcGeometry arc;
                arc.startAngle = decoded->startAngle;
                arc.sweepAngle = decoded->sweepAngle;
                arc.primaryAxis = decoded->primaryAxis;
                arc.secondaryAxis = decoded->secondaryAxis;
                arc.rotation = decoded->rotation;
                std::copy(std::begin(decoded->quaternion), std::end(decoded->quaternion), arc.quaternion);
                arc.origin = decoded->origin;
                StrokeArc(arc, is3D);
            }
        }
        // Moves the shared stream on, so the next ReadElement starts after the components; this
        // happens even when decoding failed.
        if (IsComplexHeaderType(element->Type()) && (element->bytes[0] & 1)) SkipComponents(file);
    }
    return 0;
}
