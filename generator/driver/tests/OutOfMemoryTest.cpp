// An allocation that fails anywhere in a run ends it with the failure
// protocol ("-1.000000" and a message), never an abort: the run driver is
// the edge that turns an exhausted allocation into the exit status. This
// program replaces operator new so that chosen allocations fail, and runs
// plenweb in this process on the sample project.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "InProcessRun.h"
#include "driver/RunDriver.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace {

// Which allocations fail: every one of `failAtOrAbove` bytes or more, and
// the one numbered `failNumber` (counted from 1 while `counting`).
std::size_t failAtOrAbove = SIZE_MAX;
long failNumber = 0;
long allocations = 0;
bool counting = false;

} // namespace

// Every form of new and delete is replaced, so that all of them pair up
// (the sanitizer build checks that).
namespace {

void* Allocate(std::size_t size)
{
    if (counting && (size >= failAtOrAbove || ++allocations == failNumber)) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counting && (size >= failAtOrAbove || ++allocations == failNumber)) throw std::bad_alloc();
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

namespace driver {
namespace {

using Outcome = test::InProcessRun;

class OutOfMemory : public ::testing::Test {
protected:
    // One run in this process from the repository root, with chosen
    // allocations failing.
    Outcome Run(std::vector<std::string> arguments)
    {
        return test::RunInProcess(arguments, dir_, [](int argc, char** argv, std::FILE* out, std::FILE* err) {
            allocations = 0;
            counting = true;
            const int status = RunPlenweb(argc, argv, out, err);
            counting = false;
            return status;
        });
    }

    void TearDown() override
    {
        failAtOrAbove = SIZE_MAX;
        failNumber = 0;
    }

    testsupport::TempDir dir_{"out-of-memory"};
};

std::vector<std::string> Millbrook(const std::string& picture)
{
    return {"-f", "samples/project/filelist.txt",
            "-m", "samples/project/millbrook.mdf",
            "-M", "samples/project/session.mrk",
            "-N", "maps.example.org",
            "-o", picture};
}

TEST_F(OutOfMemory, AnMdfLargerThanMemoryFailsTheRun)
{
    // 8 MB of comments: reading them whole needs more than the 4 MB that may
    // be allocated at once.
    const std::string mdf = dir_ / "large.mdf";
    testsupport::writeFile(mdf, std::string(8 << 20, ';'));
    failAtOrAbove = 4 << 20;
    const Outcome r = Run({"-i", "samples/project/dgn/roads.dgn", "-m", mdf, "-o", dir_ / "map.cgm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "-1.000000\n");
    EXPECT_EQ(r.err, "Insufficient memory \nTranslation failed: \n");
    EXPECT_FALSE(testsupport::fileExists(dir_ / "map.cgm"));
}

// A failure at one allocation after another, through the whole run: each
// run succeeds (the failing step had a way of its own to go on) or ends with
// the failure protocol, and no picture is left half written.
TEST_F(OutOfMemory, AFailureAtAnyAllocationEndsWithTheProtocol)
{
    const std::string picture = dir_ / "map.cgm";
    const Outcome whole = Run(Millbrook(picture));
    ASSERT_EQ(whole.status, 0) << whole.err;
    const long total = allocations;
    ASSERT_GT(total, 100);
    std::filesystem::remove(picture);

    int failed = 0;
    const long step = std::max(1L, total / 400);
    for (long n = 1; n <= total; n += step) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        // A run that went on wrote its picture: each run starts without one.
        std::filesystem::remove(picture);
        failNumber = n;
        const Outcome r = Run(Millbrook(picture));
        if (r.status == 0) {
            EXPECT_NE(r.out, "-1.000000\n");
            // A failed run leaves the previous picture where it was: start
            // the next one without it, so that a picture seen is its own.
            std::filesystem::remove(picture);
            continue;
        }
        ++failed;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "-1.000000\n");
        EXPECT_NE(r.err.find("Translation failed: "), std::string::npos) << r.err;
        EXPECT_FALSE(testsupport::fileExists(picture));
    }
    EXPECT_GT(failed, 0);
}

// A windowed run whose colour table is its first design file keeps the
// window's elements while it reads that file on for the table: in blocks of
// the read buffer's size, so a run that never needed a large block does not
// need one now, and gives the same picture.
TEST_F(OutOfMemory, AWindowedRunNeedsNoLargeBlock)
{
    const std::string picture = dir_ / "map.cgm";
    std::vector<std::string> arguments = Millbrook(picture);
    for (const char* more :
         {"-C", "samples/project/dgn/roads.dgn", "-c", "10000000,20000000,10400000,20300000"})
        arguments.push_back(more);
    const Outcome all = Run(arguments);
    ASSERT_EQ(all.status, 0) << all.err;
    const std::string expected = testsupport::readFile(picture);
    std::filesystem::remove(picture);

    // The colour-table search reads through a buffer of 1 MiB.
    failAtOrAbove = 2 << 20;
    const Outcome small = Run(arguments);
    EXPECT_EQ(small.status, 0) << small.err;
    EXPECT_EQ(small.out, all.out);
    EXPECT_TRUE(testsupport::readFile(picture) == expected);
}

} // namespace
} // namespace driver
