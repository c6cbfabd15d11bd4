// The parallel pass over the rest of a large design file.

#include "ParallelPass.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "output/ListSegment.h"
#include "resources/ColorTable.h"

namespace driver {

namespace {

// More threads than this gave the 1,000,000-line map no more speed on a
// machine of 15 cores (0.21 s on 8 threads, 0.19 s on 12, 0.21 s on 15).
constexpr unsigned kMostThreads = 12;
constexpr std::size_t kParallelFrom = std::size_t{4} << 20;
// Read by the pass itself first, so that the colour tables and the rules'
// state the threads share are there before they start.
constexpr std::size_t kMostFirstBytes = std::size_t{1} << 20;
constexpr unsigned kRunsPerThread = 4;

// A value from the environment, or `fallback` when it is not set or not a
// number.
unsigned long EnvironmentNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

std::size_t ParallelFrom(const RunOptions& options)
{
    if (options.parallelPassFrom != 0) return options.parallelPassFrom;
    return EnvironmentNumber("PLENWEB_PARALLEL_FROM", kParallelFrom);
}

// Whether the threads' lists, report lines and rule copies can give what
// the pass alone gives: no clip rectangle (its window is small and read
// ahead for the colour table), rules that copies match as the records do.
bool ParallelPossible(const FilePass& pass)
{
    const RunOptions& options = pass.options;
    if (options.clip) return false;
    return !pass.selection || mdf::RuleCopies::Usable(*pass.selection);
}

// Types whose translation sets the group size before it reads it: a run
// starting at one rarely depends on the element before it.
bool StartsARun(std::uint8_t type)
{
    switch (type) {
    case elements::DGNT_LINE:
    case elements::DGNT_LINE_STRING:
    case elements::DGNT_SHAPE:
    case elements::DGNT_CURVE:
    case elements::DGNT_ELLIPSE:
    case elements::DGNT_ARC:
        return true;
    default:
        return false;
    }
}

// Where the runs start: elements the pass reads as elements of their own
// (not complex components, not deleted), the first at least `firstBytes`
// after `from`, the others at least `runBytes` apart. The last run goes to
// the end of the file; nothing after the end-of-design word is looked at.
// With `search`, the colour-table search is handed every byte of the file
// up to where the scan stopped.
std::vector<long> RunStarts(std::FILE* handle, long from, long firstBytes, long runBytes,
                            resources::ColorTableSearch* search)
{
    std::vector<long> starts;
    elements::ElementStream stream(handle);
    if (search) {
        // From the file's first byte, as the search reading the file would.
        stream.ObserveReads([search](long offset, const std::uint8_t* data, std::size_t size) {
            search->Feed(static_cast<std::uint64_t>(offset), data, size);
        });
        std::size_t available = 0;
        if (!stream.Seek(0)) return starts;
        stream.Peek(1, available);
    }
    if (!stream.Seek(from)) return starts;
    long next = from + firstBytes;
    for (;;) {
        std::size_t available = 0;
        const std::uint8_t* header = stream.Peek(4, available);
        if (available < 4 || (header[0] == 0xFF && header[1] == 0xFF)) break;
        const long at = stream.Tell();
        const bool deleted = static_cast<std::int16_t>(header[0] | header[1] << 8) <= 0;
        const bool component = (header[0] & 0x80) != 0;
        if (!deleted && !component && at >= next && StartsARun(header[1] & 0x7F)) {
            starts.push_back(at);
            next = at + runBytes;
        }
        if (!stream.Skip(4 + 2 * std::size_t(header[2] | header[3] << 8))) break;
    }
    if (search && !search->Done()) {
        // The stream read past the end word, or to the end of the file.
        std::size_t available = 0;
        stream.Buffered(available);
        search->End(static_cast<std::uint64_t>(stream.Tell()) + available);
    }
    return starts;
}

struct SegmentRelease {
    void operator()(MapContext* segment) const { PLXTerminate(segment); }
};

// One run of elements and what a thread made of it.
struct ElementRun {
    long begin = 0;
    long end = -1; // -1: to the end of the file

    enum class Outcome {
        Complete,  // translated to `end`, where the stream stands at `stopped`
        FileEnded, // the design file ended in the run
        Stopped,   // an element at `stopped` needs the pass itself
    };
    Outcome outcome = Outcome::Stopped;
    long stopped = 0;
    bool done = false;

