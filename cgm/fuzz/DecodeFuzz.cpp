// Fuzz target: the binary CGM decoder behind cgmdump must survive any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CgmDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text, error;
    rtgdecode::decodeToClearText(std::string(reinterpret_cast<const char*>(data), size), text, error);
    return 0;
}
