// Recordings: element operations made on another thread and written through
// the file's handle give the very bytes and writes (sizes, order) the
// operations give made on the handle itself, wherever its buffer stands
// when the recording is written; a write that fails is reported for the
// recorded call that flushed it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CgmTestSupport.h"

using namespace rtgtest;

namespace {

struct NamedCall {
    std::string name;
    std::function<int()> call;
};

// Elements of every size that meet the end of the buffer in every way: long
// point lists (16-bit integer or real VDC), texts, the structures of a
// hotspot, records of 255 bytes and more (a count of three bytes), records
// of hundreds of values, empty elements.
std::vector<NamedCall> Elements(bool realVdc)
{
    static const std::vector<RtgPoint> integerPoints = [] {
        std::vector<RtgPoint> p;
        for (int i = 0; i < 700; ++i) p.push_back(RtgIntPoint(3 * i, -i));
        return p;
    }();
    static const std::vector<RtgPoint> realPoints = [] {
        std::vector<RtgPoint> p;
        for (int i = 0; i < 700; ++i) p.push_back(RtgRealPoint(3.25 * i, -0.5 * i));
        return p;
    }();
    static const std::vector<int32_t> values = [] {
        std::vector<int32_t> v;
        for (int i = 0; i < 400; ++i) v.push_back(i * 13);
        return v;
    }();
    const std::vector<RtgPoint>* points = realVdc ? &realPoints : &integerPoints;
    std::vector<NamedCall> calls;
    for (int i = 0; i < 60; ++i) {
        const int count = 2 + 37 * i % 650;
        calls.push_back({"RTG_Line", [count, points] { return RTG_Line({count, points->data()}); }});
        calls.push_back({"RTG_LineColor", [i] { return RTG_LineColor(directColor(i, 2 * i, 3 * i)); }});
        calls.push_back({"RTG_BeginStructure", [i] {
                             const std::string id = "H" + std::to_string(i * 977);
                             RtgStructure s;
                             s.identifier = id.c_str();
                             s.type = "Hotspot";
                             s.inheritance = RTG_INHERIT_STLIST;
                             return RTG_BeginStructure(s);
                         }});
        calls.push_back({"RTG_StructureAttribute", [i] {
                             const std::string url =
                                 "openurl \"http://x/" + std::string(i * 37 % 400, 'u') + "\"";
                             const char* text = url.c_str();
                             RtgAttribute a{"Actions", {RTG_SDR_SF, 1, 0, &text}};
                             return RTG_StructureAttribute(a);
                         }});
        calls.push_back({"RTG_StructureAttribute", [i] {
                             RtgAttribute a{"Values", {RTG_SDR_I, 50 + i * 7 % 350, 0, values.data()}};
                             return RTG_StructureAttribute(a);
                         }});
        calls.push_back({"RTG_BeginStructureBody", [] { return RTG_BeginStructureBody(); }});
        calls.push_back({"RTG_Polygon", [count, points] {
                             return RTG_Polygon({count / 3 + 3, points->data()});
                         }});
        calls.push_back({"RTG_EndStructure", [] { return RTG_EndStructure(); }});
        calls.push_back({"RTG_Text", [] {
                             RtgText text;
                             text.origin = RtgIntPoint(5, 5);
                             text.text = "a label of some length";
                             return RTG_Text(text);
                         }});
    }
    return calls;
}

struct Outcome {
    std::string failedCall; // "" when nothing failed
};

// BEGIN METAFILE, `lead` filler bytes of a description, then the elements,
// then END METAFILE; the elements made on the handle, or on other threads in
// recordings of `parts` calls each, written in order.
// Elements whose writes are many and short (a record count of three bytes
// in front of them, a value at a time, points of real VDC), each a single
// element, so that the buffer's end can be moved over every byte of them.
std::vector<NamedCall> ElementsOfManyWrites()
{
    static const std::vector<int32_t> values(300, 7);
    static const std::vector<RtgPoint> points(40, RtgRealPoint(1.5, -2.25));
    return {
        {"RTG_StructureAttribute",
         [] {
             static const std::string url = "openurl \"http://x/" + std::string(300, 'u') + "\"";
             const char* text = url.c_str();
             RtgAttribute a{"Actions", {RTG_SDR_SF, 1, 0, &text}};
             return RTG_StructureAttribute(a);
         }},
        {"RTG_StructureAttribute",
         [] {
             RtgAttribute a{"Values", {RTG_SDR_I, 200, 0, values.data()}};
             return RTG_StructureAttribute(a);
         }},
        {"RTG_StructureAttribute",
         [] {
             RtgAttribute a{"Values", {RTG_SDR_I, 300, 0, values.data()}};
             return RTG_StructureAttribute(a);
         }},
        {"RTG_Line",
         [] {
             return RTG_Line({40, points.data()});
         }},
    };
}

Outcome Write(TestStream& stream, int encoding, bool realVdc, std::size_t lead, int parts, bool background,
              const std::vector<NamedCall>& calls)
{
    const char* current = nullptr;
    RTG_Initialize(nullptr, nullptr);
    const int h = RTG_OpenCgmStream(stream.stream(), encoding);
    EXPECT_EQ(RTG_SetActiveHandle(h), 0);
    if (background) EXPECT_EQ(RTG_SetBackgroundWrites(h, RTG_ON, &current), 0);
    Outcome outcome;
    auto failed = [&](const char* name) {
        outcome.failedCall = name ? name : "?";
        return true;
    };
    const std::string filler(lead, 'f');
    bool stop = RTG_BeginMF("r.cgm") != 0 && failed("RTG_BeginMF");
    if (!stop && realVdc) stop = RTG_VdcType(RTG_VDC_REAL) != 0 && failed("RTG_VdcType");
    if (!stop) stop = RTG_MFDescription(filler.c_str()) != 0 && failed("RTG_MFDescription");
    if (parts == 0) {
        for (std::size_t i = 0; i < calls.size() && !stop; ++i) {
            current = calls[i].name.c_str();
            if (calls[i].call() != 0) stop = failed(current);
        }
    } else {
        for (std::size_t first = 0; first < calls.size() && !stop; first += parts) {
            const char* recorded = nullptr;
            const int r = RTG_OpenCgmRecording(h, &recorded);
            EXPECT_GE(r, 0);
            std::thread([&] {
                RTG_SetThreadHandle(r);
                for (std::size_t i = first; i < std::min(calls.size(), first + parts); ++i) {
                    recorded = calls[i].name.c_str();
                    EXPECT_EQ(calls[i].call(), 0);
                }
                RTG_SetThreadHandle(-1);
            }).join();
            current = "RTG_WriteRecording";
            if (RTG_WriteRecording(h, r) != 0) stop = failed(RTG_GetWriteErrorCall());
            EXPECT_EQ(RTG_CloseCgmFile(r), 0);
        }
    }
    current = "RTG_EndMF";
    if (!stop && RTG_EndMF() != 0) failed("RTG_EndMF");
    if (background && RTG_WaitForWrites(h) != 0 && outcome.failedCall.empty())
        failed(RTG_GetWriteErrorCall());
    RTG_CloseCgmFile(h);
    RTG_Terminate();
    return outcome;
}

Outcome Write(TestStream& stream, int encoding, bool realVdc, std::size_t lead, int parts, bool background)
{
    return Write(stream, encoding, realVdc, lead, parts, background, Elements(realVdc));
}

} // namespace

