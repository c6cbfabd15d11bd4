// FontPool.h: a growing byte pool whose contents can be dropped as a whole.
//
// Cached font data live in two pools. When a request does not fit, the pool
// is emptied (every cached block in it becomes stale and is read again when
// next needed); when it still does not fit, it grows by the shortfall.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resources {

// A block in a pool; valid while the pool's generation is unchanged.
struct PoolBlock {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::uint64_t generation = 0; // 0: never loaded
};

class FontPool {
public:
    explicit FontPool(std::size_t initialSize) : storage_(initialSize) {}

    bool Holds(const PoolBlock& block) const { return block.generation == generation_; }
    unsigned char* Data(const PoolBlock& block) { return storage_.data() + block.offset; }

    // Room for `size` bytes, or false when it needs emptying first (the caller
    // then empties this pool and whatever depends on it, and asks Grow).
    bool Take(std::size_t size, PoolBlock* block)
    {
        if (used_ + size > storage_.size()) return false;
        block->offset = used_;
        block->size = size;
        block->generation = generation_;
        used_ += size;
        return true;
    }
    void Empty()
    {
        used_ = 0;
        ++generation_;
    }
    // After Empty: makes room for `size` bytes.
    void GrowFor(std::size_t size)
    {
        if (size > storage_.size()) {
            const std::size_t shortfall = size - storage_.size();
            storage_.resize(storage_.size() + ((shortfall + 3) & ~std::size_t(3)));
        }
    }

private:
    std::vector<unsigned char> storage_;
    std::size_t used_ = 0;
    std::uint64_t generation_ = 1;
};

} // namespace resources
