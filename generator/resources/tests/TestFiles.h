// TestFiles.h: temporary files for the resource tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace testfiles {

// One private folder for the test program, removed at its exit; each test
// names files of its own in it.
inline std::string Folder()
{
    static const testsupport::TempDir folder("resources");
    return folder.str();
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
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

inline std::string WriteText(const std::string& name, const std::string& text)
{
    return Write(name, std::vector<unsigned char>(text.begin(), text.end()));
}

} // namespace testfiles
