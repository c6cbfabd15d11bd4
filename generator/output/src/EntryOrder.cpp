// EntryOrder.cpp: stable radix orders of the display and hotspot entries.
#include "EntryOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <numeric>
#include <thread>
#include <utility>

namespace output {

namespace {

constexpr int kDigitBits = 11;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
// Fewer entries are ordered on one thread.
constexpr std::size_t kSlicedFrom = 50000;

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

// Runs body(first, end) over [0, count) in `threads` slices, each on a
// thread of its own but the first; the caller's thread does the first.
template <class Body>
void InSlices(std::size_t count, unsigned threads, Body body)
{
    if (threads <= 1) {
        body(0, count, 0u);
        return;
    }
    std::vector<std::thread> others;
    const std::size_t slice = (count + threads - 1) / threads;
    try {
        for (unsigned t = 1; t < threads; ++t)
            others.emplace_back(
                [&, t] { body(std::min(count, t * slice), std::min(count, (t + 1) * slice), t); });
    } catch (...) {
        // Fewer threads: the slices not started are done here.
        for (unsigned t = static_cast<unsigned>(others.size()) + 1; t < threads; ++t)
            body(std::min(count, t * slice), std::min(count, (t + 1) * slice), t);
    }
    body(0, std::min(count, slice), 0u);
    for (std::thread& thread : others) thread.join();
}

// Sorts `order` (stably) by the key components from the most significant
// (component 0) to the least; keyOf(component, index) gives one 64-bit key.
// Least significant first, each component's varying digits in turn. On
// several threads each pass counts and moves a slice of the keys of its
// own: the slices keep their order within each digit, so the order is the
// one a single thread makes.
template <class KeyOf>
void RadixOrder(std::size_t count, int components, KeyOf keyOf, std::vector<std::uint32_t>& order,
                unsigned threads)
{
    if (count < kSlicedFrom) threads = 1;
    order.resize(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::vector<std::uint64_t> keys, keysOut;
    std::vector<std::uint32_t> orderOut;
    using Counts = std::array<std::size_t, kDigitMask + 1>;
    std::vector<Counts> counts(threads);
    std::vector<std::uint64_t> all(threads), any(threads);
    for (int c = components - 1; c >= 0; --c) {
        InSlices(count, threads, [&](std::size_t first, std::size_t end, unsigned t) {
            std::uint64_t a = ~std::uint64_t{0}, o = 0;
            for (std::size_t i = first; i < end; ++i) {
                const std::uint64_t k = keyOf(c, static_cast<std::uint32_t>(i));
                a &= k;
                o |= k;
            }
            all[t] = a;
            any[t] = o;
        });
        std::uint64_t allKeys = ~std::uint64_t{0}, anyKey = 0;
        for (unsigned t = 0; t < threads; ++t) {
            allKeys &= all[t];
            anyKey |= any[t];
        }
        const std::uint64_t varying = allKeys ^ anyKey;
        if (varying == 0) continue;
        keys.resize(count);
        keysOut.resize(count);
        orderOut.resize(count);
        InSlices(count, threads, [&](std::size_t first, std::size_t end, unsigned) {
            for (std::size_t i = first; i < end; ++i) keys[i] = keyOf(c, order[i]);
        });
        for (int shift = 0; shift < 64; shift += kDigitBits) {
            if (((varying >> shift) & kDigitMask) == 0) continue;
            InSlices(count, threads, [&](std::size_t first, std::size_t end, unsigned t) {
                Counts& n = counts[t];
                n.fill(0);
                for (std::size_t i = first; i < end; ++i) ++n[(keys[i] >> shift) & kDigitMask];
            });
            // Where each slice's keys of each digit go: digits in order, and
            // within a digit the slices in order.
            std::size_t at = 0;
            for (std::size_t d = 0; d <= kDigitMask; ++d)
                for (unsigned t = 0; t < threads; ++t) at += std::exchange(counts[t][d], at);
            InSlices(count, threads, [&](std::size_t first, std::size_t end, unsigned t) {
                Counts& start = counts[t];
                for (std::size_t i = first; i < end; ++i) {
                    const std::size_t to = start[(keys[i] >> shift) & kDigitMask]++;
                    keysOut[to] = keys[i];
                    orderOut[to] = order[i];
                }
            });
            keys.swap(keysOut);
            order.swap(orderOut);
        }
    }
}

} // namespace

bool DisplayOrder(const MapContext* context, std::vector<std::uint32_t>& order, unsigned threads)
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
            order, threads);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HotspotOrder(const MapContext* context, std::vector<std::uint32_t>& order, unsigned threads)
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
            order, threads);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace output
