/*
 * Runs a test's library calls inside one complete session and hands back what reached the disk, so
 * that tests can compare whole outputs as strings. The file is read only after the close and the
 * terminate.
 */
#include "CgmTestSupport.h"

#include <cstdio>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace rtgtest {

std::string writeMetafile(const std::string& path, int encoding, const std::function<void()>& calls)
{
    RTG_Initialize(nullptr, nullptr);
    int handle = RTG_OpenCgmFile(path.c_str(), encoding);
    if (handle < 0) {
        RTG_Terminate();
        return {};
    }
    RTG_SetActiveHandle(handle);
    calls();
    RTG_CloseCgmFile(handle);
    RTG_Terminate();
    return testsupport::readFile(path);
}

std::string writeMetafile(int encoding, const std::function<void()>& calls)
{
    // The folder must outlive the call below: the bytes are already in the returned string when
    // its destructor runs.
    testsupport::TempDir dir{"cgm"};
    return writeMetafile(dir / "out.cgm", encoding, calls);
}

RtgColor directColor(int red, int green, int blue)
{
    RtgColor c;
    c.direct = 1;
    c.value[0] = red;
    c.value[1] = green;
    c.value[2] = blue;
    return c;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

std::string hex(const std::string& data)
{
    std::string out;
    // Two digits, a blank and the terminating null fill the four bytes exactly.
    char pair[4];
    for (unsigned char c : data) {
        std::snprintf(pair, sizeof pair, "%02X ", c);
        out += pair;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

} // namespace rtgtest
