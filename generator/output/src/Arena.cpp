// Arena.cpp: chunked memory for the translation list.
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "MapContext.h"

namespace output {

namespace {
constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = (sizeof(void*) * 4 + kAlign - 1) & ~(kAlign - 1);
} // namespace

Arena::~Arena()
{
    while (head_) {
        Block* next = head_->next;
        FreeBlock(head_);
        head_ = next;
    }
}

void* Arena::NewBlock(std::size_t bytes) const
{
    if (!systemBlocks_) return std::malloc(bytes);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void Arena::FreeBlock(Block* block) const
{
    // Adopted blocks keep their own kind.
    if (block->system)
        munmap(block, kHeader + block->size);
    else
        std::free(block);
}

void* Arena::Allocate(std::size_t size, std::size_t align)
{
    if (limit_ >= 0 && static_cast<long long>(used_ + size) > limit_) return nullptr;
    // Blocks start 16-byte aligned; a smaller alignment packs small records.
    if (head_) {
        const std::size_t pad = (align - head_->used % align) % align;
        if (head_->size - head_->used >= pad + size) {
            void* p = reinterpret_cast<char*>(head_) + kHeader + head_->used + pad;
            head_->used += pad + size;
            used_ += size;
            return p;
        }
    }
    // A request larger than a quarter chunk gets a block of its own behind
    // the current chunk, so the rest of that chunk stays usable.
    const bool own = size > kChunkSize / 4;
    const std::size_t blockSize = own ? size : kChunkSize;
    Block* block = static_cast<Block*>(NewBlock(kHeader + blockSize));
    if (!block) return nullptr;
    block->size = blockSize;
    block->used = size;
    block->system = systemBlocks_;
    used_ += size;
    if (own && head_) {
        block->next = head_->next;
        head_->next = block;
    } else {
        block->next = head_;
        head_ = block;
    }
    return reinterpret_cast<char*>(block) + kHeader;
}

void Arena::Adopt(Arena& other)
{
    if (!other.head_) return;
    Block* last = other.head_;
    while (last->next) last = last->next;
    // Behind the current block, which stays the one allocations come from.
    if (head_) {
        last->next = head_->next;
        head_->next = other.head_;
    } else {
        head_ = other.head_;
    }
    used_ += other.used_;
    other.head_ = nullptr;
    other.used_ = 0;
}

char* Arena::CopyText(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(Allocate(length + 1, 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

} // namespace output
