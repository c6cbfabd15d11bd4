// Records kept to be handed back last first: the SVG writer's hotspots,
// which the picture lists topmost first and SVG must paint topmost last.
// Records stay in memory up to a few MiB and then go on to an unnamed
// temporary file, so a map of a million hotspots does not hold them all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace viewer::detail {

class ReverseSpool {
public:
    ReverseSpool() = default;
    ~ReverseSpool();
    ReverseSpool(const ReverseSpool&) = delete;
    ReverseSpool& operator=(const ReverseSpool&) = delete;

    // False when the temporary file cannot be written (error() says why).
    bool add(std::string_view record);
    // Calls `take` with every record, the last added first; stops at the
    // first false from `take`. False on a read error.
    bool replay(const std::function<bool(std::string_view)>& take);
    const std::string& error() const { return error_; }

private:
    bool spill();

    std::string memory_; // records, each followed by its length (4 bytes)
    int fd_ = -1;
    unsigned long long fileSize_ = 0;
    std::string error_;
};

} // namespace viewer::detail
