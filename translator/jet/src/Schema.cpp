// Column layout and name rules of the engine's tables.
#include "Schema.h"

#include <cctype>

namespace jet {

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        // Equal bytes need no case folding (names mostly come spelled alike).
        if (a[i] != b[i] &&
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int TableSchema::findColumn(std::string_view n) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, n)) return int(i);
    return -1;
}

int TableSchema::findIndex(std::string_view n) const
{
    for (std::size_t i = 0; i < indexes.size(); ++i)
        if (sameName(indexes[i].name, n)) return int(i);
    return -1;
}

bool isFixedType(FieldType t)
{
    switch (t) {
    case FieldType::Text:
    case FieldType::Binary:
    case FieldType::Memo:
    case FieldType::LongBinary:
        return false;
    default:
        return true;
    }
}

bool isLongValueType(FieldType t)
{
    return t == FieldType::Memo || t == FieldType::LongBinary;
}

int fixedTypeSize(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
        return 0;
    case FieldType::Byte:
        return 1;
    case FieldType::Integer:
        return 2;
    case FieldType::Long:
    case FieldType::Single:
        return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::DateTime:
        return 8;
    default:
        return 0;
    }
}

void layOutColumns(TableSchema& table)
{
    int fixedOffset = 0, varIndex = 0;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        Column& c = table.columns[i];
        c.number = int(i);
        c.fixed = isFixedType(c.type);
        if (c.fixed) {
            // A Yes/No field lives in the null mask; Access 97 gives it offset 0.
            c.fixedOffset = std::uint16_t(c.type == FieldType::Boolean ? 0 : fixedOffset);
            c.varIndex = std::uint16_t(varIndex);
            fixedOffset += fixedTypeSize(c.type);
            c.length = std::uint16_t(c.type == FieldType::Boolean ? 1 : fixedTypeSize(c.type));
        } else {
            c.fixedOffset = 0;
            c.varIndex = std::uint16_t(varIndex++);
            c.length = std::uint16_t(isLongValueType(c.type) ? 0 : c.size);
        }
    }
    table.fixedSize = fixedOffset;
    table.varCount = varIndex;
}

} // namespace jet
