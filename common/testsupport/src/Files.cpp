/*
 * Moves whole files between disk and strings in binary mode, so CR LF and other bytes come through
 * as they are. Lines are cut in one place, splitLines, which readLines feeds with the file's
 * contents. Reading reports no error, while writing throws.
 */
#include "testsupport/Files.h"

#include "common/SplitList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

// A missing file and an empty one give the same result; fileExists tells them apart.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> readLines(const std::string& path)
{
    return splitLines(readFile(path));
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    common::ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

// True for a folder as well as a file, since stat only has to find the path.
bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string sourcePath(std::string_view relative)
{
    return std::string(PLENVIA_SOURCE_DIR) + "/" + std::string(relative);
}

std::string buildPath(std::string_view relative)
{
    return std::string(PLENVIA_BINARY_DIR) + "/" + std::string(relative);
}

} // namespace testsupport
