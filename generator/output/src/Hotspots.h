// Hotspots.h: the hotspot picture of the composition (private to gen_output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "EntryOrder.h"
#include "MapContext.h"

namespace output {

// Where the parts of a hotspot picture encoded on threads begin in the
// hotspot order (and its end), and the attribute state each part starts
// from, the picture starting after ResetAttributes. Empty when the picture
// stays on one thread.
struct HotspotParts {
    std::vector<std::size_t> starts;
    std::vector<AttributeState> states;
};
// The parts of the hotspot picture of `order`; false when it is not worth
// threads (too few entries, one thread) or cannot be (texts or symbols,
// whose glyphs set more than the attribute state says).
bool PlanHotspotParts(const MapContext* context, const std::vector<std::uint32_t>& order,
                      HotspotParts& parts);

// The hotspot order of a large list and its parts, made on a thread of its
// own while the overlays are written: it only reads the list. Started once
// the display order is made, so that the two sorts' working memory is never
// held at once.
class HotspotOrderAhead {
public:
    ~HotspotOrderAhead()
    {
        if (thread_.joinable()) thread_.join();
    }
    void Start(const MapContext* context)
    {
        if (context->hotspots.Count() < kWorthAThread) return;
        try {
            thread_ = std::thread([this, context] { made_ = Make(context); });
        } catch (...) {
            // No thread: the order is made when it is taken.
        }
    }
    // The order (as HotspotOrder gives it) and its parts; false when memory
    // is exhausted.
    bool Take(const MapContext* context, std::vector<std::uint32_t>& order, HotspotParts& parts)
    {
        if (thread_.joinable())
            thread_.join();
        else
            made_ = Make(context);
        // Memory exhausted in the planning ends the run as it would have
        // on the caller's thread.
        if (planFailure_) std::rethrow_exception(planFailure_);
        order.swap(order_);
        parts = std::move(parts_);
        return made_;
    }

private:
    static constexpr std::size_t kWorthAThread = 50000;
    bool Make(const MapContext* context)
    {
        try {
            if (!HotspotOrder(context, order_)) return false;
        } catch (...) {
            return false;
        }
        try {
            PlanHotspotParts(context, order_, parts_);
        } catch (...) {
            planFailure_ = std::current_exception();
        }
        return true;
    }
    std::thread thread_;
    std::vector<std::uint32_t> order_;
    HotspotParts parts_;
    std::exception_ptr planFailure_;
    bool made_ = false;
};

// The hotspot picture: one pair of nested application structures per
// hotspot group, in hotspot order. A large list of lines, polygons and
// ellipses is encoded on the run's threads (PLXSetThreads), a part of the
// groups each, and written in order through `handle`: the same bytes and
// writes as one thread makes.
int WriteHotspots(MapContext* context, int handle, HotspotOrderAhead& hotspotOrder);

} // namespace output
