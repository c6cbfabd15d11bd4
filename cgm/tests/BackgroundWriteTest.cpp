// Background writes: the writer thread makes the very writes the caller's own
// flushes make (bytes, sizes, order), a write that fails there is the failure
// of the call that flushed it, and no thread outlives its handle.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CgmTestSupport.h"

using namespace rtgtest;

namespace {

// The threads of this process, once any helper thread a runtime starts with
// the first thread (a sanitizer's) is there.
int threadsOfThisProcess()
{
    static const bool helpersStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)helpersStarted;
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// True once the process is back to `threads` threads. A joined thread may
// still be listed for a moment while the kernel finishes its exit, so this
// looks again for a while before it says no.
bool backTo(int threads)
{
    for (int i = 0; i < 2000; ++i) {
        if (threadsOfThisProcess() == threads) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// One library call of a script, under a name of its own.
struct NamedCall {
    std::string name;
    std::function<int()> call;
};

// Calls whose flushes come in all kinds of places: one element that fills
// several buffers, elements that cross the end of the buffer between their
// pieces, others that meet it at their start.
std::vector<NamedCall> Script()
{
    static const std::vector<RtgPoint> points = [] {
        std::vector<RtgPoint> p;
        for (int i = 0; i < 700; ++i) p.push_back(RtgIntPoint(i, -i));
        return p;
    }();
    static const std::string description(20000, 'd');
    std::vector<NamedCall> calls;
    calls.push_back({"RTG_BeginMF", [] { return RTG_BeginMF("background.cgm"); }});
    calls.push_back({"RTG_MFDescription", [] { return RTG_MFDescription(description.c_str()); }});
    for (int i = 0; i < 100; ++i) {
        const int count = 50 + 37 * i % 650;
        calls.push_back({"RTG_Line " + std::to_string(i), [count] {
                             return RTG_Line({count, points.data()});
                         }});
        calls.push_back({"RTG_Text " + std::to_string(i), [] {
                             RtgText text;
                             text.origin = RtgIntPoint(5, 5);
                             text.text = "a label of some length";
                             return RTG_Text(text);
                         }});
    }
    calls.push_back({"RTG_EndMF", [] { return RTG_EndMF(); }});
    return calls;
}

enum class Mode {
    Caller,          // the caller's own flushes, as ever
    Background,      // the writer thread's
    BackgroundFirst, // the writer thread's, then the caller's again
};

struct Outcome {
    std::string failedCall; // the call a failed write is reported for; "" for none
    int errorAfterClose = RTG_ERR_NONE;
};

// Runs the script on `stream` in `mode`, stopping at the first call that
// fails as the composition does; in the background a failed write is looked
// up once the thread has written everything (RTG_WaitForWrites).
Outcome RunScript(TestStream& stream, int encoding, Mode mode)
{
    const std::vector<NamedCall> calls = Script();
    const char* current = nullptr;
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmStream(stream.stream(), encoding);
    EXPECT_EQ(RTG_SetActiveHandle(h), 0);
    if (mode != Mode::Caller) {
        EXPECT_EQ(RTG_SetBackgroundWrites(h, RTG_ON, &current), 0);
    }
    Outcome outcome;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (mode == Mode::BackgroundFirst && i == calls.size() / 2 &&
            RTG_SetBackgroundWrites(h, RTG_OFF, nullptr) != 0)
            break;
        current = calls[i].name.c_str();
        if (calls[i].call() != 0) {
            outcome.failedCall = calls[i].name;
            break;
        }
    }
    if (mode != Mode::Caller && RTG_WaitForWrites(h) != 0) {
        EXPECT_EQ(RTG_GetError(), RTG_ERR_WRITE);
        EXPECT_NE(RTG_GetWriteErrorCall(), nullptr);
        outcome.failedCall = RTG_GetWriteErrorCall() ? RTG_GetWriteErrorCall() : "?";
    } else if (!outcome.failedCall.empty()) {
        EXPECT_EQ(RTG_GetError(), RTG_ERR_WRITE) << outcome.failedCall;
    }
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    outcome.errorAfterClose = RTG_GetError();
    RTG_Terminate();
    return outcome;
}

const int kEncodings[] = {RTG_ENCODING_BINARY, RTG_ENCODING_CLEARTEXT};

} // namespace

// In the background on a slow stream, so that the caller fills the ring and
// waits for room, and then with the caller's own flushes again half-way.
TEST(BackgroundWrites, TheSameWritesAsTheCallersOwnFlushes)
{
    const int threads = threadsOfThisProcess();
    for (const int encoding : kEncodings) {
        SCOPED_TRACE(encoding == RTG_ENCODING_BINARY ? "binary" : "clear text");
        TestStream expected;
        RunScript(expected, encoding, Mode::Caller);
        ASSERT_GT(expected.sizes.size(), 20u); // the ring goes round
        EXPECT_EQ(expected.byOtherThreads, 0);
        for (const Mode mode : {Mode::Background, Mode::BackgroundFirst}) {
            TestStream actual(0, mode == Mode::Background);
            const Outcome outcome = RunScript(actual, encoding, mode);
            EXPECT_EQ(outcome.failedCall, "");
            EXPECT_EQ(outcome.errorAfterClose, RTG_ERR_NONE);
            EXPECT_TRUE(actual.bytes == expected.bytes);
            EXPECT_EQ(actual.sizes, expected.sizes);
            // The closing flush is the caller's; in the second mode so is
            // every flush of the script's second half.
            const int flushes = static_cast<int>(actual.sizes.size()) - 1;
            if (mode == Mode::Background) {
                EXPECT_EQ(actual.byOtherThreads, flushes);
            } else {
                EXPECT_GT(actual.byOtherThreads, 0);
                EXPECT_LT(actual.byOtherThreads, flushes);
            }
            EXPECT_TRUE(backTo(threads)) << "the writer thread ended with its handle";
        }
    }
}

// Whichever write fails, it is reported for the call that made the flush,
// as the caller's own flush reports it; a failure of the closing flush is the
// close's in both. Nothing is written after a failed write.
TEST(BackgroundWrites, AFailedWriteIsTheFailureOfTheCallThatFlushedIt)
{
    for (const int encoding : kEncodings) {
        TestStream whole;
        RunScript(whole, encoding, Mode::Caller);
        const int writes = static_cast<int>(whole.sizes.size());
        for (int failFrom = 1; failFrom <= writes; ++failFrom) {
            SCOPED_TRACE((encoding == RTG_ENCODING_BINARY ? "binary, write " : "clear text, write ") +
                         std::to_string(failFrom) + " of " + std::to_string(writes));
            TestStream callers(failFrom), background(failFrom);
            const Outcome expected = RunScript(callers, encoding, Mode::Caller);
            const Outcome actual = RunScript(background, encoding, Mode::Background);
            EXPECT_EQ(expected.failedCall.empty(), failFrom == writes);
            EXPECT_EQ(actual.failedCall, expected.failedCall);
            EXPECT_EQ(actual.errorAfterClose, RTG_ERR_WRITE);
            EXPECT_EQ(expected.errorAfterClose, RTG_ERR_WRITE);
            EXPECT_EQ(background.attempts, failFrom);
            EXPECT_TRUE(background.bytes == whole.bytes.substr(0, background.bytes.size()));
        }
    }
}

// The caller goes on while the write is still to fail: the failure waits for
// the next flush, a wait or the close, and still names the call that made
// the flush; what was handed over after it is not written.
TEST(BackgroundWrites, AFailureFoundLaterStillNamesTheFlushingCall)
{
    const int threads = threadsOfThisProcess();
    TestStream stream(1);
    stream.hold();
    const char* current = nullptr;
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmStream(stream.stream(), RTG_ENCODING_BINARY);
    RTG_SetActiveHandle(h);
    ASSERT_EQ(RTG_SetBackgroundWrites(h, RTG_ON, &current), 0);
    // 8008 bytes a line: the first fills the buffer, each of the others
    // flushes the bytes before it.
    const std::vector<RtgPoint> points(2000, RtgIntPoint(1, 2));
    const char* const names[] = {"line 1", "line 2", "line 3", "line 4"};
    for (const char* name : names) {
        current = name;
        EXPECT_EQ(RTG_Line({2000, points.data()}), 0) << name << ": flushed, not yet written";
    }
    current = "after";
    EXPECT_EQ(RTG_EndPicture(), 0);
    stream.letGo();
    EXPECT_EQ(RTG_WaitForWrites(h), RTG_ERR_WRITE);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_WRITE);
    EXPECT_STREQ(RTG_GetWriteErrorCall(), "line 2");
    EXPECT_EQ(stream.attempts, 1);
    // Every later flush fails, writing nothing; so does switching back.
    EXPECT_EQ(RTG_Line({2000, points.data()}), RTG_ERR_WRITE);
    EXPECT_EQ(RTG_SetBackgroundWrites(h, RTG_OFF, nullptr), RTG_ERR_WRITE);
    EXPECT_EQ(RTG_Line({2000, points.data()}), RTG_ERR_WRITE);
    EXPECT_STREQ(RTG_GetWriteErrorCall(), "line 2");
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_WRITE);
    EXPECT_EQ(stream.attempts, 1);
    EXPECT_TRUE(backTo(threads));

    // A failure of a caller's own flush, after that, names no call.
    TestStream full(1);
    RTG_SetActiveHandle(RTG_OpenCgmStream(full.stream(), RTG_ENCODING_BINARY));
    EXPECT_EQ(RTG_Line({2000, points.data()}), 0);
    EXPECT_EQ(RTG_Line({2000, points.data()}), RTG_ERR_WRITE);
    EXPECT_EQ(RTG_GetWriteErrorCall(), nullptr);
    RTG_Terminate();
}

