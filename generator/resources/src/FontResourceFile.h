// FontResourceFile.h: the open-file table and the resource directory of font
// resource files (private to gen_resources).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/FontResource.h"

namespace resources {

constexpr int kMaxOpenResourceFiles = 20;

constexpr int kResourceTableFull = -2;

// The resource files a font cache has open: at most kMaxOpenResourceFiles,
// each shared by exact path and closed when its last user releases it (or
// with the table).
class OpenFileTable {
public:
    OpenFileTable() = default;
    ~OpenFileTable();
    OpenFileTable(const OpenFileTable&) = delete;
    OpenFileTable& operator=(const OpenFileTable&) = delete;

    // Slot number; -1 when the file cannot be opened, kResourceTableFull
    // when all slots are taken.
    int Acquire(const char* path);
    void Release(int slot);
    std::FILE* Stream(int slot) const;
    int OpenNow() const;
    long OpenedEver() const { return opened_; }

private:
    struct Slot {
        std::string path;
        int uses = 0;
        std::FILE* stream = nullptr; // owned; closed by Release or the destructor
    };
    Slot slots_[kMaxOpenResourceFiles];
    long opened_ = 0;
};

struct ResourceLocation {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// True when the file's type table has `type`.
bool HasResourceType(std::FILE* file, std::uint32_t type);
// Finds resource `id` of `type`; false when absent, unreadable, or reaching
// past the end of the file.
bool FindResource(std::FILE* file, std::uint32_t type, std::uint32_t id, ResourceLocation* where);
// Reads `size` bytes at `offset`; false on a short read.
bool ReadAt(std::FILE* file, std::uint32_t offset, void* buffer, std::size_t size);

inline std::uint16_t GetU16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::int16_t GetS16(const unsigned char* p)
{
    return std::int16_t(GetU16(p));
}
inline std::uint32_t GetU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

} // namespace resources
