// Index entries packed in memory, spilled to sorted runs, merged back.
#include "IndexEntries.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace jet {

namespace {

// One entry as stored in the buffer and in the runs:
//   0  key length (16 bits, native order)
//   2  data page (32 bits, native order)
//   6  row number
//   7  1 when a column of the key is null
//   8  the key bytes
constexpr std::size_t kHeaderSize = 8;
// An entry never needs more than this (the page writer refuses larger ones).
constexpr std::size_t kMaxRecord = kHeaderSize + 0xFFFF;
// A run remembers the key of its first entry in every kMarkSpacing bytes,
// for the key searches (a few hundred bytes of keys per megabyte of run).
constexpr std::uint64_t kMarkSpacing = 32u << 10;
constexpr std::size_t kIoChunk = 64u << 10;
// More runs than this are merged into one (each needs a read buffer of
// kIoChunk when they are read back together).
constexpr std::size_t kMaxRuns = 32;

struct View {
    std::string_view key;
    std::uint32_t page;
    std::uint8_t row;
    bool hasNull;
};

View viewAt(const char* p)
{
    std::uint16_t length;
    std::uint32_t page;
    std::memcpy(&length, p, 2);
    std::memcpy(&page, p + 2, 4);
    return {std::string_view(p + kHeaderSize, length), page, std::uint8_t(p[6]), p[7] != 0};
}

std::size_t recordSize(const char* p)
{
    std::uint16_t length;
    std::memcpy(&length, p, 2);
    return kHeaderSize + length;
}

// Key order: bytes as unsigned, a shorter key that is a prefix first.
int compareKeys(std::string_view a, std::string_view b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Index order, as index::entryLess orders entries.
bool viewLess(const View& a, const View& b)
{
    if (const int c = compareKeys(a.key, b.key); c != 0) return c < 0;
    if ((a.page & 0xFFFFFF) != (b.page & 0xFFFFFF)) return (a.page & 0xFFFFFF) < (b.page & 0xFFFFFF);
    return a.row < b.row;
}

std::size_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

// The first 16 key bytes as two big-endian numbers, zero-padded: comparing
// them orders most keys without reading the buffer again.
struct SortRef {
    std::uint64_t head0;
    std::uint64_t head1;
    std::uint32_t start;
};

std::uint64_t bigEndian8(std::string_view key, std::size_t from)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | (from + i < key.size() ? std::uint8_t(key[from + i]) : 0u);
    return v;
}

} // namespace

// ---- the temporary file

