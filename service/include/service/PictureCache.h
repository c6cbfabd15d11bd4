// The picture cache: one folder per map under the cache folder, one file per
// entry ("<digest>.<format>"), written through common::AtomicFile so a reader
// sees a whole entry or none. The generator writes its picture into the map's
// "work" folder under the key's lock; the service then stores it as an entry.
//
// Identical requests make one picture: a miss takes the key's lock (an
// exclusive flock on "<digest>.lock", shared by every thread and every
// service instance using the folder), looks again, and only then makes the
// picture.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "service/CacheKey.h"

namespace service {

class PictureCache {
public:
    explicit PictureCache(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    std::string mapFolder(const std::string& map) const { return folder_ + "/" + map; }
    std::string entryPath(const std::string& map, const CacheKey& key, MapFormat format) const;
    // Where the generator writes the key's picture; its name is part of the
    // picture (CGM records the file name it was written to).
    std::string workPath(const std::string& map, const CacheKey& key) const;

    // The entry's bytes, or none when there is no entry.
    std::optional<std::string> read(const std::string& map, const CacheKey& key, MapFormat format) const;

    // Stores an entry atomically; false with error on failure.
    bool store(const std::string& map, const CacheKey& key, MapFormat format, const std::string& bytes,
               std::string* error) const;

    // Makes the map's folders; false with error when they cannot be made.
    bool prepare(const std::string& map, std::string* error) const;

    // The key's lock, held for the life of the object.
    class KeyLock {
    public:
        KeyLock() = default;
        KeyLock(KeyLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        KeyLock& operator=(KeyLock&&) = delete;
        ~KeyLock();
        bool held() const { return fd_ >= 0; }

    private:
        friend class PictureCache;
        int fd_ = -1;
    };
    // Waits for the key's lock. Not held (and error set) when the lock file
    // cannot be made.
    KeyLock lock(const std::string& map, const CacheKey& key, std::string* error) const;

private:
    std::string folder_;
};

// A whole file's bytes, or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

struct CleanupResult {
    int removed = 0; // entries, work files, lock files and temporary files
    int kept = 0;
    int failed = 0;
};

// Removes every file of the cache that the service made (entries, lock files
// no one holds, work and temporary files) last modified before
// now - maxAge. Files of other names are left alone, so a cache folder
// shared with other files loses nothing else.
CleanupResult CleanCache(const std::string& folder, std::chrono::seconds maxAge,
                         std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

} // namespace service
