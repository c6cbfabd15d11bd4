// Files that readers see whole or not at all. A file is written under a
// temporary name created exclusively in the target's own folder and renamed
// over the target only after everything was written and closed without an
// error, so a reader, a failed write or a killed process never leaves half a
// file at the target's name: the target holds the previous file or none.
//
// A target that exists and is not a regular file (a device such as
// /dev/null or /dev/full, a FIFO) has nothing to replace: it is written in
// place, and Commit still reports every write or close error.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace common {

namespace detail {
class PagesAhead;
}

// Whether Commit waits until the bytes are on the disk (fsync of the file and
// its folder) before the rename: for documents a person edits; pictures and
// caches that are made again on demand skip it.
enum class Durability { Rename, Sync };

class AtomicFile {
public:
    AtomicFile();
    // Discards the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates ".<name>.XXXXXX" beside target, exclusively, and opens a stdio
    // stream on it. The file gets the target's permissions when the target
    // exists, else 0666 less the umask. False with error set (the system's
    // text naming the path) when it cannot be created, or when the target is
    // a folder.
    bool Open(const std::string& target, std::string* error = nullptr);

    // For a large file written in many small sequential writes from its
    // start (a picture): a thread of the file's own prepares the temporary
    // file's page cache a little ahead of the writes (allocated, read once),
    // which makes writes of sizes that are not a multiple of the page much
    // cheaper; the writes themselves are unchanged. Commit stops it and cuts
    // the file at the stream's position; Discard stops it. Off (false, and
    // nothing changes) for a target written in place, under a file-size
    // limit, or without a thread; it stops by itself when the file system
    // cannot allocate or has little free space left.
    bool PrepareAhead();

    std::FILE* Stream() const { return stream_; }
    int Descriptor() const;
    const std::string& TempPath() const { return tempPath_; }
    const std::string& Target() const { return target_; }

    // Flushes and closes the stream, checks that every write succeeded, and
    // puts the file in the target's place: over an existing regular file by
    // exchanging the two names and removing the old file (where the system
    // offers the exchange), else by a rename. On any failure the temporary
    // file is removed, the target is untouched and error says what failed.
    // With `removal`, the file an exchange replaced is removed by a thread
    // left there (a std::jthread waits for it when it goes), or here when no
    // thread can be had: the removal frees the old file's cached pages, which
    // takes a while for a large file, and the caller can go on meanwhile.
    // Until then the old file has the temporary name.
    bool Commit(Durability durability = Durability::Rename, std::string* error = nullptr,
                std::jthread* removal = nullptr);

    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    // True when the target is written in place (it is not a regular file).
    bool InPlace() const { return stream_ && tempPath_.empty(); }

private:
    std::string target_;
    std::string tempPath_;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<detail::PagesAhead> ahead_;
};

// The whole file in one call, with AtomicFile's guarantee.
bool WriteFileAtomically(const std::string& target, std::string_view bytes,
                         Durability durability = Durability::Rename, std::string* error = nullptr);

} // namespace common