TEST(Recordings, WrittenThroughTheHandleTheyMakeTheSameWritesWhereverItsBufferStands)
{
    for (const int encoding : {RTG_ENCODING_BINARY, RTG_ENCODING_CLEARTEXT}) {
        for (std::size_t lead = 0; lead < 8300; lead += lead < 40 ? 3 : 911) {
            for (const bool realVdc : {false, true}) {
                SCOPED_TRACE((encoding == RTG_ENCODING_BINARY ? "binary, lead " : "clear text, lead ") +
                             std::to_string(lead) + (realVdc ? ", real VDC" : ""));
                TestStream expected;
                Write(expected, encoding, realVdc, lead, 0, false);
                for (const int parts : {5, 1000}) {
                    for (const bool background : {false, true}) {
                        TestStream actual;
                        EXPECT_EQ(Write(actual, encoding, realVdc, lead, parts, background).failedCall, "");
                        ASSERT_TRUE(actual.bytes == expected.bytes) << parts << " calls a recording";
                        ASSERT_EQ(actual.sizes, expected.sizes) << parts << " calls a recording";
                    }
                }
            }
        }
    }
}

TEST(Recordings, ElementsOfManyShortWritesMeetTheBufferEndAtEveryByte)
{
    const std::vector<NamedCall> calls = ElementsOfManyWrites();
    for (std::size_t lead = 0; lead < 1200; ++lead) {
        SCOPED_TRACE("lead " + std::to_string(lead));
        TestStream expected;
        Write(expected, RTG_ENCODING_BINARY, true, 8191 - 1200 + lead, 0, false, calls);
        TestStream actual;
        EXPECT_EQ(Write(actual, RTG_ENCODING_BINARY, true, 8191 - 1200 + lead, 1, false, calls).failedCall,
                  "");
        ASSERT_TRUE(actual.bytes == expected.bytes);
        ASSERT_EQ(actual.sizes, expected.sizes);
    }
}

TEST(Recordings, AWriteThatFailsIsTheRecordedCallsThatFlushedIt)
{
    int failures = 0;
    for (const int encoding : {RTG_ENCODING_BINARY, RTG_ENCODING_CLEARTEXT}) {
        for (int failFrom = 2; failFrom < 40; failFrom += 3) {
            SCOPED_TRACE("write " + std::to_string(failFrom));
            TestStream direct(failFrom);
            const Outcome expected = Write(direct, encoding, false, 100, 0, false);
            if (expected.failedCall.empty()) continue; // fewer writes than that
            ++failures;
            for (const bool background : {false, true}) {
                TestStream recorded(failFrom);
                EXPECT_EQ(Write(recorded, encoding, false, 100, 5, background).failedCall,
                          expected.failedCall);
            }
        }
    }
    EXPECT_GT(failures, 10);
}
