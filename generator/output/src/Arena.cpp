// Arena.cpp: chunked memory for the translation list.
#include <cstdlib>
#include <cstring>

#include "MapContext.h"

namespace output {

namespace {
constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = (sizeof(void*) * 3 + kAlign - 1) & ~(kAlign - 1);
} // namespace

Arena::~Arena()
{
    while (head_) {
        Block* next = head_->next;
        std::free(head_);
        head_ = next;
    }
}

void* Arena::Allocate(std::size_t size)
{
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (limit_ >= 0 && static_cast<long long>(used_ + size) > limit_) return nullptr;
    if (!head_ || head_->size - head_->used < size) {
        // A request larger than a chunk gets a block of its own behind the
        // current chunk, so the rest of that chunk stays usable.
        const std::size_t blockSize = size > kChunkSize / 4 ? size : kChunkSize;
        Block* block = static_cast<Block*>(std::malloc(kHeader + blockSize));
        if (!block) return nullptr;
        block->size = blockSize;
        block->used = 0;
        if (blockSize == size && head_) {
            block->next = head_->next;
            head_->next = block;
            block->used = size;
            used_ += size;
            return reinterpret_cast<char*>(block) + kHeader;
        }
        block->next = head_;
        head_ = block;
    }
    void* p = reinterpret_cast<char*>(head_) + kHeader + head_->used;
    head_->used += size;
    used_ += size;
    return p;
}

char* Arena::CopyText(const char* text)
{
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(Allocate(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace output
