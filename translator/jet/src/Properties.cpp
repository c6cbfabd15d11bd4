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