class IndexEntries::SpillFile {
public:
    ~SpillFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }

    // An unlinked file in the database's folder (the runs are as large as
    // the index, so they belong beside it), else in the temp folder.
    Status open(const std::string& databasePath)
    {
        std::string folder = ".";
        if (const std::size_t slash = databasePath.rfind('/'); slash != std::string::npos)
            folder = slash == 0 ? "/" : databasePath.substr(0, slash);
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            // A file system without O_TMPFILE: a named file, unlinked at once.
            std::string name = folder + "/.jet-index-XXXXXX";
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ >= 0) ::unlink(name.c_str());
        }
        return fd_ >= 0 ? success() : makeError(kErrDiskIo);
    }

    Status write(const char* data, std::size_t size, std::uint64_t at)
    {
        while (size > 0) {
            const ssize_t n = ::pwrite(fd_, data, size, off_t(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return makeError(errno == ENOSPC ? kErrDiskFull : kErrDiskIo);
            data += n;
            size -= std::size_t(n);
            at += std::uint64_t(n);
        }
        return success();
    }

    // Frees the disk space of bytes no longer needed (where the file
    // system can; the file keeps its size).
    void release(std::uint64_t at, std::uint64_t size)
    {
        ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(at), off_t(size));
    }

    Status read(char* data, std::size_t size, std::uint64_t at) const
    {
        while (size > 0) {
            const ssize_t n = ::pread(fd_, data, size, off_t(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return makeError(kErrDiskIoRead);
            data += n;
            size -= std::size_t(n);
            at += std::uint64_t(n);
        }
        return success();
    }

    std::uint64_t end = 0; // where the next run goes
    Status failure;        // the first failure of a level sequence

private:
    int fd_ = -1;
};

struct IndexEntries::Run {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // Keys of entries kMarkSpacing bytes or more apart and where they start, from the first.
    std::vector<std::string> markKeys;
    std::vector<std::uint64_t> markOffsets;
};

// ---- adding

IndexEntries::IndexEntries(std::size_t budget) : budget_(budget) {}
IndexEntries::~IndexEntries() = default;
IndexEntries::IndexEntries(IndexEntries&&) noexcept = default;
IndexEntries& IndexEntries::operator=(IndexEntries&&) noexcept = default;

Status IndexEntries::add(std::string_view key, std::uint32_t page, std::uint8_t row, bool hasNull,
                         const PageFile& file)
{
    if (key.size() > 0xFFFF) return makeError(kErrRecordTooLarge);
    const std::uint16_t length = std::uint16_t(key.size());
    char header[kHeaderSize];
    std::memcpy(header, &length, 2);
    std::memcpy(header + 2, &page, 4);
    header[6] = char(row);
    header[7] = hasNull ? 1 : 0;
    // Grow by doubling, but not past the budget: the buffer's spare room
    // counts as much as its entries.
    const std::size_t needed = buffer_.size() + kHeaderSize + key.size();
    if (needed > buffer_.capacity())
        buffer_.reserve(std::max(needed, std::min(2 * buffer_.capacity(), budget_)));
    starts_.push_back(std::uint32_t(buffer_.size()));
    buffer_.append(header, kHeaderSize);
    buffer_.append(key);
    ++count_;
    orderValid_ = false;
    if (bufferedBytes() > budget_) return writeRun(file);
    return success();
}

Status IndexEntries::release(std::size_t threshold, const PageFile& file)
{
    if (bufferedBytes() <= threshold) return success();
    return writeRun(file);
}

// The buffered entries' starts in index order.
void IndexEntries::sortBuffer(std::vector<std::uint32_t>& order) const
{
    std::vector<SortRef> refs;
    refs.reserve(starts_.size());
    for (std::uint32_t start : starts_) {
        const std::string_view key = viewAt(buffer_.data() + start).key;
        refs.push_back({bigEndian8(key, 0), bigEndian8(key, 8), start});
    }
    const char* base = buffer_.data();
    std::sort(refs.begin(), refs.end(), [base](const SortRef& a, const SortRef& b) {
        if (a.head0 != b.head0) return a.head0 < b.head0;
        if (a.head1 != b.head1) return a.head1 < b.head1;
        return viewLess(viewAt(base + a.start), viewAt(base + b.start));
    });
    order.clear();
    order.reserve(refs.size());
    for (const SortRef& r : refs) order.push_back(r.start);
}

// Writes one run at the end of the spill file, entry by entry, in order.
class IndexEntries::RunWriter {
public:
    explicit RunWriter(SpillFile& file) : file_(file), at_(file.end)
    {
        run_.offset = file.end;
        chunk_.reserve(kIoChunk + kMaxRecord);
    }

    Status add(const char* record)
    {
        if (run_.markOffsets.empty() || at_ + chunk_.size() - run_.markOffsets.back() >= kMarkSpacing) {
            run_.markKeys.emplace_back(viewAt(record).key);
            run_.markOffsets.push_back(at_ + chunk_.size());
        }
        chunk_.append(record, recordSize(record));
        return chunk_.size() >= kIoChunk ? flush() : success();
    }

    Status finish(Run& out)
    {
        if (Status s = flush(); !s) return s;
        run_.size = at_ - run_.offset;
        file_.end = at_;
        out = std::move(run_);
        return success();
    }

private:
    Status flush()
    {
        if (Status s = file_.write(chunk_.data(), chunk_.size(), at_); !s) return s;
        at_ += chunk_.size();
        chunk_.clear();
        return success();
    }

    SpillFile& file_;
    std::uint64_t at_;
    Run run_;
    std::string chunk_;
};

Status IndexEntries::writeRun(const PageFile& file)
{
    if (starts_.empty()) return success();
    if (!spill_) {
        auto spill = std::make_unique<SpillFile>();
        if (Status s = spill->open(file.path()); !s) return s;
        spill_ = std::move(spill);
    }
    if (!orderValid_) sortBuffer(order_);
    RunWriter writer(*spill_);
    for (std::uint32_t start : order_)
        if (Status s = writer.add(buffer_.data() + start); !s) return s;
    runs_.emplace_back();
    if (Status s = writer.finish(runs_.back()); !s) return s;

    // The buffer starts over (and gives its memory back).
    std::string().swap(buffer_);
    std::vector<std::uint32_t>().swap(starts_);
    std::vector<std::uint32_t>().swap(hash_);
    std::vector<std::uint32_t>().swap(order_);
    hashed_ = 0;
    orderValid_ = false;
    return runs_.size() > kMaxRuns ? mergeRuns() : success();
}

// Merges every run into one, so that reading them back together needs a
// bounded number of read buffers whatever the number of entries. The space
// of the old runs is given back to the file system.
Status IndexEntries::mergeRuns()
{
    RunWriter writer(*spill_);
    {
        Reader reader = read();
        index::Entry e;
        bool hasNull = false;
        std::string record;
        while (reader.next(e, &hasNull)) {
            const std::uint16_t length = std::uint16_t(e.key.size());
            record.resize(kHeaderSize);
            std::memcpy(record.data(), &length, 2);
            std::memcpy(record.data() + 2, &e.page, 4);
            record[6] = char(e.row);
            record[7] = hasNull ? 1 : 0;
            record += e.key;
            if (Status s = writer.add(record.data()); !s) return s;
        }
        if (!reader.status()) return reader.status();
    }
    Run merged;
    if (Status s = writer.finish(merged); !s) return s;
    for (const Run& run : runs_) spill_->release(run.offset, run.size);
    runs_.assign(1, std::move(merged));
    return success();
}

// ---- the levels above the leaves, when the index is large

class IndexEntries::FileSequence final : public index::EntrySequence {
public:
    // A sequence is appended whole before another one is, so its bytes lie
    // together from its first write on.
    explicit FileSequence(SpillFile& file) : file_(file) {}

    void append(std::string_view bytes) override
    {
        const std::uint16_t length = std::uint16_t(bytes.size());
        chunk_.append(reinterpret_cast<const char*>(&length), 2);
        chunk_.append(bytes);
        if (chunk_.size() >= kIoChunk) flush();
    }

    void rewind() override
    {
        flush();
        at_ = start_;
        chunk_.clear();
        p_ = 0;
    }

    bool next(std::string& out) override
    {
        auto whole = [this] {
            if (p_ + 2 > chunk_.size()) return false;
            std::uint16_t length;
            std::memcpy(&length, chunk_.data() + p_, 2);
            return p_ + 2 + length <= chunk_.size();
        };
        if (!whole()) {
            chunk_.erase(0, p_);
            p_ = 0;
            const std::size_t want = std::size_t(std::min<std::uint64_t>(written_ - at_, kIoChunk));
            if (want == 0 || !file_.failure) return false;
            const std::size_t kept = chunk_.size();
            chunk_.resize(kept + want);
            if (Status s = file_.read(chunk_.data() + kept, want, at_); !s) {
                file_.failure = s;
                return false;
            }
            at_ += want;
            if (!whole()) return false;
        }
        std::uint16_t length;
        std::memcpy(&length, chunk_.data() + p_, 2);
        out.assign(chunk_.data() + p_ + 2, length);
        p_ += 2 + std::size_t(length);
        return true;
    }

private:
    void flush()
    {
        if (chunk_.empty() || !file_.failure) return;
        if (!started_) {
            start_ = file_.end;
            started_ = true;
        }
        if (Status s = file_.write(chunk_.data(), chunk_.size(), file_.end); !s) file_.failure = s;
        file_.end += chunk_.size();
        written_ = file_.end;
        chunk_.clear();
    }

    SpillFile& file_;
    bool started_ = false;
    std::uint64_t start_ = 0;
    std::uint64_t written_ = 0; // end of what was appended
    std::uint64_t at_ = 0;      // next read
    std::string chunk_;
    std::size_t p_ = 0;
};

index::SequenceFactory IndexEntries::levelSequences()
{
    if (!spill_) return {};
    return [this] { return std::unique_ptr<index::EntrySequence>(new FileSequence(*spill_)); };
}

Status IndexEntries::spillStatus() const
{
    return spill_ ? spill_->failure : success();
}

// ---- key searches

bool IndexEntries::bufferContains(std::string_view key)
{
    // Bring the hash up to the buffer: open addressing, at most half full.
    if ((starts_.size() + 1) * 2 > hash_.size()) {
        hash_.assign(
            std::max<std::size_t>(64, std::size_t(1) << (64 - __builtin_clzll(starts_.size() * 4 + 1))), 0);
        hashed_ = 0;
    }
    const std::size_t mask = hash_.size() - 1;
    for (; hashed_ < starts_.size(); ++hashed_) {
        const View v = viewAt(buffer_.data() + starts_[hashed_]);
        if (v.hasNull) continue;
        std::size_t slot = hashOf(v.key) & mask;
        while (hash_[slot] != 0) slot = (slot + 1) & mask;
        hash_[slot] = std::uint32_t(hashed_ + 1);
    }
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t e = hash_[slot];
        if (e == 0) return false;
        if (viewAt(buffer_.data() + starts_[e - 1]).key == key) return true;
    }
}

Status IndexEntries::runContains(const Run& run, std::string_view key, bool& found) const
{
    found = false;
    // The first mark not below the key; equal keys may begin in the group
    // before it.
    const auto it =
        std::lower_bound(run.markKeys.begin(), run.markKeys.end(), key,
                         [](const std::string& a, std::string_view b) { return compareKeys(a, b) < 0; });
    std::size_t group = std::size_t(it - run.markKeys.begin());
    if (group > 0) --group;
    std::uint64_t at = run.markOffsets[group];
    const std::uint64_t end = run.offset + run.size;
    std::string chunk;
    while (at < end) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(end - at, 16u << 10));
        chunk.resize(want);
        if (Status s = spill_->read(chunk.data(), want, at); !s) return s;
        std::size_t p = 0;
        while (p + kHeaderSize <= chunk.size() && p + recordSize(chunk.data() + p) <= chunk.size()) {
            const View v = viewAt(chunk.data() + p);
            const int c = compareKeys(v.key, key);
            if (c > 0) return success();
            if (c == 0) {
                found = !v.hasNull;
                return success();
            }
            p += recordSize(chunk.data() + p);
        }
        if (p == 0) chunk.resize(kMaxRecord); // a record longer than the read: take more at once
        at += p;
    }
    return success();
}

