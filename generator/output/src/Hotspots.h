// Hotspots.h: the hotspot picture of the composition (private to gen_output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "EntryOrder.h"
#include "MapContext.h"

namespace output {

// The hotspot order of a large list, made on a thread of its own while the
// overlays are written: it only reads the list. Started once the display
// order is made, so that the two sorts' working memory is never held at
// once.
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
    // The order (as HotspotOrder gives it); false when memory is exhausted.
    bool Take(const MapContext* context, std::vector<std::uint32_t>& order)
    {
        if (thread_.joinable())
            thread_.join();
        else
            made_ = Make(context);
        order.swap(order_);
        return made_;
    }

private:
    static constexpr std::size_t kWorthAThread = 50000;
    bool Make(const MapContext* context)
    {
        try {
            return HotspotOrder(context, order_);
        } catch (...) {
            return false;
        }
    }
    std::thread thread_;
    std::vector<std::uint32_t> order_;
    bool made_ = false;
};

// The hotspot picture: one pair of nested application structures per
// hotspot group, in hotspot order. A large list of lines, polygons and
// ellipses is encoded on the run's threads (PLXSetThreads), a part of the
// groups each, and written in order through `handle`: the same bytes and
// writes as one thread makes.
int WriteHotspots(MapContext* context, int handle, HotspotOrderAhead& hotspotOrder);

} // namespace output
