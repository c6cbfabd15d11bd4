// Library state and handles: slots, activation, closing, error codes,
// memory callbacks, buffering and write failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CgmTestSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace rtgtest;

class Handles : public ::testing::Test {
protected:
    // The library's state is global, so each test starts from a fresh initialization and ends with
    // a terminate. Some tests terminate themselves as well; the second call from TearDown then
    // finds the library already shut down.
    void SetUp() override { RTG_Initialize(nullptr, nullptr); }
    void TearDown() override { RTG_Terminate(); }
    // Returns the slot number, or -1 on failure. It does not activate the handle, so a test has to
    // do that before it writes elements.
    int open(const std::string& name, int encoding = RTG_ENCODING_BINARY)
    {
        return RTG_OpenCgmFile((dir / name).c_str(), encoding);
    }
    // Members are destroyed after TearDown has run, so handles still open are closed while the
    // directory object exists.
    testsupport::TempDir dir{"cgm"};
};

TEST_F(Handles, NothingHasFailedAfterInitialize)
{
    EXPECT_EQ(RTG_GetError(), RTG_ERR_NONE);
}

TEST_F(Handles, TenSlotsThenTheLowestFreeSlotIsReused)
{
    for (int i = 0; i < RTG_MAX_HANDLES; ++i) EXPECT_EQ(open("f" + std::to_string(i)), i);
    EXPECT_EQ(open("eleventh"), -1);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_NO_FREE_HANDLE);
    // Slot 6 is closed before slot 3, yet 3 is given out first: the lowest number counts, not how
    // long a slot has been free.
    EXPECT_EQ(RTG_CloseCgmFile(6), 0);
    EXPECT_EQ(RTG_CloseCgmFile(3), 0);
    EXPECT_EQ(open("again"), 3);
    EXPECT_EQ(open("again2"), 6);
}

TEST_F(Handles, OpenFailures)
{
    // The functions that open return -1 and leave the cause to RTG_GetError; activation, closing
    // and the element calls return the error code itself.
    EXPECT_EQ(open("x", 1), -1);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_ENCODING);
    EXPECT_EQ(open("x", 4), -1);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_ENCODING);
    // The folders of the path do not exist, and opening does not create them.
    EXPECT_EQ(RTG_OpenCgmFile((dir / "missing/folder/x.cgm").c_str(), RTG_ENCODING_BINARY), -1);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_OPEN_FILE);
    EXPECT_EQ(open("ok"), 0); // failures took no slot
}

TEST_F(Handles, ActivationAndClosingCodes)
{
    // The number is checked against the range before the slot is looked at: 10 is one past the
    // last slot, while 0 is a valid number with nothing open in it.
    EXPECT_EQ(RTG_SetActiveHandle(10), RTG_ERR_HANDLE_RANGE);
    EXPECT_EQ(RTG_SetActiveHandle(-1), RTG_ERR_HANDLE_RANGE);
    EXPECT_EQ(RTG_SetActiveHandle(0), RTG_ERR_HANDLE_EMPTY);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_HANDLE_EMPTY);
    EXPECT_EQ(RTG_CloseCgmFile(10), RTG_ERR_HANDLE_RANGE);
    EXPECT_EQ(RTG_CloseCgmFile(0), RTG_ERR_HANDLE_EMPTY);

    const int h = open("a.cgm");
    EXPECT_EQ(RTG_EndPicture(), RTG_ERR_HANDLE_EMPTY) << "no handle is active yet";
    ASSERT_EQ(RTG_SetActiveHandle(h), 0);
    EXPECT_EQ(RTG_EndPicture(), 0);
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    EXPECT_EQ(RTG_EndPicture(), RTG_ERR_HANDLE_EMPTY) << "closing the active handle";
    EXPECT_EQ(RTG_SetActiveHandle(h), RTG_ERR_HANDLE_EMPTY);
    // One ENDPIC and nothing else, so the refused calls before and after left no bytes. The header
    // packs class 0, id 5 and length 0 into 16 bits: 5 shifted left by 5 is 0xA0.
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm"), bytes({0x00, 0xA0}));
}

