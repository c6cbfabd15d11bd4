// A whole map service for one test, on the loopback address: a copy of the
// Millbrook sample project, a map configuration for it, a cache folder, one
// or more plenmapd instances and nginx in front of them (an upstream over the
// instances, the deploy folder's FastCGI settings), all inside a TempDir and
// all stopped when the fixture goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BackgroundProcess.h"
#include "HttpClient.h"
#include "testsupport/TempDir.h"

namespace servicetest {

struct ServiceSetup {
    int instances = 1;
    int threads = 8;
    int timeLimitSeconds = 10;
    std::string generator; // empty: the built plenweb
    int cleanupMinutes = 0;
    int loggingLevel = 5;
    bool startNginx = true;
    std::string maxSize = "400000"; // the map's maxsize (design units)
};

// The detail window of the sample (200 m x 150 m round the crossing).
inline constexpr const char* kDetailWindow = "10050000,20100000,10250000,20250000";
// The sample map's picture of that window.
inline const std::string kDetailTarget = std::string("/maps/millbrook.cgm?bbox=") + kDetailWindow;

class ServiceFixture {
public:
    explicit ServiceFixture(ServiceSetup setup = {});
    ~ServiceFixture();

    const testsupport::TempDir& dir() const { return dir_; }
    // The copy of the repository's samples the map reads (plenweb's folder).
    std::string siteFolder() const { return dir_ / "site"; }
    std::string cacheFolder() const { return dir_ / "cache"; }
    std::string sessionsFolder() const { return dir_ / "sessions"; }
    std::string mapsFolder() const { return dir_ / "maps"; }
    // The registry hive the instances read their settings from.
    std::string hive() const { return dir_ / "registry.reg"; }
    // Changes a setting in the hive, as the administrator's dialog does
    // ("CacheClean", "Logging"; "cache" for the virtual root's folder).
    void setSetting(const std::string& name, const std::string& value) const;
    std::string logFile(int instance) const;
    std::string log(int instance) const;

    int port() const { return nginxPort_; }
    int instancePort(int instance) const { return instancePorts_.at(instance); }
    HttpReply get(const std::string& target, const std::vector<std::string>& headers = {},
                  const std::string& method = "GET") const;

    void startInstance(int instance);
    // A crash: SIGKILL to the instance alone.
    void killInstance(int instance);
    void stopInstance(int instance);
    void signalInstance(int instance, int signal) const;
    void startNginx();

    // The argument vector the service hands plenweb for a CGM picture of the
    // millbrook map (its folder is siteFolder()).
    std::vector<std::string> generatorArguments(const std::string& window, const std::string& session,
                                                const std::string& output) const;

    // A generator that counts its runs (one line in a file) and then runs
    // plenweb with its arguments.
    static std::string writeCountingGenerator(const testsupport::TempDir& dir, const std::string& countFile);
    // A setup whose generator is that counting one, written in `dir`, which
    // counts into dir/runs.
    static ServiceSetup countingSetup(const testsupport::TempDir& dir);
    static int countLines(const std::string& file);

    // The cache's files of the millbrook map, by name.
    std::vector<std::string> cacheEntries() const;

private:
    ServiceSetup setup_;
    testsupport::TempDir dir_;
    std::vector<int> instancePorts_;
    std::vector<std::unique_ptr<BackgroundProcess>> instances_;
    int nginxPort_ = 0;
    std::unique_ptr<BackgroundProcess> nginx_;
};

} // namespace servicetest
