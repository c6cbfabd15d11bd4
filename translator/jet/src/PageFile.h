// The database file as numbered 2 KB pages: hands out page numbers and
// writes finished pages in place.
#pragma once

#include "Format.h"
#include "jet/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

class PageFile {
public:
    PageFile() = default;
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Creates the file; fails (3204) when it exists, 3044 when its folder does not.
    Status create(const std::string& path);
    // Opens an existing file for reading and writing; new pages go after its end.
    Status openExisting(const std::string& path);

    // A page for new content: a free page of the file first, else a new one.
    std::uint32_t allocate()
    {
        if (!free_.empty()) {
            const std::uint32_t page = free_.back();
            free_.pop_back();
            return page;
        }
        return pageCount_++;
    }
    // Pages of the file that nothing uses any more, to be handed out again.
    void addFreePages(std::vector<std::uint32_t> pages);
    const std::vector<std::uint32_t>& freePages() const { return free_; }
    std::uint32_t pageCount() const { return pageCount_; }

    Status write(std::uint32_t page, const format::PageBuffer& data);
    Status read(std::uint32_t page, format::PageBuffer& data) const;
    Status close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::uint32_t pageCount_ = 0;
    std::vector<std::uint32_t> free_; // highest first, handed out from the back
    std::string path_;
};

} // namespace jet
