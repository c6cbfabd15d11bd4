// Feeds arbitrary bytes as a design file's elements through the element
// translation into a real translation list.
#include "elements/ElementTranslation.h"
#include "output/Plx.h"

#include <memory>

using namespace elements;

// Turns the bits of the first input byte into a translation setup, then walks the remaining bytes
// as one element stream, for at most 2000 reads. TranslateElement moves that same stream past a
// complex element's components, so the loop resumes at the next element. The context is created
// before the loop and terminated after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    // The first byte picks the file kind and the rule; the rest is the file.
    const bool is3D = data[0] & 1;
    mdf::DisplayAttributes rule;
    if (data[0] & 2) rule.fillColor = "3";
    if (data[0] & 4) {
        rule.fontMap = "/nonexistent/fonts.rsc";
        rule.font = "F";
        rule.fontChar = "A";
        rule.charSize = "2%";
    }
    const bool marker = data[0] & 8;

    MapContext* context = nullptr;
    if (PLXInitialize(&context) != 0) return 0;
    TranslationSettings settings;
    settings.context = context;
    settings.uorsPerMasterUnit = 1000;
    settings.colorTableFile = "!";
    settings.clip = true;
    settings.clipRectangle[2] = settings.clipRectangle[3] = 1e6;
    std::string errorText;
    settings.errorText = &errorText;

    mdf::ElementIdentity identity;
    if (marker) identity.kind = mdf::kIdentitySessionMarker;
    ElementStream file(data + 1, size - 1);
    auto element = std::make_unique<RawElement>();
    for (int count = 0; count < 2000; ++count) {
        const ReadStatus status = ReadElement(file, *element);
        if (status == ReadStatus::End || status == ReadStatus::Truncated) break;
        // The body of a TooLong element was already skipped, so reading can go on behind it.
        if (status != ReadStatus::Element || !IsDrawableType(*element)) continue;
        TranslationRequest request;
        request.element = element.get();
        // The rule built from 0x02 and 0x04 counts only with 0x10: 0x12 draws with fill colour 3,
        // while 0x02 passes null and the element keeps its own symbology.
        request.draw = (data[0] & 16) ? &rule : nullptr;
        request.identity = &identity;
        request.is3D = is3D;
        TranslateElement(file, settings, request);
    }
    PLXTerminate(context);
    return 0;
}
