// Result codes of the map-definition loader and its field values.
#pragma once

namespace mdf {

inline constexpr int kOk = 0;
inline constexpr int kValueAbsent = 1;          // also: enum word unknown, invalid feature item
inline constexpr int kNoMemory = 10;            // also: MDF without sections
inline constexpr int kTargetTypeUnknown = 11;   // link to a section type that does not exist
inline constexpr int kLinkTargetNotMade = 12;   // link target neither found nor made
inline constexpr int kRequiredNotSet = 13;      // a required field is not set
inline constexpr int kItemFieldOutOfRange = 14; // a feature item field outside its range

} // namespace mdf
