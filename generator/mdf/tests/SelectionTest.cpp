// Thresholds, display sets in force, element matching and hotspot URLs.

#include <gtest/gtest.h>

#include "MdfTestSupport.h"
#include "mdf/Selection.h"

namespace mdf {
namespace {

using test::LoadedMdf;
using test::MdfLoader;

// Each source covers a different situation: Parcels has one view with a display rule and one
// without, Roads is drawn only while Near is in force, and the session markers have no DATASOURCE
// section at all. Display set A names a view Ghost that has no section. Names are mixed case here,
// but the tests look them up in upper case, as the loaded map holds them.
const char* kMap =
    "[DATASOURCE Parcels]\r\ntype=OXAdirect\r\nfentity=12 lots\r\n"
    "[DATASOURCE Roads]\r\ntype=TLVdirect\r\n"
    "[FEATURESET Lots]\r\nconnect=Parcels\r\nfeatures=1234\r\n"
    "[FEATURESET AllLots]\r\nconnect=Parcels\r\n"
    "[FEATURESET Streets]\r\nconnect=roads\r\nclass=3,4\r\n"
    "[FEATURESET Fires]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire\r\n"
    "[FEATUREVIEW LotView]\r\nfeatureset=Lots\r\ndisplayrule=Red\r\n"
    "click=http://%site_ip%/lot?e=%ENTITY%&m=%mslink%&again=%mslink%&s=%Source%&u=%session%\r\n"
    "[FEATUREVIEW AllLotView]\r\nfeatureset=AllLots\r\n"
    "[FEATUREVIEW StreetView]\r\nfeatureset=Streets\r\ndisplayrule=Blue\r\n"
    "click=/st/%source%/%sid%/%gid%/%ufid%/%fnum%\r\n"
    "[FEATUREVIEW FireView]\r\nfeatureset=Fires\r\nclick=/m/%source%/%marker%/%id%\r\n"
    "[THRESHOLD Near]\r\nminwidth=10\r\nmaxwidth=100\r\n"
    "[THRESHOLD Always]\r\n"
    "[DISPLAYSET A]\r\nthreshold=Always\r\ndisplay=AllLotView,LotView,Ghost\r\nhotspot=LotView\r\n"
    "[DISPLAYSET B]\r\nthreshold=Near\r\ndisplay=StreetView\r\nhotspot=StreetView\r\n"
    "[DISPLAYSET M]\r\nthreshold=Always\r\nmarkers=FireView\r\nhotspot=FireView\r\n"
    "[DISPLAYRULE Red]\r\ncolor=3\r\n[DISPLAYRULE Blue]\r\ncolor=1\r\n";

// Names must be given in upper case. An unknown name gives null, and callers that dereference the
// result must pass a view the text defines.
FeatureView* View(const LoadedMdf& loaded, const char* name)
{
    return dynamic_cast<FeatureView*>(loaded.map->FeatureViews().Find(name));
}

// Returns the address of the record inside the loaded map, so comparing it with a match's pointer
// tells which rule was chosen. The rule must exist, as the cast result is dereferenced unchecked,
// and the pointer is good only while the loaded map lives.
DisplayAttributes* RuleAttributes(const LoadedMdf& loaded, const char* name)
{
    return &dynamic_cast<DisplayRule*>(loaded.map->DisplayRules().Find(name))->Attributes();
}

// An element of the Parcels source. Only the feature number varies between tests; entity 7 and
// mslink 42 are the values to look for in the URLs.
ElementIdentity OxaIdentity(std::int32_t featureMslink)
{
    ElementIdentity identity;
    identity.kind = kIdentityOxa;
    identity.sourceType = kSourceOxaDirect;
    identity.sourceName = "PARCELS";
    identity.featureMslink = featureMslink;
    identity.attributeEntity = 7;
    identity.attributeMslink = 42;
    return identity;
}

// A width equal to minwidth is in force, and one equal to maxwidth is not. The window from -50 to
// 49.5 is 99.5 wide and still passes under 100. Height counts too: Five is in force for a window
// that spans 0 in x and 5 in y. Without bounds even an empty window will do.
TEST(Selection, ThresholdBoundsAreInclusiveBelowExclusiveAbove)
{
    MdfLoader loader;
    const auto loaded = loader.Load(
        "[THRESHOLD Range]\r\nminwidth=10\r\nmaxwidth=100\r\n[THRESHOLD None]\r\n[THRESHOLD Five]\r\nminwidth=5\r\n");
    const auto threshold = [&](const char* name) -> const Threshold& {
        return *dynamic_cast<Threshold*>(loaded.map->Thresholds().Find(name));
    };
    struct Case {
        const char* name;
        WindowCorner low, high;
        bool active;
    };
    const Case cases[] = {
        {"RANGE", {0, 0}, {10, 5}, true},     {"RANGE", {0, 0}, {5, 100}, false},
        {"RANGE", {-50, 0}, {49.5, 0}, true}, {"NONE", {0, 0}, {0, 0}, true},
        {"FIVE", {0, 0}, {0, 0}, false},      {"FIVE", {0, 0}, {0, 5}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThresholdActive(threshold(c.name), c.low, c.high), c.active) << c.name << " " << c.high.x;
}

// An entry is one view in one role. LotView is listed under both display and hotspot in set A, so
// it appears twice, and the hotspot entry comes after the display entries.
TEST(Selection, SelectForSourceTakesTheEntriesOfItsSource)
{
    MdfLoader loader;
    const auto loaded = loader.Load(kMap, 2);
    ASSERT_TRUE(loaded.map);
    // The name is passed by reference and comes back in upper case, so it has to be a variable and
    // not a literal.
    std::string name = "parcels";
    auto selection = SelectForSource(*loaded.map, name, {0, 0}, {0, 0});
    EXPECT_EQ(name, "PARCELS");
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->sourceType, kSourceOxaDirect);
    EXPECT_EQ(selection->fentity, 12);
    ASSERT_EQ(selection->entries.size(), 3u); // the placeholder view Ghost is left out
    EXPECT_EQ(selection->entries[0].view, View(loaded, "ALLLOTVIEW"));
    EXPECT_EQ(selection->entries[1].view, View(loaded, "LOTVIEW"));
    EXPECT_EQ(selection->entries[2].role, ViewRole::Hotspot);
    // The selection is moved into the call, so it must not be used afterwards.
    ReleaseSelection(*loaded.map, std::move(selection));

    std::string roads = "Roads";
    // A known source with no display set in force gives a selection without entries, not null;
    // null is kept for sources that are not found. Callers have to handle the two separately.
    const auto notInForce = SelectForSource(*loaded.map, roads, {0, 0}, {0, 0});
    EXPECT_TRUE(notInForce->entries.empty()); // Near not in force
    ElementIdentity road;
    road.sourceType = kSourceTalvenDirect;
    road.segment = 3;
    ElementMatch nothing;
    EXPECT_FALSE(MatchElement(*loaded.map, notInForce.get(), road, nothing));
    // This window is 50 wide, which lies within Near's 10 to 100, so StreetView is selected once
    // for display and once for hotspot.
    EXPECT_EQ(SelectForSource(*loaded.map, roads, {0, 0}, {50, 20})->entries.size(), 2u);

    std::string unknown = "Nope";
    EXPECT_FALSE(SelectForSource(*loaded.map, unknown, {0, 0}, {0, 0}));
    // The load added no line of its own at detail level 2, so the error is the whole report. It
    // quotes the name in upper case.
    EXPECT_EQ(loaded.ReportNow(), "ERROR: Specified Data Source not found NOPE\n");
}

// Entries are tried in order and each one that fits overwrites the choice before it. Feature 1234
// fits AllLotView first, which has no feature list, and then LotView, whose rule Red takes over.
TEST(Selection, MatchElementLetsLaterEntriesDecide)
{
    MdfLoader loader;
    const auto loaded = loader.Load(kMap, 2);
    loaded.map->SetSiteAddress("10.1.2.3");
    loaded.map->SetSessionName("sess42");
    std::string name = "PARCELS";
    const auto selection = SelectForSource(*loaded.map, name, {0, 0}, {0, 0});

    ElementMatch match;
    ASSERT_TRUE(MatchElement(*loaded.map, selection.get(), OxaIdentity(1234), match));
    EXPECT_EQ(match.draw, RuleAttributes(loaded, "RED"));
    // Matching writes the overlay number into the rule's own record in the map. That record is
    // shared, so the number holds only until a later match writes to it.
    EXPECT_EQ(match.draw->overlayNumber, View(loaded, "LOTVIEW")->Serial());
    EXPECT_EQ(match.hotspot, RuleAttributes(loaded, "RED"));
    // Placeholders are recognised in any letter case, but only the first occurrence of each is
    // filled, which is why the second %mslink% stays in the URL.
    EXPECT_EQ(match.url, "http://10.1.2.3/lot?e=7&m=42&again=%mslink%&s=PARCELS&u=sess42");

    // Only the view without a display rule: the default draw record, emptied.
    loaded.map->DefaultDrawAttributes().color = "leftover";
    // Feature 99 is not in LotView's list, so just AllLotView fits. The match object still holds
    // the result for 1234, so the null hotspot and empty URL below also show that each call clears
    // what the last one left.
    ASSERT_TRUE(MatchElement(*loaded.map, selection.get(), OxaIdentity(99), match));
    EXPECT_EQ(match.draw, &loaded.map->DefaultDrawAttributes());
    EXPECT_EQ(match.draw->color, "");
    EXPECT_EQ(match.draw->overlayNumber, View(loaded, "ALLLOTVIEW")->Serial());
    EXPECT_EQ(match.hotspot, nullptr);
    EXPECT_EQ(match.url, "");

    // A null selection counts as no match, so the result for an unknown source can be passed on
    // unchecked.
    EXPECT_FALSE(MatchElement(*loaded.map, nullptr, OxaIdentity(1234), match));
}

// The window is 50 wide to bring Near in force; without that the selection would be empty and no
// segment could match. The class list 3,4 is compared with the element's segment.
TEST(Selection, ClassListAndTalvenUrl)
{
    MdfLoader loader;
    const auto loaded = loader.Load(kMap, 2);
    std::string name = "ROADS";
    const auto selection = SelectForSource(*loaded.map, name, {0, 0}, {50, 0});
    ElementIdentity identity;
    identity.kind = kIdentityTalven;
    identity.sourceType = kSourceTalvenDirect;
    identity.sourceName = "ROADS";
    identity.sid = 17;
    identity.gid = 18;
    identity.linkageNumber = 19;
    identity.firstShort = 20;
    ElementMatch match;
    // The first element is spelled out as a pair so that the list has a type, and the braces after
    // it follow suit.
    for (const auto& [segment, matches] : {std::pair{3, true}, {4, true}, {5, false}, {-1, false}}) {
        identity.segment = segment;
        EXPECT_EQ(MatchElement(*loaded.map, selection.get(), identity, match), matches) << segment;
    }
    // The loop ended on a segment that doesn't match, so a fitting one is matched again before the
    // URL is read. The four numbers differ to show where each comes from: %ufid% takes the linkage
    // number and %fnum% the first short.
    identity.segment = 4;
    MatchElement(*loaded.map, selection.get(), identity, match);
    EXPECT_EQ(match.url, "/st/ROADS/17/18/19/20");
}

// The session marker source can be selected although the map defines no DATASOURCE for it.
// FireView has no display rule, so both the draw and the hotspot record are the map's defaults.
TEST(Selection, SessionMarkersAndTheMarkersRole)
{
    MdfLoader loader;
    const auto loaded = loader.Load(kMap, 2);
    std::string name = kSessionMarkerSource;
    const auto selection = SelectForSource(*loaded.map, name, {0, 0}, {0, 0});
    ASSERT_TRUE(selection);
    ElementIdentity marker;
    marker.kind = kIdentitySessionMarker;
    marker.sourceType = kSourceSessionMarkers;
    marker.markerName = "fire";
    marker.markerId = "7";
    ElementMatch match;
    ASSERT_TRUE(MatchElement(*loaded.map, selection.get(), marker, match));
    EXPECT_EQ(match.draw, &loaded.map->DefaultDrawAttributes());
    // A markers entry does not put its view's serial into the overlay number, unlike a display
    // entry. The default draw record therefore shows 0 here.
    EXPECT_EQ(match.draw->overlayNumber, 0);
    EXPECT_EQ(match.hotspot, &loaded.map->DefaultHotspotAttributes());
    EXPECT_EQ(match.url, "/m/PLX_SESSION_MARKERS/fire/7");
    // Marker names are compared with the feature list exactly, so "Fire" does not fit "fire",
    // although source names may differ in case.
    marker.markerName = "Fire";
    EXPECT_FALSE(MatchElement(*loaded.map, selection.get(), marker, match));
}

// Marked and Drawn share the rule Red and so the same attribute record. A display entry stamps its
// view's serial on that record, and a markers entry uses whatever number it finds there.
TEST(Selection, MarkersEntriesKeepTheOverlayOfTheViewThatLastDrewWithTheRule)
{
    MdfLoader loader;
    const auto loaded = loader.Load(
        "[FEATURESET Fires]\r\nconnect=PLX_SESSION_MARKERS\r\n"
        "[FEATUREVIEW First]\r\nfeatureset=Fires\r\n[FEATUREVIEW Drawn]\r\nfeatureset=Fires\r\ndisplayrule=Red\r\n"
        "[FEATUREVIEW Marked]\r\nfeatureset=Fires\r\ndisplayrule=Red\r\n"
        "[THRESHOLD T]\r\n[DISPLAYSET M]\r\nthreshold=T\r\nmarkers=Marked\r\n"
        "[DISPLAYSET S]\r\nthreshold=T\r\ndisplay=First,Drawn\r\n"
        "[DISPLAYRULE Red]\r\ncolor=3\r\n");
    std::string name = kSessionMarkerSource;
    const auto selection = SelectForSource(*loaded.map, name, {0, 0}, {0, 0});
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->entries.size(), 3u);
    // A one-letter name hashes to its character code, and the bucket is the remainder by 17: M is
    // 77, bucket 9, and S is 83, bucket 15. The rest of the test depends on the markers entry
    // coming first.
    ASSERT_EQ(selection->entries[0].view, View(loaded, "MARKED")); // M before S in the name map
    ElementIdentity marker;
    marker.kind = kIdentitySessionMarker;
    marker.sourceType = kSourceSessionMarkers;
    ElementMatch match;
    // Nothing has drawn with Red yet when the markers entry is met: overlay 0;
    // the display entry Drawn then decides.
    ASSERT_TRUE(MatchElement(*loaded.map, selection.get(), marker, match));
    EXPECT_EQ(match.draw, RuleAttributes(loaded, "RED"));
    EXPECT_EQ(match.draw->overlayNumber, View(loaded, "DRAWN")->Serial());

