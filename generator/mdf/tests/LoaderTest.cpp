// Loading MDF files into the map definition: order, messages, links,
// placeholders, required fields and the values of each section type.

#include <gtest/gtest.h>

#include <random>

#include "MdfTestSupport.h"
#include "mdf/FeatureSpec.h"
#include "mdf/ResultCodes.h"

namespace mdf {
namespace {

using test::MdfLoader;

template <typename D>
D* Get(SectionType& type, const std::string& name)
{
    return dynamic_cast<D*>(type.Find(name));
}

TEST(Loader, DetailFourListsFileSectionsAndFieldsInLoadOrder)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[THRESHOLD T]\r\nminwidth=10\r\n[FEATUREVIEW V]\r\nfeatureset=FS\r\n", 4);
    ASSERT_TRUE(loaded.map);
    const std::string path = loaded.map->Path();
    EXPECT_EQ(loaded.report, "TRACE: Initializing MDF file " + path +
                                 "\n"
                                 "NOTE: Parsing Section THRESHOLD T\n"
                                 "NOTE: Loading Field  MINWIDTH\n"
                                 "NOTE: Loading Field  MAXWIDTH\n"
                                 "NOTE: Parsing Section FEATUREVIEW V\n"
                                 "NOTE: Loading Field  CLICK\n"
                                 "NOTE: Loading Field  DISPLAYRULE\n"
                                 "NOTE: Loading Field  FEATURESET\n");
}

TEST(Loader, FieldsOfEachSectionTypeLoadInTheNameMapsOrder)
{
    struct Case {
        std::string section;
        std::vector<std::string> lines; // after the TRACE line
    };
    const Case cases[] = {
        {"[DISPLAYSET S]\r\nthreshold=T\r\n",
         {"NOTE: Parsing Section DISPLAYSET S", "NOTE: Loading Field  HOTSPOT",
          "NOTE: Loading Field  DISPLAY", "NOTE: Loading Field  THRESHOLD", "NOTE: Loading Field  MARKERS"}},
        // Every field loads, also after a required one failed.
        {"[DISPLAYSET S]\r\n",
         {"NOTE: Parsing Section DISPLAYSET S", "NOTE: Loading Field  HOTSPOT",
          "NOTE: Loading Field  DISPLAY", "NOTE: Loading Field  THRESHOLD",
          "ERROR Required Field Not Set DISPLAYSET S THRESHOLD", "NOTE: Loading Field  MARKERS"}},
        {"[DISPLAYRULE R]\r\n",
         {"NOTE: Parsing Section DISPLAYRULE R", "NOTE: Loading Field  CHARSIZE",
          "NOTE: Loading Field  FONTMAP", "NOTE: Loading Field  FILLCOLOR", "NOTE: Loading Field  WEIGHT",
          "NOTE: Loading Field  STYLE", "NOTE: Loading Field  FONTCHAR", "NOTE: Loading Field  FONT",
          "NOTE: Loading Field  COLORMAP", "NOTE: Loading Field  COLOR"}},
        {"[FEATURESET F]\r\nconnect=D\r\n",
         {"NOTE: Parsing Section FEATURESET F", "NOTE: Loading Field  CONNECT", "NOTE: Loading Field  CLASS",
          "NOTE: Loading Field  FEATURES"}},
        // Without CONNECT the extra fields are not loaded.
        {"[FEATURESET F]\r\n",
         {"NOTE: Parsing Section FEATURESET F", "NOTE: Loading Field  CONNECT",
          "ERROR Required Field Not Set FEATURESET F CONNECT"}},
        {"[DATASOURCE D]\r\ntype=PDX\r\n",
         {"NOTE: Parsing Section DATASOURCE D", "NOTE: Loading Field  TYPE"}},
        {"[DATASOURCE D]\r\ntype=odbc\r\nfentity=1\r\n",
         {"NOTE: Parsing Section DATASOURCE D", "NOTE: Loading Field  TYPE",
          "ERROR Required Field Not Set DATASOURCE D TYPE"}},
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        const std::string report = loader.Load(c.section, 4).report;
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        EXPECT_EQ(report.substr(report.find('\n') + 1), expected) << c.section;
    }
}

TEST(Loader, DetailLevelsFilterLoaderLines)
{
    MdfLoader loader;
    const std::string mdf = "[FEATUREVIEW V]\r\nclick=x\r\n"; // FEATURESET missing
    const std::string error = "ERROR Required Field Not Set FEATUREVIEW V FEATURESET\n";
    EXPECT_EQ(loader.Load(mdf, 0).report, "");
    EXPECT_EQ(loader.Load(mdf, 2).report, error);
    const std::string detailed = "NOTE: Parsing Section FEATUREVIEW V\n"
                                 "NOTE: Loading Field  CLICK\n"
                                 "NOTE: Loading Field  DISPLAYRULE\n"
                                 "NOTE: Loading Field  FEATURESET\n" +
                                 error;
    for (int level : {4, 5, 9}) {
        const std::string report = loader.Load(mdf, level).report;
        EXPECT_EQ(report.substr(0, 29), "TRACE: Initializing MDF file ") << level;
        EXPECT_EQ(report.substr(report.find('\n') + 1), detailed) << level;
    }
}

TEST(Loader, MapSectionAndAutoscaleOnlyLoadWithNoDefinitions)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[PLX_MAPTYPE]\r\nname=m\r\n\r\n[AUTOSCALE A]\r\ntype=PLX_RANGE_MULT\r\n");
    ASSERT_TRUE(loaded.map);
    EXPECT_NE(loaded.report.find("NOTE: Parsing Section PLX_MAPTYPE\nNOTE: Parsing Section AUTOSCALE A\n"),
              std::string::npos);
    loaded.map->SectionTypes().ForEach([](const std::string&, SectionType* type) {
        EXPECT_TRUE(type->Definitions().Empty()) << type->Word();
    });
}

