// The database most reader tests look at, built through the public
// interface: every column type, nulls beside empty texts, texts of 255
// characters, memos of 0, 60, 2000 and 100,000 characters, rows long enough
// for a jump table, and a table large enough for reference usage maps and
// many index pages.
#pragma once

#include <string>

namespace jet::test {

inline constexpr int kBigRows = 60000;
inline constexpr int kWideColumns = 36;
inline constexpr int kManyColumns = 150; // a definition longer than one page

// Text of n characters, deterministic, for the long values.
std::string pattern(std::size_t n, int seed);

// Builds the sample at path (which must not exist); fails the test on error.
void buildSampleDatabase(const std::string& path);

} // namespace jet::test
