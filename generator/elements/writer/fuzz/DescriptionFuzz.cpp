// libFuzzer target: any text given to the description parser and the file
// builder either fails with a message or yields a file; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dgnwrite/DesignFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dgnwrite::Bytes out;
    std::string error;
    const int status = dgnwrite::BuildFileFromDescription(
        std::string_view(reinterpret_cast<const char*>(data), size), out, error);
    if (status != 0 && error.empty()) __builtin_trap();
    return 0;
}