TEST_F(Handles, ClosingAnotherHandleKeepsTheActiveOne)
{
    const int a = open("a.cgm"), b = open("b.cgm", RTG_ENCODING_CLEARTEXT);
    ASSERT_EQ(RTG_SetActiveHandle(b), 0);
    // Slot a is open but not active, so closing it must leave b selected for the next call.
    EXPECT_EQ(RTG_CloseCgmFile(a), 0);
    EXPECT_EQ(RTG_EndPicture(), 0);
    EXPECT_EQ(RTG_CloseCgmFile(b), 0);
    EXPECT_EQ(testsupport::readFile(dir / "b.cgm"), "ENDPIC;\n");
}

TEST_F(Handles, DebugLevel)
{
    // Tries the two ends of the accepted range, then the values just outside them.
    for (int level : {0, 7}) EXPECT_EQ(RTG_SetDebug(level), 0);
    for (int level : {-1, 8}) EXPECT_EQ(RTG_SetDebug(level), RTG_ERR_DEBUG_LEVEL);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_DEBUG_LEVEL);
}

TEST_F(Handles, NothingReachesTheFileBeforeAFlush)
{
    const int h = open("a.cgm");
    RTG_SetActiveHandle(h);
    RTG_BeginMF("buffered");
    // The file already exists, since opening creates it, but the element is still in the buffer.
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm"), "");
    // 8191 bytes fill the buffer; the next write flushes it.
    std::vector<RtgPoint> points(3000, RtgIntPoint(1, 1));
    RTG_Line({3000, points.data()});
    EXPECT_GT(testsupport::readFile(dir / "a.cgm").size(), 8000u);
    RTG_Terminate(); // flushes and closes
    // BEGMF takes 2 header bytes, 1 count byte and 8 characters, padded from 11 to 12. LINE takes
    // a 4-byte long header and 3000 points of 4 bytes.
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 12u + 4 + 12000);
}

TEST_F(Handles, TerminateWritesThePartialElementAfterAFailure)
{
    const int h = open("a.cgm", RTG_ENCODING_CLEARTEXT);
    RTG_SetActiveHandle(h);
    RTG_VdcType(RTG_VDC_REAL);
    // The first point is already in the buffer when the NaN is refused. Nothing is taken back, so
    // the element stays unfinished, without its ';' and line end, and is written out like that.
    EXPECT_EQ(RTG_VdcExtent(RtgRealPoint(1, 2), RtgRealPoint(NAN, 4)), RTG_ERR_FORMAT_REAL);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_FORMAT_REAL);
    RTG_Terminate();
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm"), "VDCTYPE REAL;\nVDCEXT 1.0 2.0");
}

TEST_F(Handles, AFlushThatCannotWriteIsReportedAndTheCloseStillSucceeds)
{
    // On Linux this device opens normally and fails on write with "no space left", so the error
    // appears only when the buffer is flushed.
    const int h = RTG_OpenCgmFile("/dev/full", RTG_ENCODING_BINARY);
    ASSERT_GE(h, 0);
    RTG_SetActiveHandle(h);
    std::vector<RtgPoint> points(3000, RtgIntPoint(1, 1));
    // The 12004 bytes do not fit the buffer, which forces a flush within the call.
    EXPECT_EQ(RTG_Line({3000, points.data()}), RTG_ERR_WRITE);
    EXPECT_EQ(RTG_EndPicture(), 0);
    // The close returns 0 in spite of the lost data, so a caller learns of it only from the
    // earlier return code or from RTG_GetError.
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_WRITE);
}

