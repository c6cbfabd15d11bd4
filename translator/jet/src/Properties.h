// Property blobs (the "KKD" format of MSysObjects.LvProp): the properties
// the engine keeps beside an object's definition, such as a field's Required.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct Property {
    std::string name;
    std::uint8_t type = 1; // 1 yes/no, 2 byte, 3 integer, 4 long, 10 text
    std::string value;     // stored bytes
    bool ddl = true;       // set through DDL / the engine, not only by the UI
};

struct PropertyBlock {
    std::string objectName; // empty for the object itself, else a field name
    std::vector<Property> properties;
};

// Serialises the blocks; the names chunk lists each property name once.
std::string encodeProperties(const std::vector<PropertyBlock>& blocks);

// The names of the fields whose Required property is set in a blob.
std::vector<std::string> requiredFields(const std::string& blob);

Property yesNoProperty(const std::string& name, bool value);
Property textProperty(const std::string& name, const std::string& value);

} // namespace jet
