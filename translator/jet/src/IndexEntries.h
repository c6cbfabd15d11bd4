// The entries of one index while its table is loaded, in bounded memory.
//
// Entries are packed into one byte buffer (key, row position and a null
// flag; no object per entry). When the buffer passes its budget it is sorted
// and written out as a run to a temporary file beside the database (created
// unlinked, so nothing is left behind), and filled again. At close the runs
// and what is still in memory come back merged, in index order, for the
// page writer. Unique indexes ask whether a key is already there: the
// buffer is searched through a hash of its entries, each run by a sparse
// table of its keys and one read.
#pragma once

#include "PageFile.h"
#include "jet/Database.h"
#include "jet/index/Index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class IndexEntries {
public:
    // Bytes the buffered entries may take, their sorting included, before
    // they are written out as a run.
    static constexpr std::size_t kDefaultBudget = 12u << 20;

    explicit IndexEntries(std::size_t budget = kDefaultBudget);
    ~IndexEntries();
    IndexEntries(IndexEntries&&) noexcept;
    IndexEntries& operator=(IndexEntries&&) noexcept;

    // Adds one entry. hasNull: a column of the key is null (such keys are
    // never duplicates). May write a run beside file's database.
    Status add(std::string_view key, std::uint32_t page, std::uint8_t row, bool hasNull,
               const PageFile& file);

    // Whether an entry without nulls has exactly this key.
    Status contains(std::string_view key, bool& found);

    // Whether two entries without nulls share a key.
    Status hasDuplicate(bool& found);

    // Writes what the buffer holds as a run when it takes more than
    // `threshold` bytes, so that a finished index keeps little in memory.
    Status release(std::size_t threshold, const PageFile& file);

    std::size_t size() const { return count_; }

    // Every entry in index order (key bytes, then data page, then row), one
    // call of next() each; next() returns false after the last one or on a
    // read error, which status() then tells. The entries stay stored.
    class Reader {
    public:
        ~Reader();
        bool next(index::Entry& out, bool* hasNull = nullptr);
        const Status& status() const { return status_; }

    private:
        friend class IndexEntries;
        struct Source;
        explicit Reader(IndexEntries& entries);
        bool fill(std::size_t source);
        std::vector<std::unique_ptr<Source>> sources_;
        std::vector<std::size_t> heap_; // sources by their current entry, smallest first
        Status status_;
    };
    Reader read() { return Reader(*this); }

    // Where the index's levels above the leaves go while its pages are
    // written: the temporary file when the entries went out to runs (none:
    // in memory). spillStatus() tells a failure of that file.
    index::SequenceFactory levelSequences();
    Status spillStatus() const;

private:
    struct Run;
    class SpillFile;
    class FileSequence;
    class RunWriter;

    Status writeRun(const PageFile& file);
    Status mergeRuns();
    std::size_t bufferedBytes() const
    {
        // Per entry: its start, its place in the order and its sort
        // reference (SortRef) while the buffer is sorted.
        return buffer_.size() + 4 * hash_.size() + 32 * starts_.size();
    }
    void sortBuffer(std::vector<std::uint32_t>& order) const;
    bool bufferContains(std::string_view key);
    Status runContains(const Run& run, std::string_view key, bool& found) const;

    std::size_t budget_;
    std::size_t count_ = 0;
    std::string buffer_;                // packed entries (record layout in IndexEntries.cpp)
    std::vector<std::uint32_t> starts_; // offset of each buffered entry
    std::vector<std::uint32_t> hash_;   // buffered entries without nulls by key: start index + 1
    std::size_t hashed_ = 0;            // buffered entries already in hash_
    std::vector<std::uint32_t> order_;  // buffered entries' starts in index order, when orderValid_
    bool orderValid_ = false;
    std::vector<Run> runs_;
    std::unique_ptr<SpillFile> spill_;
};

} // namespace jet