TEST_F(Handles, AStreamOfTheCallersIsWrittenAndLeftOpen)
{
    const std::string path = dir / "stream.cgm";
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    // A refused encoding leaves the stream usable, as the next open with the same stream shows.
    EXPECT_EQ(RTG_OpenCgmStream(stream, 7), -1);
    EXPECT_EQ(RTG_GetError(), RTG_ERR_ENCODING);
    const int h = RTG_OpenCgmStream(stream, RTG_ENCODING_CLEARTEXT);
    ASSERT_GE(h, 0);
    RTG_SetActiveHandle(h);
    EXPECT_EQ(RTG_BeginMF("final.cgm"), 0);
    // The close must flush the library's buffer into the stream, or the caller's "after" would
    // come before the element or the element would be missing.
    EXPECT_EQ(RTG_CloseCgmFile(h), 0);
    // Still the caller's: it can write on and must close it itself.
    EXPECT_EQ(std::fputs("after", stream), 1);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(testsupport::readFile(path), "BEGMF \"final.cgm\";\nafter");

    // RTG_Terminate flushes into a kept stream too, and leaves it open.
    stream = std::fopen(path.c_str(), "wb");
    // Opening with "wb" has emptied the file, so only the new element is expected at the end.
    RTG_SetActiveHandle(RTG_OpenCgmStream(stream, RTG_ENCODING_CLEARTEXT));
    RTG_EndMF();
    RTG_Terminate();
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(testsupport::readFile(path), "ENDMF;\n");
}

TEST(HandleMemory, CallbacksProvideAndReleaseEveryBlock)
{
    testsupport::TempDir dir{"cgm"};
    // The counters and failAt are shared by the tests that use these callbacks, so they are reset
    // before use; -1 lets all allocations succeed. The Handles fixture is not used because it
    // initializes without callbacks.
    allocations = releases = 0;
    failAt = -1;
    RTG_Initialize(countingAllocate, countingRelease);
    const int h = RTG_OpenCgmFile((dir / "a.cgm").c_str(), RTG_ENCODING_BINARY);
    EXPECT_EQ(allocations, 3); // output buffer, defaults buffer, handle
    RTG_CloseCgmFile(h);
    EXPECT_EQ(releases, 3);
    RTG_Terminate();

    // Makes the first, second and third allocation fail in turn. The open must then return -1, and
    // the two other blocks must be given back in each case.
    for (failAt = 0; failAt < 3; ++failAt) {
        allocations = releases = 0;
        RTG_Initialize(countingAllocate, countingRelease);
        EXPECT_EQ(RTG_OpenCgmFile((dir / "b.cgm").c_str(), RTG_ENCODING_BINARY), -1);
        EXPECT_EQ(RTG_GetError(), RTG_ERR_NO_MEMORY);
        EXPECT_EQ(releases, 2) << "the blocks that were allocated are released";
        RTG_Terminate();
    }
    // The loop leaves failAt at 3, which would still name an allocation to fail in a later test.
    failAt = -1;
}

TEST_F(Handles, TheBufferIsFlushedWhenFewerThan16BytesAreFree)
{
    const int h = open("a.cgm");
    RTG_SetActiveHandle(h);
    // The count is chosen to leave 8191 - 8172 = 19 bytes free, just above the limit of 16. Room
    // is checked before a write, not after it, so the second ENDPIC may leave 15 free without a
    // flush.
    std::vector<RtgPoint> points(2042, RtgIntPoint(1, 1));
    ASSERT_EQ(RTG_Line({2042, points.data()}), 0); // 4 + 8168 = 8172 bytes
    EXPECT_EQ(RTG_EndPicture(), 0);                // 17 bytes were free
    EXPECT_EQ(RTG_EndPicture(), 0);                // 17 were free before it, 15 after
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 0u);
    EXPECT_EQ(RTG_EndPicture(), 0); // 15 free: the 8176 bytes are flushed first
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 8176u);
    // The close writes the two bytes of the third ENDPIC, which were still waiting: 8176 + 2.
    RTG_CloseCgmFile(h);
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 8178u);
}