    std::unique_ptr<MapContext, SegmentRelease> segment;
    std::unique_ptr<mdf::RuleCopies> rules;
    std::string reportLines;
    std::string entityLines, featureLines; // of the marker lists
    // Set by the translation when it writes the run's error text; a NUL
    // stands for "not written" (no error text holds one).
    std::string errorText = std::string(1, '\0');
};

// Notes where each element starts and where the segment and the collected
// lines stood, so that an element that throws can be taken back out.
class Rewind : public ElementWatch {
public:
    explicit Rewind(ElementRun& run)
        : run_(run), offset_(run.begin), mark_(output::MarkSegment(run.segment.get()))
    {}
    void Starting(long offset) override
    {
        offset_ = offset;
        mark_ = output::MarkSegment(run_.segment.get());
        kept_[0] = run_.reportLines.size();
        kept_[1] = run_.entityLines.size();
        kept_[2] = run_.featureLines.size();
    }
    long TakeBack()
    {
        output::RewindSegment(run_.segment.get(), mark_);
        run_.reportLines.resize(kept_[0]);
        run_.entityLines.resize(kept_[1]);
        run_.featureLines.resize(kept_[2]);
        return offset_;
    }

private:
    ElementRun& run_;
    long offset_;
    output::SegmentMark mark_;
    std::size_t kept_[3] = {};
};

void TranslateRun(const FilePass& pass, std::FILE* handle, ElementRun& run)
{
    Rewind rewind(run);
    try {
        RunOptions& options = pass.options;
        report::ReportLog report(options.report.Path(), run.reportLines);
        MarkerLists markers;
        markers.CollectFor(options.markerLists, run.entityLines, run.featureLines);
        elements::TranslationScratch scratch;
        elements::TranslationSettings settings = pass.settings;
        settings.context = run.segment.get();
        settings.errorText = &run.errorText;
        settings.report = &report;
        settings.scratch = &scratch;
        auto element = std::make_unique<elements::RawElement>();
        FilePass own{options,  settings, pass.entry, pass.selection,  pass.is3D, pass.clipBounds,
                     *element, report,   markers,    run.rules.get(), &rewind};
        elements::ElementStream stream(handle);
        if (!stream.Seek(run.begin)) return;
        const bool more = own.Elements(stream, run.end);
        run.outcome = more ? ElementRun::Outcome::Complete : ElementRun::Outcome::FileEnded;
        run.stopped = stream.Tell();
    } catch (...) {
        // output::NeedsSequentialPass, or memory exhausted: the pass
        // translates this element and the rest of the run itself, and meets
        // the same failure, if any, as it would have.
        run.outcome = ElementRun::Outcome::Stopped;
        run.stopped = rewind.TakeBack();
    }
}

// The runs, the threads that translate them and the pass that waits for
// each in turn.
class RunQueue {
public:
    RunQueue(const FilePass& pass, std::FILE* handle, std::vector<ElementRun>& runs)
        : pass_(pass), handle_(handle), runs_(runs)
    {}
    ~RunQueue() { Cancel(); }

    void Start(unsigned threads)
    {
        try {
            for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
        } catch (...) {
            // No more threads: those started do the work.
            if (threads_.empty()) Work();
        }
    }
    // Waits until run `k` is translated.
    void WaitFor(std::size_t k)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return runs_[k].done; });
    }
    // Waits until every run is translated and the threads have ended.
    void Join()
    {
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }
    // Runs not started yet are left as they are (translated by no one).
    void Cancel()
    {
        cancelled_ = true;
        Join();
    }

private:
    void Work()
    {
        for (;;) {
            const std::size_t k = next_.fetch_add(1);
            if (k >= runs_.size()) return;
            ElementRun& run = runs_[k];
            if (!cancelled_) TranslateRun(pass_, handle_, run);
            std::lock_guard<std::mutex> lock(mutex_);
            run.done = true;
            done_.notify_all();
        }
    }

    const FilePass& pass_;
    std::FILE* handle_;
    std::vector<ElementRun>& runs_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable done_;
};

