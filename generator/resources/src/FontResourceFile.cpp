// FontResourceFile.cpp: open-file table and resource directory lookups.
#include "FontResourceFile.h"

#include <cstring>
#include <vector>

namespace resources {

namespace {

struct OpenFileSlot {
    std::string path;
    int uses = 0;
    std::FILE* stream = nullptr;
};

struct OpenFileTable {
    OpenFileSlot slots[kMaxOpenResourceFiles];
    long opened = 0;
    ~OpenFileTable()
    {
        for (auto& s : slots)
            if (s.stream) std::fclose(s.stream);
    }
};

OpenFileTable& Table()
{
    static OpenFileTable table;
    return table;
}

} // namespace

int AcquireResourceFile(const char* path)
{
    OpenFileTable& t = Table();
    for (int i = 0; i < kMaxOpenResourceFiles; ++i)
        if (t.slots[i].stream && t.slots[i].path == path) {
            ++t.slots[i].uses;
            return i;
        }
    for (int i = 0; i < kMaxOpenResourceFiles; ++i) {
        if (t.slots[i].stream) continue;
        std::FILE* f = std::fopen(path, "rb");
        if (!f) return -1;
        t.slots[i].path = path;
        t.slots[i].uses = 1;
        t.slots[i].stream = f;
        ++t.opened;
        return i;
    }
    return kResourceTableFull;
}

void ReleaseResourceFile(int slot)
{
    if (slot < 0 || slot >= kMaxOpenResourceFiles) return;
    OpenFileSlot& s = Table().slots[slot];
    if (!s.stream || --s.uses > 0) return;
    std::fclose(s.stream);
    s.stream = nullptr;
    s.path.clear();
    s.uses = 0;
}

std::FILE* ResourceFileStream(int slot)
{
    if (slot < 0 || slot >= kMaxOpenResourceFiles) return nullptr;
    return Table().slots[slot].stream;
}

int ResourceFilesOpenNow()
{
    int n = 0;
    for (auto& s : Table().slots) n += s.stream != nullptr;
    return n;
}

long ResourceFilesOpenedEver()
{
    return Table().opened;
}

bool ReadAt(std::FILE* file, std::uint32_t offset, void* buffer, std::size_t size)
{
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, size, file) == size;
}

namespace {

// Finds the type-table row of `type`: its resource count and list offset.
bool FindType(std::FILE* file, std::uint32_t type, std::uint32_t* count, std::uint32_t* list)
{
    unsigned char head[8];
    if (!ReadAt(file, 76, head, 8)) return false;
    const std::uint32_t tableOffset = GetU32(head), types = GetU32(head + 4);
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
    if (!FindType(file, type, &count, &list)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char row[32];
        if (!ReadAt(file, list + 32 * i, row, 32)) return false;
        if (GetU32(row + 4) == id) {
            where->offset = GetU32(row + 8);
            where->size = GetU32(row + 12);
            return true;
        }
    }
    return false;
}

} // namespace resources
