// The environment of a program a test starts (private to the test support).
#pragma once

#include <string>
#include <vector>

namespace testsupport::detail {

// The inherited environment with `changes` applied: "NAME=value" sets or
// replaces a variable, "NAME" alone removes it.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes);

// Pointers to the texts, null-terminated, for exec.
std::vector<char*> pointers(std::vector<std::string>& texts);

} // namespace testsupport::detail
