// EntryOrder.h: the order in which the composition draws the entries
// (private to gen_output).
//
// Display entries go fill pictures first, then by overlay, larger groups
// before smaller ones, by group number and in insertion order; hotspot
// entries smaller groups first, by group number and in insertion order.
// Both are stable radix sorts over 64-bit keys read straight from the
// compact entries; an 11-bit digit that is the same in every key is passed
// over, so a map whose keys hardly vary is ordered in a few sequential
// passes. Group sizes that are not numbers have no order of their own: the
// entries are then ordered by the comparison sort the composition has always
// used, which gives the same order for the same list.
#pragma once

#include <cstdint>
#include <vector>

#include "MapContext.h"

namespace output {

// The display entries' indices in drawing order, made on up to `threads`
// threads (the same order). False when memory is exhausted.
bool DisplayOrder(const MapContext* context, std::vector<std::uint32_t>& order, unsigned threads = 1);

// The hotspot entries' indices in writing order, the same way.
bool HotspotOrder(const MapContext* context, std::vector<std::uint32_t>& order, unsigned threads = 1);

} // namespace output