TEST_F(Handles, LongDataIsCopiedInPiecesOfTheFreeSpace)
{
    const int h = open("a.cgm", RTG_ENCODING_CLEARTEXT);
    RTG_SetActiveHandle(h);
    // With its two quotes the text is 20002 bytes. After pieces of 8183 and 8191 bytes, 3628 are
    // left in the buffer, and the close writes them with the final ';' and line end.
    const std::string text(20000, 'x');
    // "MFDESC", the line end and the blank go in first (8 bytes), then the
    // quoted text in one write: 8183 bytes fill the buffer, then 8191, then
    // the rest waits.
    ASSERT_EQ(RTG_MFDescription(text.c_str()), 0);
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 2u * 8191);
    RTG_CloseCgmFile(h);
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm"), "MFDESC\n \"" + text + "\";\n");
}

TEST_F(Handles, AnElementNearTheBufferEndFlushesBetweenItsPieces)
{
    const int h = open("a.cgm");
    RTG_SetActiveHandle(h);
    std::vector<RtgPoint> points(2042, RtgIntPoint(1, 1));
    ASSERT_EQ(RTG_Line({2042, points.data()}), 0); // 8172 bytes, 19 free
    // The header (2 bytes), the string's count (1) and its ten bytes go in
    // with 19, 17 and 16 bytes free; the padding byte finds 6 free and
    // flushes what came before it, the element's first 13 bytes included.
    ASSERT_EQ(RTG_MFDescription("abcdefghij"), 0);
    // 8172 bytes of LINE and the first 13 of MFDESC. Only the padding byte is left for the close.
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm").size(), 8185u);
    RTG_CloseCgmFile(h);
    const std::string bytes = testsupport::readFile(dir / "a.cgm");
    ASSERT_EQ(bytes.size(), 8186u);
    // The header 0x104B holds class 1, id 2 and length 11, which covers the count and the text but
    // not the padding. The literal is split because \x0a would otherwise take in the a, b and c
    // that follow, and the length 14 is given because the last byte is a zero.
    EXPECT_EQ(bytes.substr(8172), std::string("\x10\x4b\x0a"
                                              "abcdefghij\x00",
                                              14));
}

namespace {

// The sizes of the writes a stream receives, and their bytes.
struct WriteLog {
    // One entry for each call of logWrite, in order. On an unbuffered stream they show where the
    // library flushed.
    std::vector<std::size_t> sizes;
    std::string bytes;
};

ssize_t logWrite(void* cookie, const char* data, std::size_t size)
{
    // The cookie is the WriteLog whose address was given to fopencookie. Returning the full size
    // tells stdio that the write succeeded.
    auto* log = static_cast<WriteLog*>(cookie);
    log->sizes.push_back(size);
    log->bytes.append(data, size);
    return static_cast<ssize_t>(size);
}

// The seven calls RTG_TryHotspotHead stands for.
void writeHotspotHeadByElements(const char* identifier, const char* action)
{
    RTG_BeginStructure({identifier, "Hotspot", RTG_INHERIT_STLIST});
    const std::int32_t one = 1;
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    RTG_StructureAttribute(active);
    RTG_BeginStructure({identifier, "Link", RTG_INHERIT_STLIST});
    // The data are an array of string pointers. With one string, the address of the parameter
    // serves as that array, and it is valid only during this call.
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, &action}};
    RTG_StructureAttribute(actions);
    RTG_BeginStructureBody();
    RTG_EndStructure();
    // This is the Hotspot's body, since Link was ended just before. The Hotspot itself is left
    // open, as the head does not include its end.
    RTG_BeginStructureBody();
}