    std::string again = kSessionMarkerSource;
    auto markersOnly = SelectForSource(*loaded.map, again, {0, 0}, {0, 0});
    // Cutting the list to its first entry leaves just Marked, so no display entry can write the
    // overlay number during this match. What is read below was left in the map by the match
    // before.
    markersOnly->entries.resize(1);
    ASSERT_TRUE(MatchElement(*loaded.map, markersOnly.get(), marker, match));
    EXPECT_EQ(match.draw->overlayNumber, View(loaded, "DRAWN")->Serial()); // as Drawn left it
    // Makes sure the check above means something: with equal serials it would pass no matter which
    // view had set the number.
    EXPECT_NE(View(loaded, "MARKED")->Serial(), View(loaded, "DRAWN")->Serial());
}

// S1 hashes to 83 * 33 + 49 = 2788 and AA to 65 * 33 + 65 = 2210, both multiples of 17; S2 is one
// more than S1. In file order AA would come last and R1 would win, so the result depends on the
// map's order.
TEST(Selection, DisplaySetsAreVisitedInTheNameMapsOrder)
{
    // S1 and AA land in bucket 0, S2 in bucket 1. Inside a bucket the name
    // added last comes first: AA, S1, then S2, which decides.
    MdfLoader loader;
    // No section defines the threshold T, and the display sets that name it are in force all the
    // same, even for an empty window.
    const auto loaded = loader.Load(
        "[DATASOURCE D]\r\ntype=TLVdirect\r\n[FEATURESET F]\r\nconnect=D\r\n"
        "[FEATUREVIEW V2]\r\nfeatureset=F\r\ndisplayrule=R2\r\n[FEATUREVIEW V1]\r\nfeatureset=F\r\ndisplayrule=R1\r\n"
        "[FEATUREVIEW V3]\r\nfeatureset=F\r\ndisplayrule=R1\r\n"
        "[DISPLAYSET S2]\r\nthreshold=T\r\ndisplay=V2\r\n[DISPLAYSET S1]\r\nthreshold=T\r\ndisplay=V1\r\n"
        "[DISPLAYSET AA]\r\nthreshold=T\r\ndisplay=V3\r\n"
        "[DISPLAYRULE R1]\r\ncolor=1\r\n[DISPLAYRULE R2]\r\ncolor=2\r\n");
    std::string name = "D";
    const auto selection = SelectForSource(*loaded.map, name, {0, 0}, {0, 0});
    ASSERT_EQ(selection->entries.size(), 3u);
    EXPECT_EQ(selection->entries[0].view, View(loaded, "V3"));
    EXPECT_EQ(selection->entries[1].view, View(loaded, "V1"));
    EXPECT_EQ(selection->entries[2].view, View(loaded, "V2"));
    // Feature set F has neither a class nor a feature list, so an identity with little more than
    // its kind fits all three views.
    ElementIdentity identity;
    identity.kind = kIdentityGeneric;
    ElementMatch match;
    ASSERT_TRUE(MatchElement(*loaded.map, selection.get(), identity, match));
    EXPECT_EQ(match.draw, RuleAttributes(loaded, "R2"));
}

// A URL holds at most 499 characters. A template of 500 gives an empty URL, while a substitution
// that would bring the text to 500 is skipped and leaves its placeholder in place. With the
// 40-character site address, 459 characters in front just fit and 460 do not.
TEST(Selection, HotspotUrlLimits)
{
    struct Case {
        std::string click;
        std::string url;
    };
    const std::string pad470(470, 'p');
    const std::string site(40, 's');
    // A placeholder needs both percent signs, so "%entity" at the end stays. In "%%mslink%%" only
    // the inner pair belongs to it, and the outer signs remain around 42.
    const Case cases[] = {
        {"%MSLINK%-%Entity%-%mslink%", "42-7-%mslink%"},
        {"%SITE_IP%/%Session%/%sOuRcE%/%entity", site + "/sess/PARCELS/%entity"},
        {"%%mslink%%", "%42%"},
        {"%session%/%site_ip%", "sess/" + site}, // order of the template does not matter
        {std::string(499, 'a'), std::string(499, 'a')},
        {std::string(500, 'a'), ""},
        {pad470 + "%mslink%", pad470 + "42"},
        {pad470 + "%site_ip%", pad470 + "%site_ip%"}, // the site address would reach 500
        {std::string(459, 'p') + "%site_ip%", std::string(459, 'p') + site},        // 499 exactly
        {std::string(460, 'p') + "%site_ip%", std::string(460, 'p') + "%site_ip%"}, // 500
        {"%nothing%", "%nothing%"},
        {"%sid%%gid%%ufid%%fnum%%marker%%id%", "%sid%%gid%%ufid%%fnum%%marker%%id%"}, // not for OXA sources
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        // The template is part of the view, so each case loads a map of its own. The URL is then
        // built directly, without a selection or a match.
        const auto loaded = loader.Load("[FEATUREVIEW V]\r\nfeatureset=F\r\nclick=" + c.click + "\r\n", 2);
        loaded.map->SetSiteAddress(site);
        loaded.map->SetSessionName("sess");
        EXPECT_EQ(BuildHotspotURL(*View(loaded, "V"), OxaIdentity(1), *loaded.map), c.url) << c.click;
    }
}

// The site address goes in first and brings its own %SESSION%. The session step then fills the
// first occurrence it finds, the one inside the address, giving "x/SESS", and the template's own
// %session% at the end is left over in every case.
TEST(Selection, HotspotUrlPlaceholdersOfEachSourceType)
{
    // Each substitution works on the URL as the ones before left it, so a
    // value holding a later placeholder gets that one filled.
    struct Case {
        std::int16_t sourceType;
        std::string url;
    };
    const std::string click =
        "%site_ip%|%source%|%entity%|%mslink%|%sid%|%gid%|%ufid%|%fnum%|%marker%|%id%|%session%";
    // The source type alone decides which placeholders are filled; site and session are filled for
    // all five. Session markers get the fixed source name and not the identity's ROADS. OXA shows
    // mslink 0 because the identity never sets it.
    const Case cases[] = {
        {kSourceOxaDirect, "x/SESS|ROADS|-3|0|%sid%|%gid%|%ufid%|%fnum%|%marker%|%id%"},
        {kSourceTalvenDirect, "x/SESS|ROADS|%entity%|%mslink%|-1|5|70000|-2|%marker%|%id%"},
        {kSourceSessionMarkers,
         "x/SESS|PLX_SESSION_MARKERS|%entity%|%mslink%|%sid%|%gid%|%ufid%|%fnum%|fire|F-1"},
        {kSourcePdx, "x/SESS|%source%|%entity%|%mslink%|%sid%|%gid%|%ufid%|%fnum%|%marker%|%id%"},
        {kSourceUnknown, "x/SESS|%source%|%entity%|%mslink%|%sid%|%gid%|%ufid%|%fnum%|%marker%|%id%"},
    };
    MdfLoader loader;
    const auto loaded = loader.Load("[FEATUREVIEW V]\r\nfeatureset=F\r\nclick=" + click + "\r\n", 2);
    loaded.map->SetSiteAddress("x/%SESSION%");
    loaded.map->SetSessionName("SESS");
    // Carries values for every source type at once, so a placeholder filled for the wrong type
    // would show in the URL. 70000 would not fit in 16 bits, and the negative numbers must keep
    // their sign.
    ElementIdentity identity;
    identity.sourceName = "ROADS";
    identity.attributeEntity = -3;
    identity.sid = -1;
    identity.gid = 5;
    identity.linkageNumber = 70000;
    identity.firstShort = -2;
    identity.markerName = "fire";
    identity.markerId = "F-1";
    for (const Case& c : cases) {
        identity.sourceType = c.sourceType;
        EXPECT_EQ(BuildHotspotURL(*View(loaded, "V"), identity, *loaded.map), c.url + "|%session%")
            << c.sourceType;
    }
}

} // namespace
} // namespace mdf
