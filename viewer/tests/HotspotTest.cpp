// Every hotspot of the sample's maps appears exactly once in the SVG, in the
// image map and in the PDF, with its URL exactly as the picture holds it
// (read with cgmdump); the clear-text picture converts to the same SVG as
// its binary twin; and links a page must not carry are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <map>
#include <regex>
#include <sstream>

#include "MapFixtures.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "viewer/Convert.h"

namespace viewertest {
namespace {

// Equality compares id and url together, so comparing two vectors of links checks their count,
// order, ids and addresses in one go.
struct Link {
    std::string id, url;
    bool operator==(const Link&) const = default;
};

std::string unescaped(std::string s)
{
    // "&amp;" is replaced last: "&amp;lt;" then ends as "&lt;", where replacing it first would let
    // the next pass turn it into "<".
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
        for (std::size_t at; (at = s.find(entity)) != std::string::npos;) s.replace(at, entity.size(), c);
    return s;
}

// The hotspots of a picture as cgmdump prints them, in the picture's order.
std::vector<Link> pictureHotspots(const std::string& cgm)
{
    // run() already fails the test on a non-zero exit; the text is still parsed then, and may give
    // an empty list.
    const std::string text = run({buildProgram("cgm/tools/cgmdump"), cgm}).standardOutput;
    std::vector<Link> links;
    std::istringstream lines(text);
    // The patterns span a whole line, so a structure of another type, such as a "Link", does not
    // start a new entry in the list.
    const std::regex begin(R"re(^BEGAPS "(H\d+)" "Hotspot" STLIST;$)re");
    const std::regex action(R"re(^APSATTR "Actions" 14 1 'openurl "(.*)"';$)re");
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, begin)) links.push_back({m[1], ""});
        // An action belongs to the hotspot begun last. One that comes before the first hotspot is
        // skipped, and a hotspot without an action keeps an empty url.
        if (std::regex_match(line, m, action) && !links.empty()) links.back().url = m[1];
    }
    return links;
}

// The links of an SVG or image-map page: href and data-hotspot, in order.
std::vector<Link> pageLinks(const std::string& text, const std::string& element)
{
    std::vector<Link> links;
    // "[^>]*" keeps the match inside one tag. The href must come before data-hotspot, so group 1
    // is the address and group 2 the id, the reverse of Link's order.
    const std::regex link("<" + element + R"re( [^>]*href="([^"]*)"[^>]*data-hotspot="([^"]*)")re");
    // The iterator points into `text`, which has to outlive the loop. The links hold copies, so
    // the caller may pass a temporary string.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back({unescaped((*it)[2]), unescaped((*it)[1])});
    return links;
}

// Sorted, for comparing lists whose order does not matter. Duplicates are kept, so an address
// listed twice still shows as a difference.
std::vector<std::string> urls(const std::vector<Link>& links)
{
    std::vector<std::string> out;
    for (const Link& l : links) out.push_back(l.url);
    std::sort(out.begin(), out.end());
    return out;
}

// GoogleTest builds a new fixture for each test and window, so pictures of one run do not meet
// those of another.
class Hotspots : public ::testing::TestWithParam<Window> {
protected:
    testsupport::TempDir dir_{"viewer"};
};

