// List segments: entries inserted into segments and appended in order make
// the list inserting them into the run's own list makes; a segment that
// read state the run does not have is refused; what a segment cannot do
// throws.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "output/ListSegment.h"
#include "output/Plx.h"
#include "output/TranslationList.h"

namespace {

using Step = std::function<void(MapContext*)>;

Step Line(double x, unsigned char show, unsigned char hot, const char* colour = "3",
          const char* url = "http://maps.example.org/feature?id=1")
{
    return [=](MapContext* c) {
        const PLXPoint points[3] = {{x, 0, 0}, {x + 10, 5, 0}, {x + 20, -7, 0}};
        ASSERT_EQ(PLXInsertPolyline(c, points, 3, show, hot, "1", 0, "0", 0, colour, "!", url, "2", 0, "1", 0,
                                    "4", "!", 7),
                  0);
    };
}

Step Shape(double x, const char* fill)
{
    return [=](MapContext* c) {
        const PLXPoint points[4] = {{x, 0, 0}, {x + 4, 0, 0}, {x + 4, 9, 0}, {x, 0, 0}};
        ASSERT_EQ(PLXInsertPolygon(c, points, 4, 1, 1, "2", 0, "1", 0, "5", fill, "!", "http://x/shape", "1",
                                   0, "0", 0, "5", fill, "!", 3),
                  0);
    };
}

Step Begin()
{
    return [](MapContext* c) { PLXBeginGroup(c); };
}
Step End()
{
    return [](MapContext* c) { PLXEndGroup(c); };
}

// Everything of an entry but where its record lies.
std::string Described(const output::ListedEntry& e)
{
    std::ostringstream s;
    s << int(e.kind) << ' ' << e.weight << ' ' << e.lineType << ' ' << int(e.colour[0]) << ','
      << int(e.colour[1]) << ',' << int(e.colour[2]) << ' ' << int(e.fillColour[0]) << ' ' << e.filled << ' '
      << e.group << ' ' << e.groupSize << ' ' << e.sequence << ' ' << e.overlay << ' ' << e.fillPicture << ' '
      << e.url << ':';
    for (const output::ListedPoint& p : e.points) s << ' ' << p.x << ',' << p.y;
    return s.str();
}

struct Listed {
    std::vector<std::string> displays, hotspots;
    std::array<double, 4> extent{};
    int extentStatus = 0;
    long openGroup = 0;
};

Listed ListOf(MapContext* c)
{
    Listed l;
    for (const auto& e : output::DisplayEntries(c)) l.displays.push_back(Described(e));
    for (const auto& e : output::HotspotEntries(c)) l.hotspots.push_back(Described(e));
    l.extentStatus = PLXGetExtent(c, &l.extent[0], &l.extent[1], &l.extent[2], &l.extent[3]);
    l.openGroup = output::OpenGroup(c);
    return l;
}

void ExpectSame(const Listed& a, const Listed& b)
{
    EXPECT_EQ(a.displays, b.displays);
    EXPECT_EQ(a.hotspots, b.hotspots);
    EXPECT_EQ(a.extent, b.extent);
    EXPECT_EQ(a.extentStatus, b.extentStatus);
    EXPECT_EQ(a.openGroup, b.openGroup);
}

struct Contexts {
    ~Contexts()
    {
        for (MapContext* c : all) PLXTerminate(c);
    }
    MapContext* Run()
    {
        MapContext* c = nullptr;
        EXPECT_EQ(PLXInitialize(&c), 0);
        all.push_back(c);
        return c;
    }
    MapContext* Segment(MapContext* run)
    {
        MapContext* c = output::CreateSegment(run);
        EXPECT_NE(c, nullptr);
        all.push_back(c);
        return c;
    }
    std::vector<MapContext*> all;
};

// Hotspot-only entries before the first display entry (the extent starts
// again at the first display entry), groups with and without a size of
// their own, fills, URLs sharing their heads.
std::vector<std::vector<Step>> Elements()
{
    return {
        {Line(-50, 0, 1)},
        {Line(0, 1, 1)},
        {Begin(), Line(100, 1, 1, "6"), Shape(130, "9"), End()},
        {Line(200, 0, 1, "3", "http://maps.example.org/feature?id=2")},
        {Shape(300, nullptr)},
        {Line(400, 1, 0, "7")},
        {Begin(), Line(500, 1, 1), End()},
        {Line(-900, 1, 1, "3", "http://maps.example.org/other")},
    };
}

TEST(ListSegments, AppendedInOrderTheyMakeTheListOneContextMakes)
{
    const auto elements = Elements();
    Contexts contexts;
    MapContext* whole = contexts.Run();
    for (const auto& element : elements)
        for (const Step& step : element) step(whole);
    const Listed expected = ListOf(whole);

    // Every way of cutting the elements into a part on the run's list (at
    // least the first element: it loads the built-in colour table the
    // segments read) and runs of two elements in segments after it. A
    // refused segment's elements go to the run's list again, as the
    // parallel pass does.
    int refused = 0, appended = 0;
    for (std::size_t first = 1; first <= elements.size(); ++first) {
        SCOPED_TRACE("first " + std::to_string(first));
        MapContext* run = contexts.Run();
        for (std::size_t i = 0; i < first; ++i)
            for (const Step& step : elements[i]) step(run);
        struct Part {
            MapContext* segment;
            std::size_t from, to;
        };
        std::vector<Part> parts;
        for (std::size_t i = first; i < elements.size(); i += 2) {
            Part part{contexts.Segment(run), i, std::min(i + 2, elements.size())};
            for (std::size_t j = part.from; j < part.to; ++j)
                for (const Step& step : elements[j]) step(part.segment);
            parts.push_back(part);
        }
        for (const Part& part : parts) {
            const int status = output::AppendSegment(run, part.segment);
            ASSERT_NE(status, PLX_ERR_NO_MEMORY);
            if (status == 0) {
                ++appended;
                continue;
            }
            ++refused;
            for (std::size_t j = part.from; j < part.to; ++j)
                for (const Step& step : elements[j]) step(run);
        }
        ExpectSame(ListOf(run), expected);
    }
    EXPECT_GT(appended, 0);
    EXPECT_GT(refused, 0);
}

TEST(ListSegments, ASegmentThatReadStateTheRunDoesNotHaveIsRefused)
{
    Contexts contexts;
    MapContext* run = contexts.Run();
    Line(0, 1, 1)(run);

    // A group left open on the run: the segment's line took no group.
    PLXBeginGroup(run);
    MapContext* segment = contexts.Segment(run);
    Line(10, 1, 1)(segment);
    const Listed before = ListOf(run);
    EXPECT_EQ(output::AppendSegment(run, segment), 1);
    ExpectSame(ListOf(run), before);
    PLXEndGroup(run);

    // The run's last line left its size as the group size, which a group
    // begun in the segment takes.
    Line(20, 1, 1)(run);
    segment = contexts.Segment(run);
    Begin()(segment);
    Line(30, 1, 1)(segment);
    EXPECT_EQ(output::AppendSegment(run, segment), 1);

    // A segment that sets the group state before it reads it fits anywhere.
    segment = contexts.Segment(run);
    End()(segment);
    Begin()(segment);
    Line(40, 1, 1)(segment);
    End()(segment);
    EXPECT_EQ(output::AppendSegment(run, segment), 0);
}

TEST(ListSegments, WhatOnlyTheRunsListMayDoThrows)
{
    Contexts contexts;
    MapContext* run = contexts.Run();
    MapContext* segment = contexts.Segment(run);
    // The built-in colour table is not loaded yet.
    EXPECT_THROW(Line(0, 1, 0)(segment), output::NeedsSequentialPass);
    Line(0, 1, 0)(run);
    EXPECT_NO_THROW(Line(0, 1, 0)(segment));
    // Nor a colour table from a file, nor any font.
    const PLXPoint points[2] = {{0, 0, 0}, {1, 1, 0}};
    EXPECT_THROW(PLXInsertPolyline(segment, points, 2, 1, 0, "1", 0, "0", 0, "3", "colours.dgn", nullptr,
                                   nullptr, 0, nullptr, 0, nullptr, nullptr, 1),
                 output::NeedsSequentialPass);
    const double origin[2] = {0, 0};
    EXPECT_THROW(PLXInsertText(segment, origin, 1, 0, "Label", 0, 2.0, "1", nullptr, "3", "!", nullptr, 0, 0,
                               nullptr, nullptr, nullptr, nullptr, 1),
                 output::NeedsSequentialPass);
}

TEST(ListSegments, AnElementTakenBackLeavesNothing)
{
    Contexts contexts;
    MapContext* run = contexts.Run();
    Line(0, 1, 1)(run);
    MapContext* expected = contexts.Run();
    Line(0, 1, 1)(expected);
    Line(5, 1, 1)(expected);

    MapContext* segment = contexts.Segment(run);
    Line(5, 1, 1)(segment);
    const output::SegmentMark mark = output::MarkSegment(segment);
    Begin()(segment);
    Line(50, 1, 1)(segment);
    output::RewindSegment(segment, mark);
    ASSERT_EQ(output::AppendSegment(run, segment), 0);
    const Listed got = ListOf(run), want = ListOf(expected);
    EXPECT_EQ(got.displays, want.displays);
    EXPECT_EQ(got.hotspots, want.hotspots);
    EXPECT_EQ(got.openGroup, 0);
}

} // namespace
