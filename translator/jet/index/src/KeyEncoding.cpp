// Index key bytes of Jet 3.0 for each column type.
//
// Every column contributes a flag byte and, unless the value is null, its
// value bytes, built so that comparing whole keys as unsigned bytes gives
// the index order. A descending column has all its bytes inverted, the flag
// included, which puts its nulls last.
#include "jet/index/Index.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace jet::index {

namespace {

constexpr std::uint8_t kValueFlag = 0x7F; // ascending; 0x80 descending
constexpr std::uint8_t kNullFlag = 0x00;  // ascending; 0xFF descending
constexpr std::uint8_t kTrueByte = 0x00;  // Yes (-1) sorts before No (0)
constexpr std::uint8_t kFalseByte = 0xFF;

// Binary values are cut into segments of 8 bytes, each followed by a
// length byte: 9 for a full segment with more data after it, else the
// number of bytes used in the last (zero-padded) segment.
constexpr std::size_t kBinarySegment = 8;
constexpr std::uint8_t kMoreSegments = 9;

void appendBigEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void invert(std::string& bytes, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        bytes[i] = static_cast<char>(~static_cast<std::uint8_t>(bytes[i]));
}

// Two's complement integers: big-endian with the sign bit flipped, so that
// negative numbers sort before positive ones.
void appendSigned(std::string& out, std::int64_t value, int bytes)
{
    const std::size_t start = out.size();
    appendBigEndian(out, static_cast<std::uint64_t>(value), bytes);
    out[start] = static_cast<char>(static_cast<std::uint8_t>(out[start]) ^ 0x80);
}

// IEEE numbers: positive ones get the sign bit set, negative ones are
// inverted whole, which makes the byte order the numeric order.
void appendFloatBits(std::string& out, std::uint64_t bits, int bytes)
{
    const std::size_t start = out.size();
    appendBigEndian(out, bits, bytes);
    if (static_cast<std::uint8_t>(out[start]) & 0x80)
        invert(out, start, out.size());
    else
        out[start] = static_cast<char>(static_cast<std::uint8_t>(out[start]) ^ 0x80);
}

// Binary segments; for descending order every byte is inverted except the
// length bytes of the full segments (Jet keeps those at 9).
void appendBinary(std::string& out, const std::string& data, bool descending)
{
    std::size_t pos = 0;
    while (data.size() - pos > kBinarySegment) {
        const std::size_t start = out.size();
        out.append(data, pos, kBinarySegment);
        if (descending) invert(out, start, out.size());
        out.push_back(static_cast<char>(kMoreSegments));
        pos += kBinarySegment;
    }
    const std::size_t rest = data.size() - pos;
    if (rest == 0) return;
    const std::size_t start = out.size();
    out.append(data, pos, rest);
    out.append(kBinarySegment - rest, '\0');
    out.push_back(static_cast<char>(rest));
    if (descending) invert(out, start, out.size());
}

template <typename T>
const T& valueAs(const KeyValue& value, const char* typeName)
{
    if (const T* v = std::get_if<T>(&value)) return *v;
    throw std::invalid_argument(std::string("index key: value of the wrong kind for a ") + typeName +
                                " column");
}

// Floating-point columns also take whole numbers.
double realOf(const KeyValue& value, const char* typeName)
{
    if (const std::int64_t* v = std::get_if<std::int64_t>(&value)) return static_cast<double>(*v);
    return valueAs<double>(value, typeName);
}

std::int64_t integerIn(const KeyValue& value, const char* typeName, std::int64_t lo, std::int64_t hi)
{
    const std::int64_t v = valueAs<std::int64_t>(value, typeName);
    if (v < lo || v > hi)
        throw std::invalid_argument(std::string("index key: value out of range for a ") + typeName +
                                    " column");
    return v;
}

// Value bytes of one non-null column value, ascending.
void appendValue(std::string& out, KeyType type, const KeyValue& value, bool descending)
{
    switch (type) {
    case KeyType::Boolean:
        out.push_back(static_cast<char>(valueAs<bool>(value, "Boolean") ? kTrueByte : kFalseByte));
        return;
    case KeyType::Byte:
        out.push_back(static_cast<char>(integerIn(value, "Byte", 0, 255)));
        return;
    case KeyType::Integer:
        appendSigned(out, integerIn(value, "Integer", INT16_MIN, INT16_MAX), 2);
        return;
    case KeyType::Long:
        appendSigned(out, integerIn(value, "Long", INT32_MIN, INT32_MAX), 4);
        return;
    case KeyType::Currency:
        appendSigned(out, valueAs<std::int64_t>(value, "Currency"), 8);
        return;
    case KeyType::Single:
        appendFloatBits(out, std::bit_cast<std::uint32_t>(static_cast<float>(realOf(value, "Single"))), 4);
        return;
    case KeyType::Double:
        appendFloatBits(out, std::bit_cast<std::uint64_t>(realOf(value, "Double")), 8);
        return;
    case KeyType::DateTime:
        appendFloatBits(out, std::bit_cast<std::uint64_t>(realOf(value, "DateTime")), 8);
        return;
    case KeyType::Text:
        out += encodeGeneral97Text(valueAs<std::string>(value, "Text"));
        return;
    case KeyType::Binary:
        // Inverts its own bytes for descending order (see appendBinary).
        appendBinary(out, valueAs<std::string>(value, "Binary"), descending);
        return;
    }
    throw std::invalid_argument("index key: unknown column type");
}

} // namespace

std::optional<KeyType> keyTypeOfColumn(std::uint8_t jetType)
{
    switch (jetType) {
    case 1:
        return KeyType::Boolean;
    case 2:
        return KeyType::Byte;
    case 3:
        return KeyType::Integer;
    case 4:
        return KeyType::Long;
    case 5:
        return KeyType::Currency;
    case 6:
        return KeyType::Single;
    case 7:
        return KeyType::Double;
    case 8:
        return KeyType::DateTime;
    case 9:
    case 15:
        return KeyType::Binary;
    case 10:
        return KeyType::Text;
    default:
        return std::nullopt;
    }
}

std::string encodeKey(const std::vector<KeyColumn>& columns,
                      const std::vector<std::optional<KeyValue>>& values)
{
    if (columns.size() != values.size())
        throw std::invalid_argument("index key: number of values differs from number of columns");

    std::string key;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const KeyColumn& column = columns[i];
        // Jet has no null yes/no value: a missing one is indexed as No.
        static const std::optional<KeyValue> kNo = KeyValue{false};
        const std::optional<KeyValue>& value =
            column.type == KeyType::Boolean && !values[i] ? kNo : values[i];

        const std::size_t start = key.size();
        if (!value) {
            key.push_back(static_cast<char>(kNullFlag));
        } else {
            key.push_back(static_cast<char>(kValueFlag));
            appendValue(key, column.type, *value, column.descending);
        }
        if (column.descending) {
            // Binary values are already in descending form; only the flag
            // is left to invert.
            const bool valueDone = column.type == KeyType::Binary && value;
            invert(key, start, valueDone ? start + 1 : key.size());
        }
    }
    return key;
}

} // namespace jet::index