TEST(Loader, FilesWithoutSectionsAreInvalid)
{
    MdfLoader loader;
    for (const std::string& text : {std::string(""), std::string("; only a comment\r\nkey=value\r\n")}) {
        const auto loaded = loader.Load(text, 2);
        EXPECT_FALSE(loaded.map);
        EXPECT_EQ(loaded.result, kNoMemory);
        EXPECT_NE(loaded.report.find("ERROR: Invalid MDF File "), std::string::npos);
    }
    report::ReportLog noReport;
    int result = 0;
    EXPECT_FALSE(LoadMapDefinition("/nonexistent/map.mdf", noReport, 2, &result));
    EXPECT_EQ(result, kNoMemory);
}

TEST(Loader, RequiredFieldsAndDataSourceTypes)
{
    struct Case {
        std::string section;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {"[FEATUREVIEW V]\r\nclick=x\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set FEATUREVIEW V FEATURESET\n"},
        {"[DATASOURCE D]\r\ntype=oxadirect\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set DATASOURCE D FENTITY\n"},
        {"[DATASOURCE D]\r\ntype=OXAdirect\r\nfentity=!7\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set DATASOURCE D FENTITY\n"},
        {"[DATASOURCE D]\r\ntype=TLVdirect\r\n", kOk, ""},
        {"[DATASOURCE D]\r\ntype=PDX\r\n", kOk, ""},
        {"[DATASOURCE D]\r\ntype=xyz\r\nfentity=3\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set DATASOURCE D TYPE\n"},
        {"[FEATURESET F]\r\nfeatures=1\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set FEATURESET F CONNECT\n"},
        {"[DISPLAYSET S]\r\ndisplay=V\r\n", kRequiredNotSet,
         "ERROR Required Field Not Set DISPLAYSET S THRESHOLD\n"},
        {"[DISPLAYRULE]\r\ncolor=3\r\n", kValueAbsent, ""},
        {"[THRESHOLD   ]\r\n", kValueAbsent, ""},
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        const auto loaded = loader.Load(c.section, 2);
        EXPECT_EQ(loaded.result, c.result) << c.section;
        EXPECT_EQ(static_cast<bool>(loaded.map), c.result == kOk) << c.section;
        EXPECT_EQ(loaded.report, c.message) << c.section;
    }
}

TEST(Loader, DataSourceValues)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[DATASOURCE Parcels]\r\ntype=OXAdirect\r\nfentity=12\r\nseedfile=c:\\seed\\s.dgn\r\n"
                    "[DATASOURCE Roads]\r\ntype=tlvdirect\r\n[DATASOURCE P]\r\ntype=Pdx\r\n");
    ASSERT_TRUE(loaded.map);
    auto& sources = loaded.map->DataSources();
    ASSERT_TRUE(Get<DataSource>(sources, "PARCELS"));
    EXPECT_EQ(Get<DataSource>(sources, "PARCELS")->Type(), kSourceOxaDirect);
    EXPECT_EQ(Get<DataSource>(sources, "PARCELS")->FentityText(), "12");
    EXPECT_EQ(Get<DataSource>(sources, "ROADS")->Type(), kSourceTalvenDirect);
    EXPECT_EQ(Get<DataSource>(sources, "P")->Type(), kSourcePdx);
    // The report shows the OXA list loading only for the OXA source.
    EXPECT_NE(loaded.report.find("Parsing Section DATASOURCE Parcels\nNOTE: Loading Field  TYPE\n"
                                 "NOTE: Loading Field  FENTITY\nNOTE: Loading Field  SEEDFILE\n"
                                 "NOTE: Loading Field  DISPLAYRULE\n"),
              std::string::npos);
    EXPECT_NE(
        loaded.report.find("Parsing Section DATASOURCE Roads\nNOTE: Loading Field  TYPE\nNOTE: Parsing"),
        std::string::npos);
}

