// Application structure attributes: the structured data record.
//
// In the binary encoding a structured data record is written the way
// ISO/IEC 8632-3 defines it, like a string: its byte count first (one byte
// below 255, else 255 and a 16-bit count), then its entries. A nested record
// (data type 1) carries its own count. Readers depend on the count to find
// the record's end.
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
