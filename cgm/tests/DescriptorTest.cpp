// The start of a generated metafile in the clear-text encoding, line by line,
// and the same calls in the binary encoding.
#include <gtest/gtest.h>

#include "CgmTestSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "SampleMetafile.h"

using namespace rtgtest;

TEST(Descriptor, ClearTextStartsAsGeneratedFilesDo)
{
    testsupport::TempDir dir{"cgm"};
    const std::string path = dir / "map.cgm";
    // The sample writer returns 0 on success. Nothing below makes sense without the file, so a
    // failure ends the test here.
    ASSERT_EQ(writeSampleMetafile(path, RTG_ENCODING_CLEARTEXT), 0);
    const std::vector<std::string> got = testsupport::readLines(path);
    // One entry for each line of the file, not for each element: MFELEMLIST is spread over four
    // lines and FONTLIST over two, and their continuation lines start with a blank. The first line
    // repeats the path, so it is built at run time.
    const std::vector<std::string> expected = {
        "BEGMF \"" + path + "\";",
        "MFVERSION 4;",
        "MFDESC \"Data Created by Plenvia Web Map\";",
        "MFELEMLIST \"DRAWINGSET BEGMFDEFAULTS ENDMFDEFAULTS COLRINDEXPREC MAXCOLRINDEX",
        " INTEGERPREC REALPREC INDEXPREC COLRPREC COLRVALUEEXT FONTLIST CHARSETLIST",
        " CHARCODING SCALEMODE COLRMODE LINEWIDTHMODE MARKERSIZEMODE EDGEWIDTHMODE",
        " VDCINTEGERPREC\";",
        "VDCTYPE INTEGER;",
        "INTEGERPREC -32767 32767;",
        "REALPREC -32767.0 32767.0 5;",
        "INDEXPREC 0 255;",
        "COLRPREC 255;",
        "COLRINDEXPREC 255;",
        "MAXCOLRINDEX 255;",
        "BEGMFDEFAULTS;",
        "VDCINTEGERPREC -32767 32767;",
        "VDCEXT -32000 -32000 32000 32000;",
        "ENDMFDEFAULTS;",
        "FONTLIST \"novagraf/LEROY_NF\" \"novagraf/LEROY_NF/monospaced\" \"novagraf/JOE_BLOW\"",
        " \"novagraf/JOE_BLOW/monospaced\";",
        "COLRVALUEEXT 0 0 0 255 255 255;",
        "BEGPIC \"S1:type:overlay\";",
        "SCALEMODE METRIC 0.050;",
        "BACKCOLR 255 255 255;",
        "ASF ALL INDIV;",
        "BEGPICBODY;",
        "TEXTPREC STROKE;",
        "LINEWIDTHMODE ABS;",
        "EDGEWIDTHMODE ABS;",
        "MARKERSIZEMODE ABS;",
        "COLRMODE DIRECT;",
        "INTSTYLE SOLID;",
        "EDGEVIS ON;",
        "EDGETYPE 1;",
        "LINETYPE 1;",
        "EDGEWIDTH 100;",
        "LINEWIDTH 100;",
        "FILLCOLR 0 0 0;",
        "EDGECOLR 0 0 0;",
        "LINECOLR 0 0 0;",
        "TEXTCOLR 0 0 0;",
    };
    // The file goes on after these lines, so more lines are fine, but fewer would make the loop
    // read past the end of got.
    ASSERT_GE(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
    // Shows that the metafile was finished: the lines between the expected start and this one are
    // not checked.
    EXPECT_EQ(got.back(), "ENDMF;");
}
