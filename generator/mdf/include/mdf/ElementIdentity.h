// ElementIdentity: what the generator knows of one element for the
// selection of display sets, the feature items, the hotspot URL templates,
// the paint specification overrides and the marker lists.
//
// The design-file pass builds it from the element's linkages and the
// current file-list entry; the session-marker pass from a marker record.
// One flat record: the fields that a kind does not use keep their initial
// values.
#pragma once

#include <cstdint>
#include <string>

namespace mdf {

// Kinds of identity.
inline constexpr std::uint8_t kIdentityOxa = 'M';         // OXA feature linkage found
inline constexpr std::uint8_t kIdentityTalven = 'F';      // TALVEN linkage found
inline constexpr std::uint8_t kIdentityGeneric = 'G';     // no usable linkage
inline constexpr std::uint8_t kIdentitySessionMarker = 3; // element of the marker file

// Data-source types (DATASOURCE type=, and the session-marker pseudo type).
inline constexpr std::int16_t kSourceOxaDirect = 0;
inline constexpr std::int16_t kSourceTalvenDirect = 1;
inline constexpr std::int16_t kSourcePdx = 2;
inline constexpr std::int16_t kSourceSessionMarkers = 3;
inline constexpr std::int16_t kSourceUnknown = -1;

// Name of the session-marker pseudo source (FEATURESET connect=).
inline constexpr const char* kSessionMarkerSource = "PLX_SESSION_MARKERS";

// Six header values of the element: type, colour, level, weight, line
// style and class.
struct ElementSummary {
    std::int16_t type = 0;
    std::int16_t color = 0;
    std::int16_t level = 0;
    std::int16_t weight = 0;
    std::int16_t style = 0;
    std::int16_t elementClass = 0;
};

// Takes the summary from an element's header bytes: type = byte 1 bits 0-6,
// colour = byte 35, level = byte 0 bits 0-5, weight = byte 34 bits 3-7,
// style = byte 34 bits 0-2, class = byte 32 bits 0-3. The header must hold
// at least 36 bytes; a shorter one gives only the bytes it has.
ElementSummary SummaryFromHeader(const std::uint8_t* header, std::size_t size);

struct ElementIdentity {
    std::uint8_t kind = kIdentityGeneric;
    std::int32_t segment = -1; // file-list entry, segment number
    std::string sourceName;    // file-list entry (up to 119 characters)
    std::int16_t sourceType = kSourceUnknown;

    // 'M', and 'G' of an OXADIRECT source.
    std::int16_t attributeEntity = 0;
    std::int32_t featureMslink = 0;
    std::int32_t attributeMslink = 0;

    // 'F', and 'G' of a TLVDIRECT source (second short -1, flag 255).
    std::int32_t sid = 0; // file-list entry, "%sid%" in hotspot URLs
    std::int32_t gid = 0; // file-list entry, "%gid%" in hotspot URLs
    std::int32_t linkageNumber = 0;
    std::int16_t firstShort = 0;
    std::int16_t secondShort = 0;
    std::uint8_t linkageFlag = 0;

    ElementSummary summary; // 'M', 'F' and 'G'

    // Session marker.
    std::string markerName;
    std::string markerId;
};

} // namespace mdf
