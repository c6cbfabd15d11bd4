// Application structure attributes: the structured data record.
//
// In the binary encoding a structured data record is written the way
// ISO/IEC 8632-3 defines it, like a string: its byte count first (one byte
// below 255, else 255 and a 16-bit count), then its entries. A nested record
// (data type 1) carries its own count. Readers depend on the count to find
// the record's end.
#include <cassert>
#include <cstring>
#include <type_traits>

#include "Shapes.h"

using namespace rtg;

namespace {

// How an entry's values are stored, recorded in its scratch word.
enum ValueForm : int32_t {
    kNestedEntries = 1,
    kColorTriples = 2,
    kDoubles = 3,
    kTexts = 4,
    kVdcSlots = 5,
    kIntegers = 6,
};

bool validType(int32_t t)
{
    return (t >= 1 && t <= 6) || (t >= 8 && t <= 22);
}

// Checks an entry and its nested entries and records their value forms.
int checkEntry(RtgDataRecordEntry& e)
{
    if (!validType(e.dataType)) return RTG_ERR_DATA_TYPE;
    if (e.count < 0 || (e.count > 0 && !e.values)) return RTG_ERR_ENUM;
    switch (e.dataType) {
    case RTG_SDR_SDR: {
        e.scratch = kNestedEntries;
        auto* nested = static_cast<RtgDataRecordEntry*>(const_cast<void*>(e.values));
        for (int32_t i = 0; i < e.count; ++i)
            if (int s = checkEntry(nested[i])) return s;
        return 0;
    }
    case RTG_SDR_CD:
        e.scratch = kColorTriples;
        return 0;
    case RTG_SDR_R:
        e.scratch = kDoubles;
        return 0;
    case RTG_SDR_S:
    case RTG_SDR_SF: {
        e.scratch = kTexts;
        auto* texts = static_cast<const char* const*>(e.values);
        for (int32_t i = 0; i < e.count; ++i)
            if (!texts[i]) return RTG_ERR_ENUM;
        return 0;
    }
    case RTG_SDR_VDC:
        e.scratch = kVdcSlots;
        return 0;
    default:
        e.scratch = kIntegers;
        return 0;
    }
}

template <class Out>
void writeEntry(Out& out, const RtgDataRecordEntry& e);

template <class Out>
void writeRecord(Out& out, const RtgDataRecordEntry& e);

// Bytes of one entry in the binary encoding at the handle's precisions.
uint64_t entryBytes(const CgmHandle& h, const RtgDataRecordEntry& e, int& error)
{
    SizeCounter counter(h);
    writeEntry(counter, e);
    if (counter.error && !error) error = counter.error;
    return counter.length;
}

template <class Out>
void writeRecord(Out& out, const RtgDataRecordEntry& e)
{
    if constexpr (std::is_same_v<Out, StagingWriter>) {
        out.countedRecord([&] { writeEntry(out, e); });
        return;
    } else if constexpr (!Out::kText) {
        int error = 0;
        out.recordCount(entryBytes(out.handle(), e, error));
        if (error && !out.error) out.error = error;
    }
    writeEntry(out, e);
}

template <class Out>
void writeEntry(Out& out, const RtgDataRecordEntry& e)
{
    out.index(e.dataType);
    out.integer(e.count);
    const auto* ints = static_cast<const int32_t*>(e.values);
    for (int32_t i = 0; i < e.count; ++i) {
        switch (e.dataType) {
        case RTG_SDR_SDR:
            writeRecord(out, static_cast<const RtgDataRecordEntry*>(e.values)[i]);
            break;
        case RTG_SDR_CI:
            out.colorIndex(ints[i]);
            break;
        case RTG_SDR_CD:
            out.directColor(ints + 3 * i);
            break;
        case RTG_SDR_N:
        case RTG_SDR_I:
        case RTG_SDR_VC:
            out.integer(ints[i]);
            break;
        case RTG_SDR_E:
            out.sized(ints[i], 2, false);
            break;
        case RTG_SDR_IF8:
            out.sized(ints[i], 1, false);
            break;
        case RTG_SDR_IF16:
            out.sized(ints[i], 2, false);
            break;
        case RTG_SDR_IF32:
            out.sized(ints[i], 4, false);
            break;
        case RTG_SDR_IX:
            out.index(ints[i]);
            break;
        case RTG_SDR_R:
            out.real(static_cast<const double*>(e.values)[i]);
            break;
        case RTG_SDR_S:
        case RTG_SDR_SF:
            out.string(static_cast<const char* const*>(e.values)[i]);
            break;
        case RTG_SDR_VDC:
            out.vdc(static_cast<const RtgValue*>(e.values)[i]);
            break;
        case RTG_SDR_CCO:
            out.colorComponent(ints[i]);
            break;
        case RTG_SDR_UI8:
            out.sized(ints[i], 1, true);
            break;
        case RTG_SDR_UI32:
            out.sized(ints[i], 4, true);
            break;
        default:
            out.sized(ints[i], 2, true);
            break; // BS, CL, UI16
        }
    }
}

} // namespace

int RTG_StructureAttribute(RtgAttribute& attribute)
{
    if (!attribute.attributeType) return fail(RTG_ERR_ENUM);
    if (int s = checkEntry(attribute.entry)) return fail(s);
    return writeElement(RTG_EL_APSATTR, [&](auto& out) {
        out.string(attribute.attributeType);
        writeRecord(out, attribute.entry);
    });
}