TEST(Loader, DefinitionNamesIgnoreCase)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[displayrule Red]\r\ncolor=3\r\n[DISPLAYRULE red]\r\ncolor=4\r\nweight=2\r\n");
    ASSERT_TRUE(loaded.map);
    auto& rules = loaded.map->DisplayRules();
    EXPECT_EQ(rules.Definitions().Size(), 1u);
    auto* rule = Get<DisplayRule>(rules, "RED");
    ASSERT_TRUE(rule);
    // The second header reads the first section of that name (INI rule).
    EXPECT_EQ(rule->Attributes().color, "3");
    EXPECT_EQ(rule->Attributes().weight, "");
    EXPECT_EQ(rule->SectionName(), "DISPLAYRULE red");
}

TEST(Loader, ForwardLinksAndPlaceholdersAreOneObject)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[DISPLAYSET S]\r\nthreshold=t\r\ndisplay=V\r\n"
                    "[THRESHOLD T]\r\nminwidth=10\r\nmaxwidth=100\r\n"
                    "[FEATUREVIEW v]\r\nfeatureset=F\r\ndisplayrule=R\r\nclick=http://x/%mslink%\r\n");
    ASSERT_TRUE(loaded.map);
    auto* set = Get<DisplaySet>(loaded.map->DisplaySets(), "S");
    auto* threshold = Get<Threshold>(loaded.map->Thresholds(), "T");
    auto* view = Get<FeatureView>(loaded.map->FeatureViews(), "V");
    ASSERT_TRUE(set && threshold && view);
    EXPECT_EQ(set->GetThreshold(), threshold);
    EXPECT_EQ(threshold->SectionName(), "THRESHOLD T");
    EXPECT_DOUBLE_EQ(threshold->MinWidth(), 10.0);
    EXPECT_DOUBLE_EQ(threshold->MaxWidth(), 100.0);
    ASSERT_EQ(set->Entries().size(), 1u);
    EXPECT_EQ(set->Entries()[0].view, view);
    EXPECT_EQ(view->SectionName(), "FEATUREVIEW v");
    EXPECT_EQ(view->ClickTemplate(), "http://x/%mslink%");
    // Targets never defined stay placeholders of their type.
    ASSERT_TRUE(view->GetFeatureSet());
    EXPECT_TRUE(view->GetFeatureSet()->IsPlaceholder());
    EXPECT_EQ(view->GetFeatureSet(), loaded.map->FeatureSets().Find("F"));
    ASSERT_TRUE(view->GetDisplayRule());
    EXPECT_TRUE(view->GetDisplayRule()->IsPlaceholder());
    EXPECT_TRUE(view->GetDisplayRule()->Attributes().color.empty());
}

TEST(Loader, ViewSerialNumbersFollowFirstMention)
{
    MdfLoader loader;
    // A display set loads HOTSPOT before DISPLAY (the name map's order).
    const auto loaded = loader.Load(
        "[FEATUREVIEW First]\r\nfeatureset=F\r\n"
        "[DISPLAYSET S]\r\nthreshold=T\r\ndisplay=B, A ,first\r\nhotspot=C\r\n"
        "[FEATUREVIEW A]\r\nfeatureset=F\r\n[FEATUREVIEW B]\r\nfeatureset=F\r\n[FEATUREVIEW D]\r\nfeatureset=F\r\n");
    ASSERT_TRUE(loaded.map);
    auto& views = loaded.map->FeatureViews();
    const auto serial = [&](const char* name) { return Get<FeatureView>(views, name)->Serial(); };
    EXPECT_EQ(serial("FIRST"), 1);
    EXPECT_EQ(serial("C"), 2);
    EXPECT_EQ(serial("B"), 3);
    EXPECT_EQ(serial("A "), 4); // "A " keeps its blank: not the section [FEATUREVIEW A]
    EXPECT_EQ(serial("A"), 5);
    EXPECT_EQ(serial("D"), 6);
    auto* set = Get<DisplaySet>(loaded.map->DisplaySets(), "S");
    ASSERT_EQ(set->Entries().size(), 4u);
    EXPECT_EQ(set->Entries()[0].view, Get<FeatureView>(views, "B"));
    EXPECT_EQ(set->Entries()[0].role, ViewRole::Display);
    EXPECT_EQ(set->Entries()[2].view, Get<FeatureView>(views, "FIRST"));
    EXPECT_EQ(set->Entries()[3].view, Get<FeatureView>(views, "C"));
    EXPECT_EQ(set->Entries()[3].role, ViewRole::Hotspot);
}

