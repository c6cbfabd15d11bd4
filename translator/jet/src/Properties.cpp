// "KKD\0", a names chunk (type 0x80), then one chunk per object: type 0 for
// the object itself, type 1 for each of its fields.
#include "Properties.h"

#include "Format.h"

#include <algorithm>

namespace jet {

using namespace format;

Property yesNoProperty(const std::string& name, bool value)
{
    return Property{name, 1, std::string(1, value ? char(0xFF) : '\0'), true};
}

Property textProperty(const std::string& name, const std::string& value)
{
    return Property{name, 10, value, true};
}

std::vector<std::string> requiredFields(const std::string& blob)
{
    std::vector<std::string> fields, names;
    const auto* b = reinterpret_cast<const std::uint8_t*>(blob.data());
    const std::size_t n = blob.size();
    if (n < 4 || blob.compare(0, 3, "KKD") != 0) return fields;
    for (std::size_t at = 4; at + 6 <= n;) {
        const std::size_t length = get32(b + at);
        const std::uint16_t type = get16(b + at + 4);
        if (length < 6 || at + length > n) break;
        const std::size_t end = at + length;
        if (type == 0x0080) {
            for (std::size_t p = at + 6; p + 2 <= end;) {
                const std::size_t l = get16(b + p);
                if (p + 2 + l > end) break;
                names.push_back(blob.substr(p + 2, l));
                p += 2 + l;
            }
        } else if (at + 12 <= end) {
            const std::size_t headerLength = get32(b + at + 6);
            const std::size_t nameLength = get16(b + at + 10);
            const std::string object =
                at + 12 + nameLength <= end ? blob.substr(at + 12, nameLength) : std::string();
            for (std::size_t p = at + 6 + headerLength; p + 8 <= end;) {
                const std::size_t l = get16(b + p);
                if (l < 8 || p + l > end) break;
                const std::uint16_t nameIndex = get16(b + p + 4);
                const std::size_t valueLength = get16(b + p + 6);
                if (nameIndex < names.size() && names[nameIndex] == "Required" && valueLength >= 1 &&
                    p + 8 < end && b[p + 8] != 0 && !object.empty())
                    fields.push_back(object);
                p += l;
            }
        }
        at = end;
    }
    return fields;
}

std::string encodeProperties(const std::vector<PropertyBlock>& blocks)
{
    std::vector<std::string> names;
    for (const auto& b : blocks)
        for (const auto& p : b.properties)
            if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);

    std::string out = std::string("KKD", 3) + '\0';
    std::string chunk;
    for (const auto& n : names) {
        append16(chunk, std::uint16_t(n.size()));
        chunk += n;
    }
    append32(out, std::uint32_t(chunk.size() + 6));
    append16(out, 0x0080);
    out += chunk;

    for (const auto& b : blocks) {
        std::string body;
        append32(body, std::uint32_t(6 + b.objectName.size()));
        append16(body, std::uint16_t(b.objectName.size()));
        body += b.objectName;
        for (const auto& p : b.properties) {
            const auto index = std::uint16_t(std::find(names.begin(), names.end(), p.name) - names.begin());
            append16(body, std::uint16_t(8 + p.value.size()));
            append8(body, p.ddl ? 1 : 0);
            append8(body, p.type);
            append16(body, index);
            append16(body, std::uint16_t(p.value.size()));
            body += p.value;
        }
        append32(out, std::uint32_t(body.size() + 6));
        append16(out, b.objectName.empty() ? 0x0000 : 0x0001);
        out += body;
    }
    return out;
}

} // namespace jet