// A binary metafile on a logging stream: a description of `fill` bytes, so
// that what follows starts at a chosen place in the buffer, then three
// hotspot heads, each through RTG_TryHotspotHead or else element by element
// (`tryWhole`), or always element by element.
WriteLog hotspotHeads(std::size_t fill, const std::string& identifier, const std::string& action,
                      bool tryWhole, int* whole)
{
    WriteLog log;
    // The cookie functions are read, write, seek and close; only write is given. The stream keeps
    // the address of log, so it has to be closed before log is returned.
    FILE* stream = fopencookie(&log, "w", {nullptr, logWrite, nullptr, nullptr});
    // Without this, stdio would collect the library's writes in a buffer of its own and the logged
    // sizes would be stdio's.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmStream(stream, RTG_ENCODING_BINARY);
    RTG_SetActiveHandle(h);
    RTG_IntegerPrec(RTG_EL_INTEGERPREC, 16, 0);
    RTG_IndexPrec(16, 0);
    RTG_MFDescription(std::string(fill, 'd').c_str());
    for (int i = 0; i < 3; ++i) {
        // The elements are written only if the call returns false, so false must mean that nothing
        // was written; otherwise part of the head would appear twice.
        if (tryWhole && RTG_TryHotspotHead(identifier.c_str(), action.c_str()))
            ++*whole;
        else
            writeHotspotHeadByElements(identifier.c_str(), action.c_str());
    }
    // Flushes the rest into the log but leaves the stream open, so it is closed separately below.
    RTG_CloseCgmFile(h);
    RTG_Terminate();
    std::fclose(stream);
    return log;
}

} // namespace

TEST(HotspotHead, SameBytesAndWritesAsTheSevenCallsWhereverTheBufferStands)
{
    struct Case {
        std::string identifier, action;
    };
    const Case cases[] = {
        {"H0", "openurl \"http://host/bench?mslink=1\""},
        {"H123456", "x"},                               // short attribute: a two-byte header
        {std::string(255, 'i'), std::string(255, 'a')}, // three-byte counts
        {"H7", std::string(251, 'b')},                  // the record reaches 255 bytes
        {"H8", std::string(2100, 'c')},                 // past the one-pass room: by elements
    };
    for (const Case& c : cases) {
        // Counts the heads written in one pass, summed over all fills; the runs made element by
        // element leave it unchanged.
        int whole = 0;
        // From the start of the buffer to beyond its end, byte by byte near it.
        for (std::size_t fill = 0; fill < 8250; fill += fill < 7750 ? 250 : 1) {
            // fill goes from 0 to 7750 in steps of 250 and then one by one to 8249, so each head
            // meets the buffer's end at many different bytes.
            const WriteLog expected = hotspotHeads(fill, c.identifier, c.action, false, &whole);
            const WriteLog actual = hotspotHeads(fill, c.identifier, c.action, true, &whole);
            // Comparing inside ASSERT_TRUE keeps gtest from printing both strings whole; the
            // message shows the bytes from offset fill onwards in hex.
            ASSERT_TRUE(actual.bytes == expected.bytes) << "identifier " << c.identifier.size() << ", action "
                                                        << c.action.size() << ", fill " << fill << "\n"
                                                        << hex(actual.bytes.substr(fill)) << "\n"
                                                        << hex(expected.bytes.substr(fill));
            // Equal bytes are not enough: the flushes must also fall at the same places with the
            // same sizes.
            ASSERT_EQ(actual.sizes, expected.sizes) << "fill " << fill;
        }
        // Makes sure the comparison tested something. The long action must fall back each time,
        // and the others must have gone through in one pass at least once.
        if (c.action.size() > 2048)
            EXPECT_EQ(whole, 0);
        else
            EXPECT_GT(whole, 0);
    }
}

TEST(HotspotHead, NothingIsWrittenInClearTextOrWithoutAHandle)
{
    RTG_Initialize(nullptr, nullptr);
    // No handle has been activated yet, so the call must refuse and not write.
    EXPECT_FALSE(RTG_TryHotspotHead("H0", "a"));
    testsupport::TempDir dir{"cgm"};
    const int h = RTG_OpenCgmFile((dir / "a.cgm").c_str(), RTG_ENCODING_CLEARTEXT);
    RTG_SetActiveHandle(h);
    EXPECT_FALSE(RTG_TryHotspotHead("H0", "a"));
    EXPECT_FALSE(RTG_TryHotspotHead(nullptr, "a"));
    RTG_CloseCgmFile(h);
    RTG_Terminate();
    // Read after the close, which would have flushed anything left in the buffer by the refused
    // calls.
    EXPECT_EQ(testsupport::readFile(dir / "a.cgm"), "");
}

