// FontResourceFile.cpp: open-file table and resource directory lookups.
#include "FontResourceFile.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "common/FileHandle.h"

namespace resources {

OpenFileTable::~OpenFileTable()
{
    for (Slot& s : slots_)
        if (s.stream) std::fclose(s.stream);
}

int OpenFileTable::Acquire(const char* path)
{
    for (int i = 0; i < kMaxOpenResourceFiles; ++i)
        if (slots_[i].stream && slots_[i].path == path) {
            ++slots_[i].uses;
            return i;
        }
    for (int i = 0; i < kMaxOpenResourceFiles; ++i) {
        if (slots_[i].stream) continue;
        // Only a regular file: a FIFO or a device would block or never end.
        std::FILE* f = common::OpenInputFile(path).release();
        if (!f) return -1;
        slots_[i].path = path;
        slots_[i].uses = 1;
        slots_[i].stream = f;
        ++opened_;
        return i;
    }
    return kResourceTableFull;
}

void OpenFileTable::Release(int slot)
{
    if (slot < 0 || slot >= kMaxOpenResourceFiles) return;
    Slot& s = slots_[slot];
    if (!s.stream || --s.uses > 0) return;
    std::fclose(s.stream);
    s.stream = nullptr;
    s.path.clear();
    s.uses = 0;
}

std::FILE* OpenFileTable::Stream(int slot) const
{
    if (slot < 0 || slot >= kMaxOpenResourceFiles) return nullptr;
    return slots_[slot].stream;
}

int OpenFileTable::OpenNow() const
{
    int n = 0;
    for (const Slot& s : slots_) n += s.stream != nullptr;
    return n;
}

bool ReadAt(std::FILE* file, std::uint32_t offset, void* buffer, std::size_t size)
{
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, size, file) == size;
}

namespace {

// Every offset and size read from the file is held to the file's own size
// before it is used: a damaged count or size must not make the reader loop
// over the file again and again or allocate more than the file holds.
std::uint64_t FileSize(std::FILE* file)
{
    struct stat st {};
    return ::fstat(::fileno(file), &st) == 0 && st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
}

bool WithinFile(std::FILE* file, std::uint64_t offset, std::uint64_t size)
{
    const std::uint64_t fileSize = FileSize(file);
    return offset <= fileSize && size <= fileSize - offset;
}

// Finds the type-table row of `type`: its resource count and list offset.
bool FindType(std::FILE* file, std::uint32_t type, std::uint32_t* count, std::uint32_t* list)
{
    unsigned char head[8];
    if (!ReadAt(file, 76, head, 8)) return false;
    const std::uint32_t tableOffset = GetU32(head), types = GetU32(head + 4);
    if (!WithinFile(file, tableOffset, 24ull * types)) return false;
    for (std::uint32_t i = 0; i < types; ++i) {
        unsigned char row[24];
        if (!ReadAt(file, tableOffset + 24 * i, row, 24)) return false;
        if (GetU32(row + 4) == type) {
            *count = GetU32(row + 8);
            *list = GetU32(row + 12);
            return true;
        }
    }
    return false;
}

} // namespace

bool HasResourceType(std::FILE* file, std::uint32_t type)
{
    std::uint32_t count = 0, list = 0;
    return FindType(file, type, &count, &list);
}

bool FindResource(std::FILE* file, std::uint32_t type, std::uint32_t id, ResourceLocation* where)
{
    std::uint32_t count = 0, list = 0;
    if (!FindType(file, type, &count, &list) || !WithinFile(file, list, 32ull * count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char row[32];
        if (!ReadAt(file, list + 32 * i, row, 32)) return false;
        if (GetU32(row + 4) == id) {
            where->offset = GetU32(row + 8);
            where->size = GetU32(row + 12);
            // A resource can never be larger than its file.
            return WithinFile(file, where->offset, where->size);
        }
    }
    return false;
}

} // namespace resources
