#include "MdfTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mdf::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "plenvia-mdf-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const
{
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LoadedMdf MdfLoader::Load(const std::string& mdfText, int detailLevel)
{
    ++count_;
    const std::string mdf = dir_.Write("map" + std::to_string(count_) + ".mdf", mdfText);
    const std::string report = dir_.File("report" + std::to_string(count_) + ".log");
    LoadedMdf loaded;
    loaded.reportPath = report;
    loaded.map = LoadMapDefinition(mdf, report, loaded.slot.get(), detailLevel, &loaded.result);
    loaded.report = loaded.ReportNow();
    return loaded;
}

std::string LoadedMdf::ReportNow() const
{
    if (slot && *slot) std::fflush(*slot);
    return ReadFileText(reportPath);
}

LoadedMdf::~LoadedMdf()
{
    map.reset();
    if (slot) CloseReport(slot.get());
}

} // namespace mdf::test
