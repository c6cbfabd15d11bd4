// What the settings tests share: a drive table the test chooses, a hive
// written from text, and a chooser that answers from a script.
#pragma once

#include "common/Registry.h"
#include "settings/Drives.h"
#include "settings/frmRegEdit.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace settingstest {

// Drive types by path prefix (the longest prefix wins; Fixed elsewhere) and
// a fixed drive list.
class FakeDrives : public settings::DriveInfo {
public:
    std::map<std::string, settings::DriveType> types;
    std::vector<std::string> list{"/"};
    mutable std::vector<std::string> asked;

    settings::DriveType driveType(const std::string& path) const override
    {
        asked.push_back(path);
        settings::DriveType type = settings::DriveType::Fixed;
        std::size_t longest = 0;
        for (const auto& [prefix, t] : types)
            if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= longest) {
                type = t;
                longest = prefix.size();
            }
        return type;
    }
    std::vector<std::string> drives() const override { return list; }
};

// A hive file in a private folder.
struct Hive {
    testsupport::TempDir folder{"settings-hive"};
    std::string path = folder / "registry.reg";
    common::Registry registry{path};

    explicit Hive(const std::string& text) { testsupport::writeFile(path, text); }
    std::string text() const { return testsupport::readFile(path); }
    bool written() const { return testsupport::fileExists(path + ".lock"); }
};

// The hive of a configured server with the given cache root data,
// cleanup text and logging text; an empty text leaves the value out.
inline std::string serverHive(const std::string& cacheRoot, const std::string& cacheClean,
                              const std::string& logging)
{
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]\n"
                       "\"PathName\"=\"/opt/plenvia\"\n";
    if (!cacheClean.empty()) text += "\"CacheClean\"=\"" + cacheClean + "\"\n";
    if (!logging.empty()) text += "\"Logging\"=\"" + logging + "\"\n";
    text += "\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots]\n"
            "\"/\"=\"/var/www,,1\"\n";
    if (!cacheRoot.empty()) text += "\"/PLENWEB/cache,\"=\"" + cacheRoot + "\"\n";
    return text;
}

// A chooser that records the starting path and returns what the test says.
class ScriptedChooser : public settings::DirectoryChooser {
public:
    std::function<std::string(const std::string&)> answer = [](const std::string& start) { return start; };
    std::vector<std::string> starts;
    std::string choose(const std::string& startingPath) override
    {
        starts.push_back(startingPath);
        return answer(startingPath);
    }
};

} // namespace settingstest
