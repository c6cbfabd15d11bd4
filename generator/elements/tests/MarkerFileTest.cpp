/*
 * Builds session-marker records byte by byte and checks how ReadMarkerRecord splits a file into
 * them. Record lays out one record in little-endian order, the tests join records into a byte
 * vector, and OpenBytes turns that into a FILE the reader walks from front to back. The first test
 * reads two good records and then the end of the file; the second gives damaged input, where the
 * only accepted answer is false.
 */
#include "ElementBytes.h"
#include "elements/DecodedElement.h"
#include "elements/MarkerFile.h"

#include <gtest/gtest.h>

using namespace elements;
using namespace elements::testing;

namespace {

void Put32(std::vector<std::uint8_t>& to, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) to.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& to, std::uint16_t v)
{
    to.push_back(std::uint8_t(v));
    to.push_back(std::uint8_t(v >> 8));
}

// The layout is the length (4 bytes), six range values (24), a zero word (2), the name length and
// name, the id length and id, the dimension byte, then the element.
std::vector<std::uint8_t> Record(const std::string& name, const std::string& id, std::uint8_t dimension,
                                 const std::vector<std::uint8_t>& element)
{
    std::vector<std::uint8_t> body;
    for (std::int32_t v : {100, 200, 0, 300, 400, 0}) Put32(body, std::uint32_t(v));
    Put16(body, 0);
    Put16(body, std::uint16_t(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    Put16(body, std::uint16_t(id.size()));
    body.insert(body.end(), id.begin(), id.end());
    body.push_back(dimension);
    body.insert(body.end(), element.begin(), element.end());
    std::vector<std::uint8_t> record;
    // The stored length counts its own four bytes as well as the body.
    Put32(record, std::uint32_t(body.size() + 4));
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

} // namespace

TEST(MarkerFile, ReadsRecordsAndKeepsElementsApart)
{
    const auto line = ElementBytes(3).Int32(100).Int32(200).Int32(300).Int32(400).Build();
    std::vector<std::uint8_t> file;
    Append(file, Record("parcel", "", 2, line));
    Append(file, Record("road", "R7", 3, line));

    std::FILE* f = OpenBytes(file);
    MarkerRecord r;
    ASSERT_TRUE(ReadMarkerRecord(f, r));
    EXPECT_EQ(r.name, "parcel");
    EXPECT_EQ(r.id, "");
    EXPECT_FALSE(r.Is3D());
    EXPECT_EQ(r.range[3], 300);
    EXPECT_EQ(r.element, line);

    ElementStream element = MarkerElementStream(r);
    RawElement raw;
    ASSERT_EQ(ReadElement(element, raw), ReadStatus::Element);
    EXPECT_EQ(raw.Type(), 3);
    EXPECT_EQ(ReadElement(element, raw), ReadStatus::End); // the next record is out of reach

    ASSERT_TRUE(ReadMarkerRecord(f, r));
    EXPECT_EQ(r.name, "road");
    EXPECT_EQ(r.id, "R7");
    EXPECT_TRUE(r.Is3D());
    EXPECT_FALSE(ReadMarkerRecord(f, r));
    std::fclose(f);
}

TEST(MarkerFile, ShortLengthsAndCutRecordsEndTheFile)
{
    const auto line = ElementBytes(3).Int32(0).Int32(0).Int32(0).Int32(0).Build();
    std::vector<std::vector<std::uint8_t>> files;
    files.push_back({9, 0, 0, 0}); // length below 10
    auto cut = Record("m", "", 2, line);
    // The length field stays as it was, so it promises five bytes more than the file holds.
    cut.erase(cut.end() - 5, cut.end());
    files.push_back(cut); // cut short
    std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    files.push_back(huge); // length far past the end
    auto names = Record("name", "", 2, {});
    // The name length sits at offset 30 (4 + 24 + 2) and becomes 65535 here.
    names[30] = 0xFF; // name longer than the record
    names[31] = 0xFF;
    files.push_back(names);
    for (auto& bytes : files) {
        std::FILE* f = OpenBytes(bytes);
        MarkerRecord r;
        EXPECT_FALSE(ReadMarkerRecord(f, r));
        std::fclose(f);
    }
}