TEST(PointListsWhole, SameBytesWhereverTheBufferStandsAndNoFlushWhileTheyFit)
{
    // 7 points are 28 bytes and fit the short header, 8 points are 32 and need the long one; 0
    // gives an element without parameters.
    for (const int count : {0, 7, 8, 512, 513}) {
        std::vector<RtgPoint> points;
        std::string encoded;
        for (int i = 0; i < count; ++i) {
            // x is negative throughout, so -1 must come out as FF FF. From i = 33 on, y exceeds
            // 32767 and only its low 16 bits are expected: 33000 becomes 80 E8.
            const int x = -3 * i - 1, y = 1000 * i;
            points.push_back(RtgIntPoint(x, y));
            encoded += bytes({(x >> 8) & 0xFF, x & 0xFF, (y >> 8) & 0xFF, y & 0xFF});
        }
        // LINE is class 4, id 1; up to 30 parameter bytes in the short form.
        const std::size_t length = 4 * static_cast<std::size_t>(count);
        // Class 4 and id 1 give 0x4020 with the length in the low five bits, so 7 points make 40
        // 3C. The value 31 there announces a separate 16-bit length: 8 points make 40 3F 00 20.
        const std::string line =
            (length <= 30
                 ? bytes({0x40, 0x20 | static_cast<int>(length)})
                 : bytes({0x40, 0x3F, static_cast<int>(length >> 8), static_cast<int>(length & 0xFF)})) +
            encoded;
        for (std::size_t fill = 7600; fill < 8250; ++fill) {
            WriteLog log;
            FILE* stream = fopencookie(&log, "w", {nullptr, logWrite, nullptr, nullptr});
            std::setvbuf(stream, nullptr, _IONBF, 0);
            RTG_Initialize(nullptr, nullptr);
            const int h = RTG_OpenCgmStream(stream, RTG_ENCODING_BINARY);
            RTG_SetActiveHandle(h);
            RTG_MFDescription(std::string(fill, 'd').c_str());
            // The description: a long-form header, a three-byte count, the
            // text and its padding; what was not written is in the buffer.
            const std::size_t parameters = 3 + fill;
            // Whatever the description produced and the log has not received is still in the
            // buffer. For fill 7600 that is 4 + 7603 + 1 = 7608 bytes if nothing was written yet.
            const std::size_t buffered = 4 + parameters + (parameters & 1) - log.bytes.size();
            const std::size_t writes = log.sizes.size();
            ASSERT_EQ(RTG_Line({count, points.data()}), 0);
            // Has to be taken before the close, which writes too and would look like a flush by
            // RTG_Line.
            const bool flushed = log.sizes.size() != writes;
            RTG_CloseCgmFile(h);
            RTG_Terminate();
            std::fclose(stream);
            // Keeps the subtraction in the next check from wrapping around, since the sizes are
            // unsigned.
            ASSERT_GE(log.bytes.size(), line.size());
            ASSERT_TRUE(log.bytes.substr(log.bytes.size() - line.size()) == line)
                << count << " points, fill " << fill;
            // Two limits are tested: no flush if the whole line fits with 16 bytes to spare, and a
            // flush if fewer than 16 are free beforehand. Between them either is accepted. With
            // 7608 bytes buffered, 583 are free, so 8 points (36 bytes) must not flush.
            if (8191 - buffered >= line.size() + 16)
                EXPECT_FALSE(flushed) << count << " points, fill " << fill;
            if (8191 - buffered < 16) EXPECT_TRUE(flushed) << count << " points, fill " << fill;
        }
    }
}
