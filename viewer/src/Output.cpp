// File outputs through common::AtomicFile and memory outputs.
#include "viewer/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Sink.h"
#include "common/AtomicFile.h"

namespace viewer {
namespace {

// Collects what a writer produces and makes it visible only in finish(), so that a failed run
// leaves the target as it was. For a path, the bytes go to an atomic file that is committed or
// discarded; for memory, they gather in a private string that is swapped with the caller's.
// Output::open chooses between the two and opens the file before handing out the sink, which must
// happen before the first write.
class FileSink : public detail::Sink {
public:
    bool open(const std::string& path, std::string& error) { return file_.Open(path, &error); }
    bool write(const char* data, std::size_t size) override
    {
        if (failed_) return false;
        if (size > 0 && std::fwrite(data, 1, size, file_.Stream()) != size) {
            failed_ = true;
            // Taken at once, because later library calls may change errno before finish() builds
            // the message.
            error_ = std::strerror(errno);
        }
        return !failed_;
    }
    bool finish(std::string& error) override
    {
        if (failed_) {
            error = file_.Target() + ": " + error_;
            file_.Discard();
            return false;
        }
        return file_.Commit(common::Durability::Rename, &error);
    }

private:
    common::AtomicFile file_;
    bool failed_ = false;
    std::string error_;
};

class MemorySink : public detail::Sink {
public:
    explicit MemorySink(std::string& target) : target_(target) {}
    bool write(const char* data, std::size_t size) override
    {
        bytes_.append(data, size);
        return true;
    }
    bool finish(std::string&) override
    {
        target_.swap(bytes_);
        return true;
    }

private:
    std::string& target_;
    std::string bytes_;
};

} // namespace

Output Output::file(std::string path)
{
    Output output;
    output.path_ = std::move(path);
    return output;
}

Output Output::memory(std::string& bytes)
{
    Output output;
    output.bytes_ = &bytes;
    return output;
}

std::unique_ptr<detail::Sink> Output::open(std::string& error) const
{
    // The sink keeps a reference to this string, so the string must live until finish() has run.
    if (bytes_) return std::make_unique<MemorySink>(*bytes_);
    auto sink = std::make_unique<FileSink>();
    if (!sink->open(path_, error)) return nullptr;
    return sink;
}

} // namespace viewer