TEST(Loader, ViewListNamesKeepInnerAndTrailingBlanks)
{
    struct Case {
        std::string display;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"VIEW1,VIEW2", {"VIEW1", "VIEW2"}},
        {" VIEW1, VIEW2", {"VIEW1", "VIEW2"}},
        {"VIEW1 ,VIEW2", {"VIEW1 ", "VIEW2"}},
        {"my view,,  ,x", {"MY VIEW", "X"}},
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        const auto loaded = loader.Load("[DISPLAYSET S]\r\nthreshold=T\r\ndisplay=" + c.display + "\r\n");
        ASSERT_TRUE(loaded.map);
        auto* set = Get<DisplaySet>(loaded.map->DisplaySets(), "S");
        std::vector<std::string> names;
        for (const ViewEntry& entry : set->Entries()) {
            loaded.map->FeatureViews().Definitions().ForEach([&](const std::string& name, Definition* view) {
                if (view == entry.view) names.push_back(name);
            });
        }
        EXPECT_EQ(names, c.names) << c.display;
    }
}

TEST(Loader, ThresholdBounds)
{
    struct Case {
        std::string keys;
        double min, max;
    };
    const Case cases[] = {
        {"minwidth=10\r\nmaxwidth=100.5\r\n", 10.0, 100.5},
        {"minwidth=abc\r\nmaxwidth= \r\n", -1.0, -1.0},
        {"minwidth= 2.5e1 m\r\n", 25.0, -1.0},
        {"", -1.0, -1.0},
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        const auto loaded = loader.Load("[THRESHOLD T]\r\n" + c.keys);
        ASSERT_TRUE(loaded.map);
        auto* threshold = Get<Threshold>(loaded.map->Thresholds(), "T");
        EXPECT_DOUBLE_EQ(threshold->MinWidth(), c.min) << c.keys;
        EXPECT_DOUBLE_EQ(threshold->MaxWidth(), c.max) << c.keys;
    }
}

TEST(Loader, ClassListTakesEveryRunOfDigits)
{
    MdfLoader loader;
    const auto loaded =
        loader.Load("[DATASOURCE D]\r\ntype=TLVdirect\r\n[FEATURESET F]\r\nconnect=D\r\nclass=3, 12;x7\r\n"
                    "[FEATURESET G]\r\nconnect=D\r\nclass=-4,99999999999\r\n[FEATURESET H]\r\nconnect=D\r\n");
    ASSERT_TRUE(loaded.map);
    auto& sets = loaded.map->FeatureSets();
    EXPECT_EQ(Get<FeatureSet>(sets, "F")->Classes()->Values(), (std::vector<std::int32_t>{3, 12, 7}));
    EXPECT_EQ(Get<FeatureSet>(sets, "G")->Classes()->Values(), (std::vector<std::int32_t>{4, 2147483647}));
    ASSERT_TRUE(Get<FeatureSet>(sets, "H")->Classes()); // registered even when absent
    EXPECT_TRUE(Get<FeatureSet>(sets, "H")->Classes()->Values().empty());
    EXPECT_EQ(Get<FeatureSet>(sets, "F")->ConnectTarget(), loaded.map->DataSources().Find("D"));
}