// RTG_Terminate ends the thread of a handle left open, after its writes,
// and leaves a caller's stream open.
TEST(BackgroundWrites, TerminateWaitsForTheThreadAndEndsIt)
{
    const int threads = threadsOfThisProcess();
    TestStream stream;
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmStream(stream.stream(), RTG_ENCODING_CLEARTEXT);
    RTG_SetActiveHandle(h);
    RTG_SetBackgroundWrites(h, RTG_ON, nullptr);
    const std::string text(50000, 't');
    ASSERT_EQ(RTG_MFDescription(text.c_str()), 0);
    EXPECT_GT(threadsOfThisProcess(), threads);
    RTG_Terminate();
    EXPECT_TRUE(backTo(threads));
    EXPECT_EQ(stream.bytes, "MFDESC\n \"" + text + "\";\n");
    EXPECT_EQ(std::fputs("the caller's", stream.stream()), 1);
}

TEST(BackgroundWrites, ArgumentsAndHandlesWithoutAThread)
{
    RTG_Initialize(nullptr, nullptr);
    EXPECT_EQ(RTG_SetBackgroundWrites(-1, RTG_ON, nullptr), RTG_ERR_HANDLE_RANGE);
    EXPECT_EQ(RTG_SetBackgroundWrites(0, RTG_ON, nullptr), RTG_ERR_HANDLE_EMPTY);
    EXPECT_EQ(RTG_WaitForWrites(RTG_MAX_HANDLES), RTG_ERR_HANDLE_RANGE);
    TestStream stream;
    const int h = RTG_OpenCgmStream(stream.stream(), RTG_ENCODING_BINARY);
    EXPECT_EQ(RTG_SetBackgroundWrites(h, 2, nullptr), RTG_ERR_ENUM);
    // Nothing flushed yet: no thread to wait for.
    EXPECT_EQ(RTG_SetBackgroundWrites(h, RTG_ON, nullptr), 0);
    EXPECT_EQ(RTG_WaitForWrites(h), 0);
    EXPECT_EQ(RTG_SetBackgroundWrites(h, RTG_OFF, nullptr), 0);
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    RTG_Terminate();
}

