// Elements built by ElementBytes, handed to the decoder as the reader would
// hand them on. Both records are large (a whole element's bytes, every
// vertex), so they live on the heap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"

namespace elements::testing {

// The bytes as the element ReadElement gives.
inline std::unique_ptr<RawElement> RawElementOf(const std::vector<std::uint8_t>& bytes)
{
    auto element = std::make_unique<RawElement>();
    std::copy(bytes.begin(), bytes.end(), element->bytes);
    element->size = bytes.size();
    return element;
}

// The bytes decoded as a 2D or 3D element; the decoding must succeed.
inline std::unique_ptr<DecodedElement> DecodedOf(const std::vector<std::uint8_t>& bytes, bool is3D)
{
    auto decoded = std::make_unique<DecodedElement>();
    EXPECT_EQ(DecodeElement(*RawElementOf(bytes), is3D, *decoded), DecodeStatus::Ok);
    return decoded;
}

} // namespace elements::testing