TEST(Loader, MapSectionColoursDescriptionAndSeedFile)
{
    struct Case {
        std::string framecolor;
        Rgb expected;
    };
    const Case cases[] = {
        {"#ff0000", {255, 0, 0}}, {"#00A0fF", {0, 160, 255}}, {"ff0000", {}}, {"#f00", {}}, {"#ff00000", {}},
        {"#gg0000", {}},
    };
    MdfLoader loader;
    for (const Case& c : cases) {
        const auto loaded =
            loader.Load("[PLX_MAPTYPE]\r\nframecolor=" + c.framecolor + "\r\nbordercolor=#010203\r\n");
        ASSERT_TRUE(loaded.map);
        EXPECT_EQ(loaded.map->FrameColor(), c.expected) << c.framecolor;
        EXPECT_EQ(loaded.map->BorderColor(), (Rgb{1, 2, 3}));
    }

    const auto fromSource =
        loader.Load("[PLX_MAPTYPE]\r\ndescription=\"Town map\"\r\n[THRESHOLD T]\r\n"
                    "[DATASOURCE A]\r\ntype=OXAdirect\r\nfentity=1\r\nseedfile=c:\\seed\\s.dgn\r\n"
                    "[DATASOURCE B]\r\ntype=OXAdirect\r\nfentity=1\r\nseedfile=c:\\seed\\other.dgn\r\n");
    ASSERT_TRUE(fromSource.map);
    EXPECT_EQ(fromSource.map->SeedFile(), "c:\\seed\\s.dgn");
    EXPECT_EQ(fromSource.map->Description(), "Town map");

    const auto fromMap = loader.Load("[PLX_MAPTYPE]\r\nseedfile=/maps/seed.dgn\r\n"
                                     "[DATASOURCE A]\r\ntype=OXAdirect\r\nfentity=1\r\nseedfile=s.dgn\r\n");
    EXPECT_EQ(fromMap.map->SeedFile(), "/maps/seed.dgn");
    EXPECT_FALSE(loader.Load("[THRESHOLD T]\r\n").map->SeedFile());
}

TEST(Loader, DisplayRuleValuesAndOverlongValues)
{
    MdfLoader loader;
    const auto loaded = loader.Load(
        "[DISPLAYRULE R]\r\ncolor=3\r\nweight=2\r\nstyle=1\r\nfont=Arial\r\nfontchar=A\r\ncharsize=2.5%\r\n"
        "fillcolor=12\r\nfontmap=/f/fonts.map\r\ncolormap=\r\n"
        "[DISPLAYRULE Long]\r\ncolor=12345678901\r\nfontchar=ABCD\r\n",
        2);
    ASSERT_TRUE(loaded.map);
    const DisplayAttributes& r = Get<DisplayRule>(loaded.map->DisplayRules(), "R")->Attributes();
    EXPECT_EQ(r.color, "3");
    EXPECT_EQ(r.weight, "2");
    EXPECT_EQ(r.style, "1");
    EXPECT_EQ(r.font, "Arial");
    EXPECT_EQ(r.fontChar, "A");
    EXPECT_EQ(r.charSize, "2.5%");
    EXPECT_EQ(r.fillColor, "12");
    EXPECT_EQ(r.fontMap, "/f/fonts.map");
    EXPECT_EQ(r.colorMap, ""); // given, but empty
    const DisplayAttributes& l = Get<DisplayRule>(loaded.map->DisplayRules(), "LONG")->Attributes();
    EXPECT_EQ(l.color, "");
    EXPECT_EQ(l.fontChar, "ABCD");
    EXPECT_FALSE(l.colorMap);
    EXPECT_EQ(loaded.report, "ERROR Value Too Long DISPLAYRULE Long COLOR\n");
}

TEST(Loader, BadInputGivesAResultAndNothingWorse)
{
    MdfLoader loader;
    std::mt19937 random(20261231);
    for (int round = 0; round < 20; ++round) {
        std::string garbage(4096, '\0');
        for (char& c : garbage) c = static_cast<char>(random());
        // Sprinkle section headers of known types among the noise.
        garbage.insert(100, "\n[FEATURESET \x01\xff]\nconnect=\x80\nfeatures=-:::,:\xfe,\n");
        garbage.insert(50, "\n[DISPLAYSET \t]\n");
        const auto loaded = loader.Load(garbage, 5);
        EXPECT_TRUE(loaded.result == kOk || loaded.result == kValueAbsent || loaded.result == kNoMemory ||
                    loaded.result == kRequiredNotSet);
    }

    // A value of megabytes is kept whole.
    const std::string big(3 * 1024 * 1024, 'u');
    const auto loaded = loader.Load("[FEATUREVIEW V]\r\nfeatureset=F\r\nclick=" + big + "\r\n", 2);
    ASSERT_TRUE(loaded.map);
    EXPECT_EQ(Get<FeatureView>(loaded.map->FeatureViews(), "V")->ClickTemplate(), big);
}

} // namespace
} // namespace mdf
