// Font map files when memory runs out while they are loaded. In a program of
// its own: it replaces the global operator new so that one chosen allocation
// fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "TestFiles.h"
#include "testsupport/Files.h"
#include "resources/FontMap.h"
#include "resources/FontResource.h"

namespace {
// Allocations still to go before the one that fails; negative: none fails.
long gAllocationsUntilFailure = -1;
// The allocation that Arm makes fail, counted from the Arm call.
long gPlannedFailure = -1;

void Arm()
{
    gAllocationsUntilFailure = gPlannedFailure;
}
// True when the planned allocation failed since Arm.
bool Disarm()
{
    const bool failed = gAllocationsUntilFailure < 0;
    gAllocationsUntilFailure = -1;
    return failed;
}
} // namespace

// Our operator new takes its memory from malloc, so delete gives it back there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (gAllocationsUntilFailure == 0) {
        gAllocationsUntilFailure = -1;
        throw std::bad_alloc();
    }
    if (gAllocationsUntilFailure > 0) --gAllocationsUntilFailure;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace resources;

// Runs `call` with the n-th allocation after its Arm() failing, for n = 0,
// 1, ... until a run sees no failure; collects the outcomes of the failed
// runs. `call` sets `failed` from Disarm().
template <class Call>
std::set<std::string> FailEachAllocation(Call call)
{
    std::set<std::string> seen;
    for (long n = 0; n < 10000; ++n) {
        gPlannedFailure = n;
        bool failed = false;
        const std::string outcome = call(failed);
        if (!failed) {
            EXPECT_EQ(outcome, "ok") << "after " << n << " allocations";
            return seen;
        }
        seen.insert(outcome);
    }
    ADD_FAILURE() << "the call never ran without a failing allocation";
    return seen;
}

const std::string kMapText = [] {
    std::string text = "; a map long enough to need memory for its entries\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i) + " /a/rather/long/path/to/a/resource/file/fonts.rsc SYMBOLFONT\n";
    return text;
}();

TEST(FontMapMemory, CrossReferenceNamesWhatRanOut)
{
    const std::string map = testfiles::WriteText("memory-xref.map", kMapText);
    const std::set<std::string> texts = FailEachAllocation([&](bool& failed) {
        FontCache fonts;
        FontMapCache cache;
        char message[256] = {};
        Font* font = nullptr;
        Arm();
        const int rc = cache.LookupFont(fonts, &font, "unknown key", map.c_str(), message, sizeof message);
        failed = Disarm();
        return rc == 0 ? std::string("ok") : std::to_string(rc) + " " + message;
    });
    EXPECT_EQ(texts, (std::set<std::string>{"1 Unable to Allocate Memory for fontmap",
                                            "1 Insufficient memory while loading fontmap Xref file"}));
}

TEST(FontMapMemory, SymbolFontListNamesWhatRanOut)
{
    const std::string map = testfiles::WriteText("memory-symbols.map", kMapText);
    const std::set<std::string> texts = FailEachAllocation([&](bool& failed) {
        SymbolFontLists lists;
        std::string errorText;
        const std::string log = testfiles::Path("memory-symbols.log");
        std::remove(log.c_str());
        report::ReportLog report(log);
        Arm();
        const int answer = lists.IsSymbolFont(12, map.c_str(), errorText, report);
        failed = Disarm();
        if (answer == 1) return std::string("ok");
        report.Close();
        return std::to_string(answer) + " " + testsupport::readFile(log);
    });
    EXPECT_EQ(texts,
              (std::set<std::string>{
                  "0 Error checking font in fontmap file Insufficient memory while loading fontmap file\n",
                  "0 Error checking font in fontmap file Insufficient memory while loading fontmap "
                  "Xref file\n"}));
}

TEST(FontMapMemory, AListCutShortIsReadAgain)
{
    const std::string map = testfiles::WriteText("memory-again.map", kMapText);
    SymbolFontLists lists;
    report::ReportLog noReport;
    std::string errorText;
    // Fail an allocation well inside the reading of the entries.
    gPlannedFailure = 8;
    Arm();
    EXPECT_EQ(lists.IsSymbolFont(39, map.c_str(), errorText, noReport), 0);
    EXPECT_TRUE(Disarm());
    EXPECT_EQ(errorText, "Insufficient memory while loading fontmap Xref file");
    EXPECT_EQ(lists.IsSymbolFont(39, map.c_str(), errorText, noReport), 1);
}

} // namespace