// The writer's blocks come from the library's allocator and go back to it;
// without one of them the caller writes its flushes itself, the same ones.
TEST(BackgroundWrites, WithoutMemoryForTheWriterTheCallerWritesItself)
{
    TestStream expected;
    RunScript(expected, RTG_ENCODING_BINARY, Mode::Caller);
    // The handle takes three blocks; the writer one and a buffer per ring
    // slot.
    for (failAt = -1; failAt < 3 + 1 + 16; ++failAt) {
        if (failAt >= 0 && failAt < 3) continue;
        SCOPED_TRACE("allocation " + std::to_string(failAt));
        allocations = releases = 0;
        TestStream actual;
        const char* current = nullptr;
        RTG_Initialize(countingAllocate, countingRelease);
        const int h = RTG_OpenCgmStream(actual.stream(), RTG_ENCODING_BINARY);
        RTG_SetActiveHandle(h);
        RTG_SetBackgroundWrites(h, RTG_ON, &current);
        for (const NamedCall& c : Script()) ASSERT_EQ(c.call(), 0);
        EXPECT_EQ(RTG_CloseCgmFile(h), 0);
        RTG_Terminate();
        EXPECT_EQ(releases, allocations - (failAt >= 0 ? 1 : 0));
        EXPECT_TRUE(actual.bytes == expected.bytes);
        EXPECT_EQ(actual.sizes, expected.sizes);
        EXPECT_EQ(actual.byOtherThreads == 0, failAt >= 0);
    }
    failAt = -1;
}
