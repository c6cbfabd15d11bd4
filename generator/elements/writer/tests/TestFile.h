// Helpers for the writer's tests: build a file from a description and walk
// its elements the way a design-file reader does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dgnwrite/DesignFileWriter.h"
#include "testsupport/Files.h"

namespace dgnwrite::test {

inline Bytes Build(const std::string& description)
{
    Bytes bytes;
    std::string error;
    EXPECT_EQ(BuildFileFromDescription(description, bytes, error), 0) << error;
    return bytes;
}

// A file of the sample project (samples/project), as bytes.
inline std::string SampleFile(const std::string& relative)
{
    const std::string path = testsupport::sourcePath("samples/project/" + relative);
    EXPECT_TRUE(testsupport::fileExists(path)) << "missing " << path;
    return testsupport::readFile(path);
}

inline unsigned Word(const Bytes& b, std::size_t offset)
{
    return b.at(offset) | (b.at(offset + 1) << 8);
}

// The elements of a design file: offset of each element, control block first.
inline std::vector<std::size_t> ElementOffsets(const Bytes& b)
{
    std::vector<std::size_t> offsets;
    std::size_t at = 0;
    while (at + 4 <= b.size() && Word(b, at) != 0xFFFF) {
        offsets.push_back(at);
        at += 4 + 2 * Word(b, at + 2);
    }
    return offsets;
}

// The bytes of element n (0 = control block).
inline Bytes Element(const Bytes& b, std::size_t n)
{
    const auto offsets = ElementOffsets(b);
    EXPECT_LT(n, offsets.size());
    if (n >= offsets.size()) return {};
    const std::size_t at = offsets[n];
    return Bytes(b.begin() + static_cast<long>(at),
                 b.begin() + static_cast<long>(at + 4 + 2 * Word(b, at + 2)));
}

} // namespace dgnwrite::test
