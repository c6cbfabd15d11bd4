// The FEATURES grammar: item kinds by source type, fields by position,
// ranges, exclusion and the error line; and the item tests.

#include <gtest/gtest.h>

#include "MdfTestSupport.h"
#include "mdf/FeatureSpec.h"
#include "mdf/ResultCodes.h"

namespace mdf {
namespace {

using test::LoadedMdf;
using test::MdfLoader;

// An MDF with one feature set connected to a source of the given type line
// ("" = the session-marker pseudo source).
LoadedMdf LoadFeatures(MdfLoader& loader, const std::string& typeLine, const std::string& features)
{
    std::string mdf;
    std::string connect = kSessionMarkerSource;
    if (!typeLine.empty()) {
        mdf = "[DATASOURCE Src]\r\n" + typeLine + "\r\nfentity=5\r\n";
        connect = "Src";
    }
    mdf += "[FEATURESET F]\r\nconnect=" + connect + "\r\nfeatures=" + features + "\r\n";
    return loader.Load(mdf, 2);
}

const FeatureSpecValue& FeaturesOf(const LoadedMdf& loaded)
{
    auto* set = dynamic_cast<FeatureSet*>(loaded.map->FeatureSets().Find("F"));
    return *set->Features();
}

ElementIdentity Oxa(std::int32_t mslink, std::int16_t entity = 0, std::int16_t level = 0,
                    std::int16_t type = 0)
{
    ElementIdentity identity;
    identity.kind = kIdentityOxa;
    identity.sourceType = kSourceOxaDirect;
    identity.featureMslink = mslink;
    identity.attributeEntity = entity;
    identity.summary.level = level;
    identity.summary.type = type;
    return identity;
}

TEST(FeatureSpec, OxaItemsByPosition)
{
    MdfLoader loader;
    struct Case {
        std::string features;
        bool exclude;
        std::vector<std::int32_t> mslinks; // per item
    };
    const Case cases[] = {
        {"1234", false, {1234}},   {" -1234,1235", true, {1234, 1235}},
        {"1,,2 ,", false, {1, 2}}, {"::12:3", false, {kAnyField}},
        {"", false, {}},           {"5:-1", false, {5}},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadFeatures(loader, "type=OXAdirect", c.features);
        ASSERT_TRUE(loaded.map) << c.features;
        const FeatureSpecValue& value = FeaturesOf(loaded);
        EXPECT_EQ(value.Exclude(), c.exclude) << c.features;
        ASSERT_EQ(value.Items().size(), c.mslinks.size()) << c.features;
        for (std::size_t i = 0; i < c.mslinks.size(); ++i) {
            auto* item = dynamic_cast<const OxaFeatureItem*>(value.Items()[i].get());
            ASSERT_TRUE(item) << c.features;
            EXPECT_EQ(item->featureMslink, c.mslinks[i]) << c.features;
        }
    }
}

TEST(FeatureSpec, OxaMatching)
{
    MdfLoader loader;
    struct Case {
        std::string features;
        ElementIdentity identity;
        bool matches;
    };
    const Case cases[] = {
        {"1234", Oxa(1234), true},
        {"1234", Oxa(1235), false},
        {"-1234,1235", Oxa(1234), false},
        {"-1234,1235", Oxa(1236), true},
        {":7", Oxa(99, 7), true},
        {":7", Oxa(99, 8), false},
        {"::12:3", Oxa(1, 0, 12, 3), true},
        {"::12:3", Oxa(1, 0, 12, 4), false},
        {"", Oxa(1), true},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadFeatures(loader, "type=OXAdirect", c.features);
        EXPECT_EQ(FeaturesOf(loaded).Matches(c.identity), c.matches) << c.features;
    }
}

TEST(FeatureSpec, FieldsOutOfRangeAreLoggedAndLeftAny)
{
    MdfLoader loader;
    struct Case {
        std::string type;
        std::string features;
        std::string report;
    };
    const Case cases[] = {
        {"type=OXAdirect", "::99", "ERROR: Invalid Feature Specification: 99 at position 2\n"},
        {"type=OXAdirect", "1:2:3:4:5:6:7:1:9", "ERROR: Invalid Feature Specification: 9 at position 8\n"},
        {"type=OXAdirect", ":::0", "ERROR: Invalid Feature Specification: 0 at position 3\n"},
        {"type=TLVdirect", ":128", "ERROR: Invalid Feature Specification: 128 at position 1\n"},
        {"type=TLVdirect", "-5", ""},
        {"", "fire:x", "ERROR: Invalid Feature Specification: x at position 1\n"},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadFeatures(loader, c.type, c.features);
        ASSERT_TRUE(loaded.map) << c.features; // an invalid item does not fail the load
        EXPECT_EQ(loaded.report, c.report) << c.features;
    }
    const auto loaded = LoadFeatures(loader, "type=OXAdirect", "::99");
    auto* item = dynamic_cast<const OxaFeatureItem*>(FeaturesOf(loaded).Items().at(0).get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->level, kAnyField);
}

TEST(FeatureSpec, TalvenItems)
{
    MdfLoader loader;
    const auto loaded = LoadFeatures(loader, "type=TLVdirect", "5::6, 7:3:8:1:2:3:4:5:1");
    ASSERT_TRUE(loaded.map);
    const FeatureSpecValue& value = FeaturesOf(loaded);
    ASSERT_EQ(value.Items().size(), 2u);
    auto* first = dynamic_cast<const TalvenFeatureItem*>(value.Items()[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->firstShort, 5);
    EXPECT_EQ(first->linkageFlag, kAnyLinkageFlag);
    EXPECT_EQ(first->secondShort, 6);
    auto* second = dynamic_cast<const TalvenFeatureItem*>(value.Items()[1].get());
    EXPECT_EQ(second->linkageFlag, 3);
    EXPECT_EQ(second->level, 1);
    EXPECT_EQ(second->elementType, 2);
    EXPECT_EQ(second->weight, 3);
    EXPECT_EQ(second->color, 4);
    EXPECT_EQ(second->style, 5);
    EXPECT_EQ(second->elementClass, 1);

    ElementIdentity identity;
    identity.kind = kIdentityTalven;
    identity.firstShort = 5;
    identity.secondShort = 6;
    EXPECT_TRUE(value.Matches(identity));
    identity.secondShort = 7;
    EXPECT_FALSE(value.Matches(identity));
    identity.kind = kIdentityOxa;
    identity.secondShort = 6;
    EXPECT_FALSE(value.Matches(identity));
}

TEST(FeatureSpec, MarkerAndPdxItemsAreTexts)
{
    MdfLoader loader;
    const auto markers = LoadFeatures(loader, "", "fire,water");
    ASSERT_TRUE(markers.map);
    ElementIdentity marker;
    marker.kind = kIdentitySessionMarker;
    for (const auto& [name, matches] : {std::pair{"fire", true}, {"water", true}, {"Fire", false}}) {
        marker.markerName = name;
        EXPECT_EQ(FeaturesOf(markers).Matches(marker), matches) << name;
    }

    const auto pdx = LoadFeatures(loader, "type=PDX", "fire");
    auto* item = dynamic_cast<const TextFeatureItem*>(FeaturesOf(pdx).Items().at(0).get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ItemFlavour(), TextFeatureItem::Flavour::Pdx);
    marker.markerName = "fire";
    EXPECT_FALSE(FeaturesOf(pdx).Matches(marker));
}

TEST(FeatureSpec, FieldToIntIsAtoi)
{
    EXPECT_EQ(FieldToInt("12abc"), 12);
    EXPECT_EQ(FieldToInt("-7"), -7);
    EXPECT_EQ(FieldToInt("+7"), 7);
    EXPECT_EQ(FieldToInt("abc"), 0);
    EXPECT_EQ(FieldToInt("99999999999"), 2147483647);
    EXPECT_EQ(FieldToInt("-99999999999"), -2147483647 - 1);
}

} // namespace
} // namespace mdf