TEST_P(Hotspots, AppearExactlyOnceInEveryOutputWithTheirUrl)
{
    const std::string cgm = dir_ / "map.cgm";
    // makeMap gives 0 on failure, so the test stops here instead of comparing the outputs of a
    // missing picture.
    ASSERT_GT(makeMap(GetParam(), cgm), 0);
    const std::vector<Link> expected = pictureHotspots(cgm);
    // Without a lower bound, a pattern that no longer fits cgmdump's output would give an empty
    // list, and empty lists would compare as equal below.
    ASSERT_GE(expected.size(), 13u);

    run({buildProgram("viewer/cgm2svg"), cgm, dir_ / "map.svg"});
    std::vector<Link> svg = pageLinks(testsupport::readFile(dir_ / "map.svg"), "a");
    std::reverse(svg.begin(), svg.end()); // painted topmost last
    // The vectors must match as a whole: a hotspot that is missing, doubled or out of place fails
    // here, as does a changed address.
    EXPECT_EQ(svg, expected);

    run({buildProgram("viewer/cgm2png"), "--html", dir_ / "map.html", cgm, dir_ / "map.png"});
    const std::string page = testsupport::readFile(dir_ / "map.html");
    EXPECT_EQ(pageLinks(page, "area"), expected) << "topmost first";
    // The PNG is written by its full path, but the page must name it by its bare file name, so
    // that the two can be moved together.
    EXPECT_NE(page.find("<img src=\"map.png\""), std::string::npos);

    run({buildProgram("viewer/cgm2pdf"), cgm, dir_ / "map.pdf"});
    const std::string listed = run({"pdfinfo", "-url", dir_ / "map.pdf"}).standardOutput;
    std::vector<Link> pdf;
    std::istringstream lines(listed);
    // Takes annotation links on page 1. The address must be free of blanks, since \S+ has to reach
    // the end of the line.
    const std::regex annotation(R"(^\s*1\s+Annotation\s+(\S+)$)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, m, annotation)) pdf.push_back({"", m[1]});
    EXPECT_EQ(urls(pdf), urls(expected));
}

TEST_P(Hotspots, ClearTextConvertsToTheSameSvgAsItsBinaryTwin)
{
    // Both pictures come from the same window and differ in the encoding asked for, so a
    // difference between the SVGs comes from writing or reading that encoding.
    ASSERT_GT(makeMap(GetParam(), dir_ / "b.cgm"), 0);
    ASSERT_GT(makeMap(GetParam(), dir_ / "t.cgm", true), 0);
    run({buildProgram("viewer/cgm2svg"), dir_ / "b.cgm", dir_ / "b.svg"});
    run({buildProgram("viewer/cgm2svg"), dir_ / "t.cgm", dir_ / "t.svg"});
    const std::string binary = testsupport::readFile(dir_ / "b.svg");
    // Keeps two empty or nearly empty files from passing as equal.
    EXPECT_GT(binary.size(), 5000u);
    EXPECT_EQ(testsupport::readFile(dir_ / "t.svg"), binary);
}

// Index 0 is kWholeBlock, and the other index gets "Detail". A third window needs its own name
// here, because GoogleTest refuses two instances with the same name.
INSTANTIATE_TEST_SUITE_P(Millbrook, Hotspots, ::testing::Values(kWholeBlock, kDetail),
                         [](const auto& info) { return info.index == 0 ? "WholeBlock" : "Detail"; });

// A clear-text picture written out by hand: one square hotspot per URL.
std::string pictureWithLinks(const std::vector<std::string>& actions)
{
    // The extent is 1000 units wide and the hotspots stand 100 apart, so ten of them fit: the
    // tenth runs from 900 to 950.
    std::string cgm = "BEGMF 'links'; MFVERSION 4; VDCTYPE INTEGER; COLRPREC 255;\n"
                      "BEGMFDEFAULTS; VDCEXT 0 0 1000 1000; ENDMFDEFAULTS;\n"
                      "BEGPIC 'S1:type:overlay'; BEGPICBODY; COLRMODE DIRECT; ENDPIC;\n"
                      "BEGPIC 'Hotspot.cgm:type:hotspot'; BEGPICBODY;\n";
    int n = 0;
    for (const std::string& action : actions) {
        // The id takes n before the next line raises it, so id and position agree: the third
        // action gets 'H2' and x = 200.
        const std::string id = "'H" + std::to_string(n) + "'";
        const int x = 100 * n++;
        cgm += "BEGAPS " + id + " 'Hotspot' STLIST; APSATTR 'IsActive' 6 1 1;\n";
        // The link is nested in the hotspot and carries the same id. `action` goes in as it is, so
        // the caller supplies the outer quotes and doubles any single quote inside.
        cgm += "BEGAPS " + id + " 'Link' STLIST; APSATTR 'Actions' 14 1 " + action + ";\n";
        // The first body and ENDAPS close the inner link; the second BEGAPSBODY opens the body of
        // the hotspot, which is where the polygon has to lie.
        cgm += "BEGAPSBODY; ENDAPS; BEGAPSBODY;\n";
        // For n = 2 the corners are (200,0), (250,0) and (250,50).
        cgm += "POLYGON " + std::to_string(x) + " 0 " + std::to_string(x + 50) + " 0 " +
               std::to_string(x + 50) + " 50;\nENDAPS;\n";
    }
    return cgm + "ENDPIC; ENDMF;\n";
}

TEST(HotspotLinks, OnlyWebAddressesBecomeLinksAndTheyAreEscaped)
{
    // The raw strings need the x delimiter, because text such as alert(1)" holds the )" that would
    // end a plain one. The doubled '' in the fifth action is clear text's way to write one quote.
    const std::string cgm = pictureWithLinks({
        R"x('openurl "http://maps.example.org/a.asp?x=1&y=<2>"')x",
        R"x('openurl "javascript:alert(1)"')x",
        R"x('openurl "JavaScript:alert(2)"')x",
        R"x('openurl "data:text/html,hello"')x",
        R"x('openurl "parcel.asp?id=''7''"')x",
        R"x('openurl "https://maps.example.org/b"')x",
    });
    std::string svg, png, page;
    viewer::Conversion c = viewer::writeSvg(viewer::Input::memory(cgm), viewer::Output::memory(svg));
    ASSERT_TRUE(c.ok) << c.error;
    // One warning for each address left out: H1, H2 and H3. The relative address of H4 counts as a
    // web address.
    EXPECT_EQ(c.warnings.size(), 3u);
    std::vector<Link> links = pageLinks(svg, "a");
    std::reverse(links.begin(), links.end());
    // The ids keep the numbers of the picture: leaving out three links does not renumber H4 and
    // H5.
    const std::vector<Link> expected{{"H0", "http://maps.example.org/a.asp?x=1&y=<2>"},
                                     {"H4", "parcel.asp?id='7'"},
                                     {"H5", "https://maps.example.org/b"}};
    EXPECT_EQ(links, expected);
    EXPECT_EQ(svg.find("javascript"), std::string::npos);
    // pageLinks undoes the escaping, so the comparison above cannot show it. This looks at the raw
    // text, where & and < must stand as entities.
    EXPECT_NE(svg.find("a.asp?x=1&amp;y=&lt;2&gt;"), std::string::npos);

    viewer::PageOptions options;
    // The PNG goes to memory and has no file name, so the test gives the name that the page is to
    // use.
    options.imageHref = "map.png";
    const viewer::Output pageOutput = viewer::Output::memory(page);
    c = viewer::writePng(viewer::Input::memory(cgm), viewer::Output::memory(png), &pageOutput, {}, options);
    ASSERT_TRUE(c.ok) << c.error;
    // Not reversed, unlike the SVG's links: the areas already come in the picture's order.
    EXPECT_EQ(pageLinks(page, "area"), expected);
    // A PNG file starts with one non-text byte, followed by these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(HotspotLinks, NumbersFarOutOfRangeAreDamageNotUndefinedBehaviour)
{
    // Clear text may put any number where an enumerated value or a data type
    // stands (the fuzz target found the first of these).
    const std::string head = "BEGMF 'x'; MFVERSION 4; BEGMFDEFAULTS; VDCEXT 0 0 1000 1000; ENDMFDEFAULTS;\n"
                             "BEGPIC 'S1:type:overlay'; BEGPICBODY; INTSTYLE SOLID;\n";
    for (const std::string body :
         {"APSATTR 'IsActive' 7.7e52 1 1;", "ELLIPARCCLOSE 500 500 600 500 500 600 1 0 0 1 9e99;",
          "POLYGONSET 0 0 1e60 10 0 -1e60 10 10 3;", "VDCEXT 0 0 1e300 1;"}) {
        const std::string cgm = head + body + "\nENDPIC; ENDMF;\n";
        std::string svg;
        const viewer::Conversion c =
            viewer::writeSvg(viewer::Input::memory(cgm), viewer::Output::memory(svg));
        // Either outcome will do, a picture or a failure that gives its reason; what may not
        // happen is a failure with an empty message.
        EXPECT_TRUE(c.ok || !c.error.empty()) << body;
    }
}

TEST(HotspotLinks, APdfDependsOnlyOnItsPicture)
{
    const std::string cgm = pictureWithLinks({R"x('openurl "http://a/"')x"});
    std::string first, second;
    ASSERT_TRUE(viewer::writePdf(viewer::Input::memory(cgm), viewer::Output::memory(first)).ok);
    // A creation time written to the second would now differ between the two files and show up in
    // the comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // past the clock's next second
    ASSERT_TRUE(viewer::writePdf(viewer::Input::memory(cgm), viewer::Output::memory(second)).ok);
    // Compared as a bool, so a failure does not print two whole PDFs.
    EXPECT_TRUE(first == second);
}

TEST(HotspotLinks, ADamagedPictureLeavesNoOutput)
{
    std::string cgm = pictureWithLinks({R"x('openurl "http://a/"')x"});
    // rfind is needed: the first "ENDMF" in the text is the start of ENDMFDEFAULTS, and cutting
    // there would lose the pictures too.
    cgm.resize(cgm.rfind("ENDMF")); // no END METAFILE
    testsupport::TempDir dir("viewer");
    // Filled beforehand, so the check below can tell an output left alone from one that was
    // emptied.
    std::string svg = "before";
    const viewer::Conversion c = viewer::writeSvg(viewer::Input::memory(cgm), viewer::Output::memory(svg));
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.error.find("ends without ENDMF"), std::string::npos) << c.error;
    EXPECT_EQ(svg, "before");
    const viewer::Conversion f =
        viewer::writePdf(viewer::Input::memory(cgm), viewer::Output::file(dir / "map.pdf"));
    EXPECT_FALSE(f.ok);
    EXPECT_FALSE(testsupport::fileExists(dir / "map.pdf"));
    // The check above covers the final name; this one also catches a partly written file under
    // another name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no temporary file is left";
}

} // namespace
} // namespace viewertest
