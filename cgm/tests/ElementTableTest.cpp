// The keyword tables shared by both encodings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cgm/ElementTable.h"
#include "cgm/Rtg.h"

TEST(ElementTable, RowsWithTheirClassesAndIds) {
    struct Row { int row; const char* keyword; int elementClass, id; };
    const Row rows[] = {
        {RTG_EL_LINE, "LINE", 4, 1},          {RTG_EL_ELLIPSE, "ELLIPSE", 4, 17},
        {RTG_EL_BEGMFDEFAULTS, "BEGMFDEFAULTS", 1, 12},
        {RTG_EL_ENDMFDEFAULTS, "ENDMFDEFAULTS", 1, 0},
        {RTG_EL_INCRLINE, "INCRLINE", 4, 0},  {RTG_EL_INCRPOLYGONSET, "INCRPOLYGONSET", 4, 0},
        {RTG_EL_NOOP, "NOOP", 0, 0},          {RTG_EL_DRAWINGSET, "DRAWINGSET", -1, 0},
        {RTG_EL_DRAWINGPLUS, "DRAWINGPLUS", -1, 1}, {RTG_EL_VERSION4, "VERSION4", -1, 6},
        {RTG_EL_BEGAPS, "BEGAPS", 0, 21},     {RTG_EL_APSATTR, "APSATTR", 9, 1},
        {RTG_EL_VDCINTEGERPREC, "VDCINTEGERPREC", 3, 1}, {RTG_EL_ASF, "ASF", 5, 35},
        {RTG_EL_EDGEVIS, "EDGEVIS", 5, 30},   {RTG_EL_SYMBOLORI, "SYMBOLORI", 5, 51},
        {RTG_EL_APSDIR, "APSDIR", 2, 20},     {RTG_EL_OBSAPSATTR, "OBSAPSATTR", 7, 3},
    };
    for (const Row& r : rows) {
        const rtg::ElementInfo* e = rtg::elementInfo(r.row);
        ASSERT_NE(e, nullptr) << r.keyword;
        EXPECT_STREQ(e->keyword, r.keyword);
        EXPECT_EQ(e->length, static_cast<int>(std::strlen(r.keyword)));
        EXPECT_EQ(e->elementClass, r.elementClass) << r.keyword;
        EXPECT_EQ(e->id, r.id) << r.keyword;
    }
    EXPECT_EQ(RTG_ELEMENT_COUNT, 186);
    EXPECT_EQ(rtg::elementInfo(RTG_ELEMENT_COUNT), nullptr);
    EXPECT_EQ(rtg::elementInfo(-1), nullptr);
}

TEST(ElementTable, EveryBinaryClassAndIdBelongsToOneRow) {
    for (int row = 0; row < RTG_ELEMENT_COUNT; ++row) {
        const rtg::ElementInfo* e = rtg::elementInfo(row);
        if (e->elementClass < 0 || (e->id == 0 && e->elementClass != 0)) continue;
        EXPECT_EQ(rtg::findElement(e->elementClass, e->id), row) << e->keyword;
    }
    EXPECT_EQ(rtg::findElement(1, 0), -1);
    EXPECT_EQ(rtg::findElement(-1, 0), -1);
}

TEST(ElementTable, EnumerationKeywords) {
    EXPECT_STREQ(rtg::enumKeyword(0), "INTEGER");
    EXPECT_STREQ(rtg::enumKeyword(40), "INDIV");
    EXPECT_STREQ(rtg::enumKeyword(62), "STLIST");
    EXPECT_STREQ(rtg::enumKeyword(67), "270");
    EXPECT_EQ(rtg::enumKeyword(68), nullptr);
}
