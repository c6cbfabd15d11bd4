// Binary parameter values: big-endian integers of 1 to 4 bytes, the four real
// formats, counted strings and structured data records.
#include "BinaryParameters.h"

#include <cmath>
#include <cstring>

namespace viewer::detail {
namespace {

// Nested structured data records deeper than this are taken as damage.
constexpr int kDeepestRecord = 16;

} // namespace

// Claims n bytes before they are read. A refusal is sticky: failed_ stays set and at_ jumps to the
// end, so atEnd() turns true and loops that test only it also stop. at_ never exceeds
// bytes_.size(), which keeps the subtraction from wrapping.
bool BinaryParameters::need(std::size_t n)
{
    if (failed_ || n > bytes_.size() - at_) {
        failed_ = true;
        at_ = bytes_.size();
        return false;
    }
    return true;
}

// The first byte is widened as signed and carries the sign; the rest are appended as plain
// base-256 digits. Two bytes FF FE give -1 * 256 + 254 = -2. A width outside 1 to 4 yields 0 and
// leaves at_ where it was.
std::int64_t BinaryParameters::signedInt(int bytes)
{
    if (bytes < 1 || bytes > 4 || !need(static_cast<std::size_t>(bytes))) return 0;
    std::int64_t v = static_cast<std::int8_t>(bytes_[at_]);
    for (int i = 1; i < bytes; ++i) v = v * 256 + static_cast<std::uint8_t>(bytes_[at_ + i]);
    at_ += static_cast<std::size_t>(bytes);
    return v;
}

// Like signedInt() but with the first byte unsigned too, so the bytes 01 02 give 1 * 256 + 2 =
// 258.
std::uint64_t BinaryParameters::unsignedInt(int bytes)
{
    if (bytes < 1 || bytes > 4 || !need(static_cast<std::size_t>(bytes))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v * 256 + static_cast<std::uint8_t>(bytes_[at_ + i]);
    at_ += static_cast<std::size_t>(bytes);
    return v;
}

// Formats 0 and 1 are fixed point: a signed whole part, then a fraction that is unsigned and so is
// added for negative numbers too. In format 0, -1.5 is stored as whole -2 and fraction 32768,
// giving -2 + 0.5.
double BinaryParameters::realOf(int format)
{
    switch (format) {
    case 0: {
        const double whole = static_cast<double>(signedInt(2));
        return whole + static_cast<double>(unsignedInt(2)) / 65536.0;
    }
    case 1: {
        const double whole = static_cast<double>(signedInt(4));
        return whole + static_cast<double>(unsignedInt(4)) / 4294967296.0;
    }
    case 2: {
        // The integer is assembled from big-endian bytes first and its bits are copied afterwards,
        // so the result does not depend on the byte order of the host.
        const auto bits = static_cast<std::uint32_t>(unsignedInt(4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    default: {
        // The two reads must stay in this order, because each one moves at_ and the high half
        // comes first in the data.
        const std::uint64_t high = unsignedInt(4), low = unsignedInt(4);
        const std::uint64_t bits = high << 32 | low;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    }
}

std::string BinaryParameters::string()
{
    std::size_t n = static_cast<std::size_t>(unsignedInt(1));
    // A count byte of 255 announces a 16-bit count, whose top bit is masked off, leaving at most
    // 32767. The bytes FF 01 2C thus stand for 300 characters.
    if (n == 255) n = static_cast<std::size_t>(unsignedInt(2) & 0x7FFF);
    if (!need(n)) return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
}

// Steps over the whole record before decoding it from its own view. The next parameter therefore
// starts at the right byte however the entries turn out, and no entry can read past the end of the
// record.
void BinaryParameters::record(std::vector<RecordEntry>& into)
{
    // The record is counted like a string; its bytes hold the entries.
    std::size_t n = static_cast<std::size_t>(unsignedInt(1));
    if (n == 255) n = static_cast<std::size_t>(unsignedInt(2) & 0x7FFF);
    if (!need(n)) return;
    const std::string_view bytes = bytes_.substr(at_, n);
    at_ += n;
    entries(bytes, into, 0);
}

// Reads entries of type, count and values until the bytes run out. A local reader walks the view
// while failed_ of the calling object collects the outcome, also from nested calls. Entries
// decoded before the damage stay in `into`, so callers have to look at failed().
void BinaryParameters::entries(std::string_view bytes, std::vector<RecordEntry>& into, int depth)
{
    if (depth > kDeepestRecord) {
        failed_ = true;
        return;
    }
    BinaryParameters r(bytes, state_);
    while (!r.atEnd() && !r.failed()) {
        RecordEntry entry;
        // The type has the width of an index and the count that of an integer, so both depend on
        // the precisions in state_.
        entry.type = static_cast<int>(r.signedInt(state_.indexBytes));
        const std::int64_t count = r.signedInt(state_.integerBytes);
        if (count < 0) {
            r.failed_ = true;
            break;
        }
        for (std::int64_t i = 0; i < count && !r.failed(); ++i) {
            switch (entry.type) {
            case 1: {
                std::size_t n = static_cast<std::size_t>(r.unsignedInt(1));
                if (n == 255) n = static_cast<std::size_t>(r.unsignedInt(2) & 0x7FFF);
                if (!r.need(n)) break;
                // The nested call gets just the n bytes that need() has confirmed. r itself does
                // not read them, so at_ is moved past them by hand.
                entries(bytes.substr(r.at_, n), entry.nested, depth + 1);
                r.at_ += n;
                break;
            }
            case 2:
                entry.numbers.push_back(r.colourIndex());
                break;
            case 3:
                for (int c = 0; c < 3; ++c) entry.numbers.push_back(r.colourComponent());
                break;
            case 4:
            case 6:
            case 15:
                entry.numbers.push_back(r.integer());
                break;
            case 5:
            case 9:
                entry.numbers.push_back(static_cast<double>(r.signedInt(2)));
                break;
            case 8:
                entry.numbers.push_back(static_cast<double>(r.signedInt(1)));
                break;
            case 10:
                entry.numbers.push_back(static_cast<double>(r.signedInt(4)));
                break;
            case 11:
                entry.numbers.push_back(r.index());
                break;
            case 12:
                entry.numbers.push_back(r.real());
                break;
            case 13:
            case 14:
                entry.strings.push_back(r.string());
                break;
            case 16:
                entry.numbers.push_back(r.vdc());
                break;
            case 17:
                entry.numbers.push_back(r.colourComponent());
                break;
            case 18:
                entry.numbers.push_back(static_cast<double>(r.unsignedInt(1)));
                break;
            case 19:
                entry.numbers.push_back(static_cast<double>(r.unsignedInt(4)));
                break;
            case 20:
            case 21:
            case 22:
                entry.numbers.push_back(static_cast<double>(r.unsignedInt(2)));
                break;
            default:
                // The width of an unlisted type is not known, so its values cannot be stepped over
                // and the rest of the record would be misread. With a count of 0 this point is not
                // reached and the empty entry is kept.
                r.failed_ = true;
                break;
            }
        }
        into.push_back(std::move(entry));
    }
    if (r.failed()) failed_ = true;
}

} // namespace viewer::detail
