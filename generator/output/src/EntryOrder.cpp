// EntryOrder.cpp: stable radix orders of the display and hotspot entries.
#include "EntryOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <numeric>
#include <utility>

namespace output {

namespace {

constexpr int kDigitBits = 11;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;

// A double as an unsigned key in the same order; -0.0 and 0.0 are equal, as
// they are to the comparison. Not for NaN.
std::uint64_t AscendingKey(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v + 0.0);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

std::uint64_t SignedKey(std::int64_t v)
{
    return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63);
}

// Sorts `order` (stably) by the key components from the most significant
// (component 0) to the least; keyOf(component, index) gives one 64-bit key.
// Least significant first, each component's varying digits in turn.
template <class KeyOf>
void RadixOrder(std::size_t count, int components, KeyOf keyOf, std::vector<std::uint32_t>& order)
{
    order.resize(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::vector<std::uint64_t> keys, keysOut;
    std::vector<std::uint32_t> orderOut;
    for (int c = components - 1; c >= 0; --c) {
        std::uint64_t all = ~std::uint64_t{0}, any = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t k = keyOf(c, static_cast<std::uint32_t>(i));
            all &= k;
            any |= k;
        }
        const std::uint64_t varying = all ^ any;
        if (varying == 0) continue;
        keys.resize(count);
        keysOut.resize(count);
        orderOut.resize(count);
        for (std::size_t i = 0; i < count; ++i) keys[i] = keyOf(c, order[i]);
        for (int shift = 0; shift < 64; shift += kDigitBits) {
            if (((varying >> shift) & kDigitMask) == 0) continue;
            std::array<std::size_t, kDigitMask + 1> start{};
            for (std::size_t i = 0; i < count; ++i) ++start[(keys[i] >> shift) & kDigitMask];
            std::size_t at = 0;
            for (std::size_t& s : start) at += std::exchange(s, at);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t to = start[(keys[i] >> shift) & kDigitMask]++;
                keysOut[to] = keys[i];
                orderOut[to] = order[i];
            }
            keys.swap(keysOut);
            order.swap(orderOut);
        }
    }
}

} // namespace

bool DisplayOrder(const MapContext* context, std::vector<std::uint32_t>& order)
{
    const BlockList<DisplayEntry>& list = context->displays;
    const std::size_t count = list.Count();
    if (count > UINT32_MAX) return false;
    try {
        bool unordered = false;
        list.ForEach(
            [&](const DisplayEntry& e) { unordered = unordered || std::isnan(e.geometry->groupSize); });
        if (unordered) {
            // The comparison sort over the same keys in the same first order.
            struct Key {
                int notFilled;
                int overlay;
                double negGroupSize;
                long group;
                long sequence;
            };
            std::vector<Key> keys;
            keys.reserve(count);
            list.ForEach([&](const DisplayEntry& e) {
                keys.push_back({e.fillPicture ? 0 : 1, e.overlay, -e.geometry->groupSize, e.geometry->group,
                                static_cast<long>(keys.size())});
            });
            std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
                if (a.notFilled != b.notFilled) return a.notFilled < b.notFilled;
                if (a.overlay != b.overlay) return a.overlay < b.overlay;
                if (a.negGroupSize != b.negGroupSize) return a.negGroupSize < b.negGroupSize;
                if (a.group != b.group) return a.group < b.group;
                return a.sequence < b.sequence;
            });
            order.resize(count);
            for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(keys[i].sequence);
            return true;
        }
        RadixOrder(
            count, 3,
            [&](int component, std::uint32_t i) -> std::uint64_t {
                const DisplayEntry& e = list[i];
                switch (component) {
                case 0: // fill pictures first, then by overlay
                    return std::uint64_t{e.fillPicture ? 0u : 1u} << 32 |
                           (static_cast<std::uint32_t>(e.overlay) ^ 0x80000000u);
                case 1: // larger groups first
                    return ~AscendingKey(e.geometry->groupSize);
                default:
                    return SignedKey(e.geometry->group);
                }
            },
            order);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HotspotOrder(const MapContext* context, std::vector<std::uint32_t>& order)
{
    const BlockList<HotspotEntry>& list = context->hotspots;
    const std::size_t count = list.Count();
    if (count > UINT32_MAX) return false;
    try {
        bool unordered = false;
        list.ForEach(
            [&](const HotspotEntry& e) { unordered = unordered || std::isnan(e.geometry->groupSize); });
        if (unordered) {
            order.resize(count);
            std::iota(order.begin(), order.end(), std::uint32_t{0});
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                const EntryGeometry* ga = list[a].geometry;
                const EntryGeometry* gb = list[b].geometry;
                if (ga->groupSize != gb->groupSize) return ga->groupSize < gb->groupSize;
                if (ga->group != gb->group) return ga->group < gb->group;
                return a < b;
            });
            return true;
        }
        RadixOrder(
            count, 2,
            [&](int component, std::uint32_t i) -> std::uint64_t {
                const EntryGeometry* g = list[i].geometry;
                return component == 0 ? AscendingKey(g->groupSize) : SignedKey(g->group);
            },
            order);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace output
