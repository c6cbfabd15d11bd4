// libFuzzer target: any text as a DDL statement for the parser.
#include "SqlDdl.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    jet::DdlStatement st;
    jet::parseDdl(std::string_view(reinterpret_cast<const char*>(data), size), st);
    return 0;
}
