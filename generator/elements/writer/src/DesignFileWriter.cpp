// Whole files: the design file (control block, elements, end-of-design
// word) and the session-marker file (records of one element each).
#include <algorithm>
#include <cstdio>
#include <memory>

#include "dgnwrite/DesignFileWriter.h"

namespace dgnwrite {

namespace {

// The design file control block is element type 9 of 768 words in all.
constexpr std::size_t kControlBlockBytes = 1536;
// These are byte offsets from the start of the control block. The block is written first, so they
// are file offsets too.
constexpr std::size_t kSubUnitsPerMasterOffset = 1112;
constexpr std::size_t kUorPerSubUnitOffset = 1116;
constexpr std::size_t kMasterUnitNameOffset = 1120;
constexpr std::size_t kSubUnitNameOffset = 1122;
constexpr std::size_t kDimensionFlagsOffset = 1214; // bit 6 set in 3D files
constexpr std::size_t kGlobalOriginOffset = 1240;

// Fills a zeroed block of fixed size and appends it to out only once all fields are in place, so a
// failure leaves out untouched. Returns 0 on success and 1 with error set, which callers pass on
// unchanged.
int BuildControlBlock(const DesignHeader& header, Bytes& out, std::string& error)
{
    Bytes tcb(kControlBlockBytes, 0);
    // Byte 0 carries the file's dimension for readers that test it there
    // (0xC8 for 3D, 0x08 for 2D); byte 1 is the type.
    tcb[0] = header.is3D ? 0xC8 : 0x08;
    tcb[1] = 9;
    // The length word counts the words that come after the first four bytes: (1536 - 4) / 2 = 766.
    StoreWord(tcb, 2, static_cast<std::uint16_t>((kControlBlockBytes - 4) / 2));
    StoreInt32(tcb, kSubUnitsPerMasterOffset, header.subUnitsPerMaster);
    StoreInt32(tcb, kUorPerSubUnitOffset, header.uorPerSubUnit);
    // Each unit name has room for exactly two characters. A longer name is cut and a shorter one
    // is filled up with zero bytes.
    for (std::size_t i = 0; i < 2; ++i) {
        tcb[kMasterUnitNameOffset + i] =
            i < header.masterUnitName.size() ? static_cast<std::uint8_t>(header.masterUnitName[i]) : 0;
        tcb[kSubUnitNameOffset + i] =
            i < header.subUnitName.size() ? static_cast<std::uint8_t>(header.subUnitName[i]) : 0;
    }
    if (header.is3D) tcb[kDimensionFlagsOffset] |= 0x40;
    // The origin is encoded into its own buffer first because PutVaxDouble appends, while the
    // control block needs its bytes overwritten at a fixed offset.
    Bytes origin;
    for (double v : header.globalOrigin) {
        if (!PutVaxDouble(origin, v)) {
            error = "global origin out of the VAX range";
            return 1;
        }
    }
    std::copy(origin.begin(), origin.end(), tcb.begin() + kGlobalOriginOffset);
    out.insert(out.end(), tcb.begin(), tcb.end());
    return 0;
}

// Plain little-endian order, unlike PutInt32, which puts the high word first. 0x12345678 becomes
// 78 56 34 12 here and 34 12 78 56 there, so the two must not be swapped.
void PutLittle32(Bytes& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutLittle16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A marker record: length, range (native integers), reserved word, name,
// ID, dimension byte, then the element with its components.
int BuildMarkerRecord(const MarkerRecord& marker, Bytes& out, std::string& error,
                      std::vector<WrittenElement>* listing)
{
    const bool is3D = marker.dimension != 2;
    Bytes record;
    PutLittle32(record, 0); // length, patched below
    // A range given in the description wins over the computed one. It is stored without the
    // sign-bit flip that PutRangeValue applies inside the element header.
    const auto range = marker.range.value_or(ElementRange(marker.element, is3D));
    for (std::int32_t v : range) PutLittle32(record, v);
    PutLittle16(record, 0);
    PutLittle16(record, static_cast<std::uint16_t>(marker.name.size()));
    record.insert(record.end(), marker.name.begin(), marker.name.end());
    PutLittle16(record, static_cast<std::uint16_t>(marker.id.size()));
    record.insert(record.end(), marker.id.begin(), marker.id.end());
    record.push_back(static_cast<std::uint8_t>(marker.dimension));
    // The element is encoded into the record's own buffer, so its offsets start at the record.
    // Passing out.size() as base makes the listing show offsets in the whole file. The record must
    // therefore be appended to out only afterwards.
    if (EncodeElement(marker.element, is3D, false, record, error, listing, out.size()) != 0) return 1;
    if (marker.endWord) PutWord(record, 0xFFFF);
    // The length covers the whole record, including these four bytes and the optional end word, so
    // it can only be filled in now.
    const auto length = static_cast<std::uint32_t>(record.size());
    for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(length >> (8 * i));
    out.insert(out.end(), record.begin(), record.end());
    return 0;
}

} // namespace

// Replaces the content of out, but only appends to listing, which may be null. After a failure,
// out can still hold the parts built before the faulty element, so callers should use it only when
// 0 is returned.
int BuildFile(const Description& description, Bytes& out, std::string& error,
              std::vector<WrittenElement>* listing)
{
    out.clear();
    if (description.kind == Description::Kind::MarkerFile) {
        for (const MarkerRecord& marker : description.markers)
            if (BuildMarkerRecord(marker, out, error, listing) != 0) return 1;
        return 0;
    }

    if (BuildControlBlock(description.header, out, error) != 0) return 1;
    // The control block is listed like an element at offset 0. The mask keeps the low six bits of
    // its first byte, which is 8 for both 0xC8 and 0x08.
    if (listing)
        listing->push_back({0, 9, out[0] & 0x3F, static_cast<int>(kControlBlockBytes - 4) / 2, false});
    for (const ElementSpec& element : description.elements)
        if (EncodeElement(element, description.header.is3D, false, out, error, listing, 0) != 0) return 1;
    if (description.endMarker) PutWord(out, 0xFFFF);
    return 0;
}

int BuildFileFromDescription(std::string_view text, Bytes& out, std::string& error)
{
    Description description;
    if (ParseDescription(text, description, error) != 0) return 1;
    return BuildFile(description, out, error);
}

// Parses and builds everything in memory before opening the file, so a bad description leaves an
// existing file at path as it was.
int WriteFileFromDescription(std::string_view text, const std::string& path, std::string& error,
                             std::vector<WrittenElement>* listing)
{
    Description description;
    if (ParseDescription(text, description, error) != 0) return 1;
    Bytes bytes;
    if (BuildFile(description, bytes, error, listing) != 0) return 1;

    // The pointer closes the file on the early return after a failed write.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot create " + path;
        return 1;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = "cannot write " + path;
        return 1;
    }
    // Buffered data may reach the disk only at closing, so the result of fclose has to be checked
    // too. release() hands over the handle so that it is not closed a second time.
    if (std::fclose(file.release()) != 0) {
        error = "cannot write " + path;
        return 1;
    }
    return 0;
}

} // namespace dgnwrite