Status IndexEntries::contains(std::string_view key, bool& found)
{
    found = bufferContains(key);
    for (const Run& run : runs_) {
        if (found) break;
        if (Status s = runContains(run, key, found); !s) return s;
    }
    return success();
}

Status IndexEntries::hasDuplicate(bool& found)
{
    found = false;
    Reader reader = read();
    index::Entry previous, entry;
    bool first = true, hasNull = false;
    while (reader.next(entry, &hasNull)) {
        // Equal keys share their null state: a null column has its own flag byte.
        if (!first && !hasNull && entry.key == previous.key) {
            found = true;
            break;
        }
        first = false;
        std::swap(previous, entry);
    }
    return reader.status();
}

// ---- reading back in index order

// One sorted sequence: the buffer in sorted order, or a run read in chunks.
struct IndexEntries::Reader::Source {
    // the buffer
    const std::string* buffer = nullptr;
    const std::vector<std::uint32_t>* order = nullptr;
    std::size_t nextInOrder = 0;
    // a run
    const SpillFile* file = nullptr;
    std::uint64_t at = 0, end = 0;
    std::string chunk;
    std::size_t p = 0;
    // the current entry
    View current{};
};

IndexEntries::Reader::Reader(IndexEntries& entries)
{
    if (!entries.starts_.empty()) {
        if (!entries.orderValid_) {
            entries.sortBuffer(entries.order_);
            entries.orderValid_ = true;
        }
        auto source = std::make_unique<Source>();
        source->buffer = &entries.buffer_;
        source->order = &entries.order_;
        sources_.push_back(std::move(source));
    }
    for (const Run& run : entries.runs_) {
        auto source = std::make_unique<Source>();
        source->file = entries.spill_.get();
        source->at = run.offset;
        source->end = run.offset + run.size;
        sources_.push_back(std::move(source));
    }
    for (std::size_t k = 0; k < sources_.size(); ++k)
        if (fill(k)) heap_.push_back(k);
    std::make_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) {
        return viewLess(sources_[b]->current, sources_[a]->current);
    });
}