namespace {

// The pieces of the hotspot head, encoded as StagingWriter encodes them:
// counts of strings and records in one byte below 255, else 255 and 16
// bits; integers high byte first at their precision; a command header of two
// bytes up to 30 parameter bytes, else four; odd parameter lengths padded.
size_t countBytes(size_t n)
{
    return n < 255 ? 1 : 3;
}

uint8_t* putCount(uint8_t* p, size_t n)
{
    if (n < 255) {
        *p++ = static_cast<uint8_t>(n);
        return p;
    }
    *p++ = 255;
    *p++ = static_cast<uint8_t>(n >> 8);
    *p++ = static_cast<uint8_t>(n);
    return p;
}

uint8_t* putSigned(uint8_t* p, int64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
    return p + bytes;
}

uint8_t* putString(uint8_t* p, const char* s, size_t n)
{
    p = putCount(p, n);
    std::memcpy(p, s, n);
    return p + n;
}

size_t elementBytes(size_t parameters)
{
    return (parameters <= 30 ? 2 : 4) + parameters + (parameters & 1);
}

uint8_t* putHeader(uint8_t* p, int row, size_t parameters)
{
    const ElementInfo& element = *elementInfo(row);
    const auto head = static_cast<uint16_t>((element.elementClass << 12) | (element.id << 5));
    if (parameters <= 30) {
        const auto word = static_cast<uint16_t>(head | parameters);
        *p++ = static_cast<uint8_t>(word >> 8);
        *p++ = static_cast<uint8_t>(word);
        return p;
    }
    *p++ = static_cast<uint8_t>((head | 31) >> 8);
    *p++ = static_cast<uint8_t>(head | 31);
    *p++ = static_cast<uint8_t>(parameters >> 8);
    *p++ = static_cast<uint8_t>(parameters);
    return p;
}

uint8_t* putPadding(uint8_t* p, size_t parameters)
{
    if (parameters & 1) *p++ = 0;
    return p;
}

constexpr char kHotspotType[] = "Hotspot";
constexpr char kLinkType[] = "Link";
constexpr char kActiveName[] = "IsActive";
constexpr char kActionsName[] = "Actions";

// BEGIN APPLICATION STRUCTURE with the given type and STLIST inheritance.
uint8_t* putBeginStructure(uint8_t* p, const char* identifier, size_t identifierLength, const char* type,
                           size_t typeLength, size_t parameters)
{
    p = putHeader(p, RTG_EL_BEGAPS, parameters);
    p = putString(p, identifier, identifierLength);
    p = putString(p, type, typeLength);
    p = putSigned(p, RTG_INHERIT_STLIST, 2);
    return putPadding(p, parameters);
}

} // namespace

bool RTG_TryHotspotHead(const char* identifier, const char* action)
{
    CgmHandle* h = activeHandle();
    if (!h || h->encoding != RTG_ENCODING_BINARY || !h->Buffered() || !identifier || !action) return false;
    const int integerBytes = precisionBytes(h->integerPrecision);
    const int indexBytes = precisionBytes(h->indexPrecision);
    if (integerBytes == 0 || indexBytes == 0) return false;
    const size_t identifierLength = std::strlen(identifier);
    const size_t actionLength = std::strlen(action);
    // Each element within the one-pass path's room, as StagingWriter has it.
    constexpr size_t kRoom = StagingWriter::kRoom;
    if (identifierLength > kRoom || actionLength > kRoom) return false;

    const size_t identifierBytes = countBytes(identifierLength) + identifierLength;
    const size_t hotspotParameters = identifierBytes + 1 + (sizeof kHotspotType - 1) + 2;
    const size_t linkParameters = identifierBytes + 1 + (sizeof kLinkType - 1) + 2;
    const size_t activeRecord = static_cast<size_t>(indexBytes + 2 * integerBytes);
    const size_t activeParameters = 1 + (sizeof kActiveName - 1) + countBytes(activeRecord) + activeRecord;
    const size_t actionsRecord =
        static_cast<size_t>(indexBytes + integerBytes) + countBytes(actionLength) + actionLength;
    const size_t actionsParameters =
        1 + (sizeof kActionsName - 1) + countBytes(actionsRecord) + actionsRecord;
    if (hotspotParameters > kRoom || actionsParameters > kRoom) return false;
    const size_t total = elementBytes(hotspotParameters) + elementBytes(activeParameters) +
                         elementBytes(linkParameters) + elementBytes(actionsParameters) + 3 * elementBytes(0);
    if (kOutputBufferUsed - h->position < total + kOutputMinimumFree) return false;

    uint8_t* const start = h->buffer + h->position;
    uint8_t* p = start;
    p = putBeginStructure(p, identifier, identifierLength, kHotspotType, sizeof kHotspotType - 1,
                          hotspotParameters);
    p = putHeader(p, RTG_EL_APSATTR, activeParameters);
    p = putString(p, kActiveName, sizeof kActiveName - 1);
    p = putCount(p, activeRecord);
    p = putSigned(p, RTG_SDR_I, indexBytes);
    p = putSigned(p, 1, integerBytes);
    p = putSigned(p, 1, integerBytes);
    p = putPadding(p, activeParameters);
    p = putBeginStructure(p, identifier, identifierLength, kLinkType, sizeof kLinkType - 1, linkParameters);
    p = putHeader(p, RTG_EL_APSATTR, actionsParameters);
    p = putString(p, kActionsName, sizeof kActionsName - 1);
    p = putCount(p, actionsRecord);
    p = putSigned(p, RTG_SDR_SF, indexBytes);
    p = putSigned(p, 1, integerBytes);
    p = putString(p, action, actionLength);
    p = putPadding(p, actionsParameters);
    p = putHeader(p, RTG_EL_BEGAPSBODY, 0);
    p = putHeader(p, RTG_EL_ENDAPS, 0);
    p = putHeader(p, RTG_EL_BEGAPSBODY, 0);
    assert(static_cast<size_t>(p - start) == total);
    h->position += total;
    return true;
}
