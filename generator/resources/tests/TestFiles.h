// TestFiles.h: temporary files for the resource tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testfiles {

// A fresh folder under the temp directory, removed with its files at exit of
// the test process is not needed: each test names files of its own in it.
inline const std::string& Folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/plenvia-res-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

inline std::string Path(const std::string& name)
{
    return Folder() + "/" + name;
}

inline std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::string path = Path(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

inline std::string WriteText(const std::string& name, const std::string& text)
{
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace testfiles
