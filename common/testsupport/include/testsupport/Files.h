// Reading and writing whole files in tests, and the paths of the source and
// build trees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string> readLines(const std::string& path);

// The lines of a text, as readLines gives those of a file.
std::vector<std::string> splitLines(std::string_view text);

// Replaces the file with the bytes; throws std::runtime_error on failure so a
// fixture that cannot be written stops the test at its cause.
void writeFile(const std::string& path, std::string_view bytes);

bool fileExists(const std::string& path);

// A path below the source tree ("samples/project/millbrook.mdf") or the build
// tree ("generator/driver/plenweb").
std::string sourcePath(std::string_view relative);
std::string buildPath(std::string_view relative);

} // namespace testsupport