// Makes the runs between the starts, each with its segment and rule copies
// (made here, before any thread reads the run's state).
bool PrepareRuns(const FilePass& pass, const std::vector<long>& starts, std::vector<ElementRun>& runs)
{
    MapContext* context = pass.settings.context;
    runs.resize(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        runs[k].begin = starts[k];
        runs[k].end = k + 1 < starts.size() ? starts[k + 1] : -1;
        runs[k].stopped = starts[k];
        runs[k].segment.reset(output::CreateSegment(context));
        if (!runs[k].segment) return false;
        if (pass.selection)
            runs[k].rules = std::make_unique<mdf::RuleCopies>(*pass.options.mapDefinition, *pass.selection);
    }
    return true;
}

} // namespace

void TranslateRest(FilePass& pass, elements::ElementStream& file, std::FILE* handle)
{
    const unsigned threads = RunThreads(pass.options);
    struct stat status {};
    if (threads < 2 || !ParallelPossible(pass) || fstat(fileno(handle), &status) != 0) {
        pass.Elements(file, -1);
        return;
    }
    const long size = static_cast<long>(status.st_size);
    const long rest = size - file.Tell();
    if (rest < static_cast<long>(ParallelFrom(pass.options))) {
        pass.Elements(file, -1);
        return;
    }
    // The first elements go to the pass itself, so that the colour tables,
    // the rules' state and the open group are as the threads will find them.
    const long first = std::min<long>(kMostFirstBytes, rest / 16);
    const long runBytes = std::max<long>(1, (rest - first) / (long{threads} * kRunsPerThread));
    resources::ColorTableSearch search;
    const bool searching = ColorTableIsInFile(pass.entry, pass.options);
    const std::vector<long> starts =
        RunStarts(handle, file.Tell(), first, runBytes, searching ? &search : nullptr);
    if (searching && search.Done())
        PLXPrepareColorTable(pass.settings.context, pass.entry.path.c_str(), search);
    if (starts.empty()) {
        pass.Elements(file, -1);
        return;
    }
    if (!pass.Elements(file, starts.front())) return;
    std::vector<ElementRun> runs;
    if (file.Tell() != starts.front() || !PrepareRuns(pass, starts, runs)) {
        // The first elements reached past the first run's start.
        pass.Elements(file, -1);
        return;
    }

    RunQueue queue(pass, handle, runs);
    queue.Start(std::min<unsigned>(threads, static_cast<unsigned>(runs.size())));
    MapContext* context = pass.settings.context;
    RunOptions& options = pass.options;
    // The pass itself changes the run's state (loads a colour table, a
    // font) only once the threads are done with it.
    auto alone = [&] { queue.Join(); };
    for (std::size_t k = 0; k < runs.size(); ++k) {
        queue.WaitFor(k);
        ElementRun& run = runs[k];
        const int appended = output::AppendSegment(context, run.segment.get());
        // Its entry blocks go now; its geometry is the run's.
        run.segment.reset();
        if (appended == PLX_ERR_NO_MEMORY) throw std::bad_alloc();
        if (appended != 0) {
            // The run started from other state: translated again, here.
            alone();
            if (!file.Seek(run.begin) || !pass.Elements(file, run.end)) return;
            continue;
        }
        if (!run.reportLines.empty()) options.report.Write(run.reportLines);
        options.markerLists.Append(run.entityLines, run.featureLines);
        if (run.errorText != std::string(1, '\0')) options.errorText = run.errorText;
        if (run.rules) run.rules->Commit();
        switch (run.outcome) {
        case ElementRun::Outcome::FileEnded:
            return;
        case ElementRun::Outcome::Stopped:
            alone();
            if (!file.Seek(run.stopped) || !pass.Elements(file, run.end)) return;
            break;
        case ElementRun::Outcome::Complete:
            if (run.end >= 0 && run.stopped != run.end) {
                // The run's last element reached past the next run's start:
                // the pass goes on from where it stopped.
                alone();
                if (file.Seek(run.stopped)) pass.Elements(file, -1);
                return;
            }
            break;
        }
    }
}

unsigned RunThreads(const RunOptions& options)
{
    if (options.passThreads != 0) return options.passThreads;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<unsigned long>(
        EnvironmentNumber("PLENWEB_THREADS", std::min(cores, kMostThreads)), 1, 64));
}

} // namespace driver
