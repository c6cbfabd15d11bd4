#include "CgmTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rtgtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rtgtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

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
    return readFile(path);
}

std::string writeMetafile(int encoding, const std::function<void()>& calls)
{
    TempDir dir;
    return writeMetafile(dir.file("out.cgm"), encoding, calls);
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
    char pair[4];
    for (unsigned char c : data) {
        std::snprintf(pair, sizeof pair, "%02X ", c);
        out += pair;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

} // namespace rtgtest
