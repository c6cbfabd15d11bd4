#include "common/Paths.h"

#include <filesystem>
#include <system_error>

namespace common {

namespace {

std::filesystem::path Place(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::filesystem::path(path).lexically_normal();
    std::filesystem::path place = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : place;
}

} // namespace

bool NameSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    return Place(a) == Place(b);
}

} // namespace common