IndexEntries::Reader::~Reader() = default;

// Moves source k to its next entry; false at its end or on a read error.
bool IndexEntries::Reader::fill(std::size_t k)
{
    Source& s = *sources_[k];
    if (s.buffer) {
        if (s.nextInOrder == s.order->size()) return false;
        s.current = viewAt(s.buffer->data() + (*s.order)[s.nextInOrder++]);
        return true;
    }
    auto whole = [&s] {
        return s.p + kHeaderSize <= s.chunk.size() &&
               s.p + recordSize(s.chunk.data() + s.p) <= s.chunk.size();
    };
    if (!whole()) {
        // Keep the part of an entry already read and read on.
        s.chunk.erase(0, s.p);
        s.p = 0;
        const std::size_t want = std::size_t(std::min<std::uint64_t>(s.end - s.at, kIoChunk));
        if (want == 0) return false;
        const std::size_t kept = s.chunk.size();
        s.chunk.resize(kept + want);
        if (Status st = s.file->read(s.chunk.data() + kept, want, s.at); !st) {
            status_ = st;
            return false;
        }
        s.at += want;
        if (!whole()) {
            status_ = makeError(kErrDiskIoRead);
            return false;
        }
    }
    s.current = viewAt(s.chunk.data() + s.p);
    s.p += recordSize(s.chunk.data() + s.p);
    return true;
}

bool IndexEntries::Reader::next(index::Entry& out, bool* hasNull)
{
    if (heap_.empty() || !status_) return false;
    auto greater = [this](std::size_t a, std::size_t b) {
        return viewLess(sources_[b]->current, sources_[a]->current);
    };
    std::pop_heap(heap_.begin(), heap_.end(), greater);
    const std::size_t k = heap_.back();
    const View& v = sources_[k]->current;
    out.key.assign(v.key);
    out.page = v.page;
    out.row = v.row;
    if (hasNull) *hasNull = v.hasNull;
    if (fill(k))
        std::push_heap(heap_.begin(), heap_.end(), greater);
    else
        heap_.pop_back();
    return status_.ok();
}

} // namespace jet
