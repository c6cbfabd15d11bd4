#include "ServiceFixture.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Registry.h"
#include "testsupport/Files.h"

namespace servicetest {

namespace {

std::string Plenweb()
{
    return testsupport::buildPath("generator/driver/plenweb");
}

std::string CurrentUser()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? entry->pw_name : "root";
}

} // namespace

ServiceFixture::ServiceFixture(ServiceSetup setup) : setup_(std::move(setup)), dir_("service")
{
    namespace fs = std::filesystem;
    fs::create_directories(siteFolder() + "/samples");
    fs::copy(testsupport::sourcePath("samples/project"), siteFolder() + "/samples/project",
             fs::copy_options::recursive);
    fs::create_directories(cacheFolder());
    fs::create_directories(sessionsFolder());
    fs::create_directories(mapsFolder());
    fs::copy_file(testsupport::sourcePath("samples/project/session.mrk"), sessionsFolder() + "/s1.mrk");
    testsupport::writeFile(mapsFolder() + "/millbrook.map", "[map]\n"
                                                            "directory=" +
                                                                siteFolder() +
                                                                "\n"
                                                                "mdf=samples/project/millbrook.mdf\n"
                                                                "files=samples/project/filelist.txt\n"
                                                                "extent=10000000,20000000,10400000,20300000\n"
                                                                "maxsize=" +
                                                                setup_.maxSize +
                                                                "\n"
                                                                "markers=" +
                                                                sessionsFolder() +
                                                                "\n"
                                                                "site=maps.example.org\n");
    std::string hiveText = "REGEDIT4\n\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]\n"
                           "\"Logging\"=\"" +
                           std::to_string(setup_.loggingLevel) + "\"\n";
    if (setup_.cleanupMinutes > 0)
        hiveText += "\"CacheClean\"=\"" + std::to_string(setup_.cleanupMinutes) + "\"\n";
    hiveText +=
        "\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots]\n"
        "\"/PLENWEB/cache,\"=\"" +
        cacheFolder() + ",,1\"\n";
    testsupport::writeFile(hive(), hiveText);
    if (setup_.generator.empty()) setup_.generator = Plenweb();
    for (int i = 0; i < setup_.instances; ++i) instancePorts_.push_back(FreePort());
    instances_.resize(setup_.instances);
    for (int i = 0; i < setup_.instances; ++i) startInstance(i);
    if (setup_.startNginx) startNginx();
}

ServiceFixture::~ServiceFixture()
{
    nginx_.reset();
    instances_.clear();
}

std::string ServiceFixture::logFile(int instance) const
{
    return dir_ / ("plenmapd-" + std::to_string(instance) + ".log");
}

std::string ServiceFixture::log(int instance) const
{
    return testsupport::readFile(logFile(instance));
}

void ServiceFixture::startInstance(int instance)
{
    std::vector<std::string> arguments = {testsupport::buildPath("service/plenmapd"),
                                          "--listen",
                                          "127.0.0.1:" + std::to_string(instancePorts_.at(instance)),
                                          "--maps",
                                          mapsFolder(),
                                          "--generator",
                                          setup_.generator,
                                          "--threads",
                                          std::to_string(setup_.threads),
                                          "--time-limit",
                                          std::to_string(setup_.timeLimitSeconds)};
    instances_.at(instance) = std::make_unique<BackgroundProcess>(
        arguments, logFile(instance), std::vector<std::string>{"PLENVIA_REGISTRY=" + hive()});
    if (!WaitForPort(instancePorts_.at(instance)))
        throw std::runtime_error("plenmapd did not start: " + log(instance));
}

void ServiceFixture::setSetting(const std::string& name, const std::string& value) const
{
    const common::Registry registry(hive());
    std::string error;
    const bool written =
        name == "cache"
            ? registry.WriteString(common::RegistryRoot::LocalMachine,
                                   "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots",
                                   "/PLENWEB/cache,", value + ",,1", &error)
            : registry.WriteString(common::RegistryRoot::LocalMachine,
                                   "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion", name, value, &error);
    if (!written) throw std::runtime_error("cannot write " + name + " into the hive: " + error);
}

void ServiceFixture::killInstance(int instance)
{
    instances_.at(instance)->kill();
}

void ServiceFixture::signalInstance(int instance, int signal) const
{
    ::kill(instances_.at(instance)->pid(), signal);
}

void ServiceFixture::stopInstance(int instance)
{
    instances_.at(instance)->stop(SIGTERM);
}

void ServiceFixture::startNginx()
{
    nginxPort_ = FreePort();
    const std::string prefix = dir_ / "nginx";
    std::filesystem::create_directories(prefix);
    std::string upstream;
    for (int port : instancePorts_)
        upstream += "    server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=30s;\n";
    const std::string config = "daemon off;\n"
                               "master_process on;\n"
                               "worker_processes 2;\n"
                               "user " +
                               CurrentUser() +
                               ";\n"
                               "pid " +
                               prefix +
                               "/nginx.pid;\n"
                               "error_log " +
                               prefix +
                               "/error.log info;\n"
                               "events { worker_connections 512; }\n"
                               "http {\n"
                               "  access_log " +
                               prefix +
                               "/access.log;\n"
                               "  client_body_temp_path " +
                               prefix +
                               "/body;\n"
                               "  fastcgi_temp_path " +
                               prefix +
                               "/fastcgi;\n"
                               "  proxy_temp_path " +
                               prefix +
                               "/proxy;\n"
                               "  uwsgi_temp_path " +
                               prefix +
                               "/uwsgi;\n"
                               "  scgi_temp_path " +
                               prefix +
                               "/scgi;\n"
                               "  upstream plenmapd {\n" +
                               upstream +
                               "  }\n"
                               "  server {\n"
                               "    listen 127.0.0.1:" +
                               std::to_string(nginxPort_) +
                               ";\n"
                               "    location /maps/ {\n"
                               "      include " +
                               testsupport::sourcePath("deploy/nginx/plenmapd-fastcgi.conf") +
                               ";\n"
                               "      fastcgi_pass plenmapd;\n"
                               "    }\n"
                               "  }\n"
                               "}\n";
    testsupport::writeFile(prefix + "/nginx.conf", config);
    nginx_ = std::make_unique<BackgroundProcess>(std::vector<std::string>{"/usr/sbin/nginx", "-p", prefix,
                                                                          "-c", prefix + "/nginx.conf", "-e",
                                                                          prefix + "/error.log"},
                                                 prefix + "/output.log");
    if (!WaitForPort(nginxPort_))
        throw std::runtime_error("nginx did not start: " + testsupport::readFile(prefix + "/error.log"));
}

HttpReply ServiceFixture::get(const std::string& target, const std::vector<std::string>& headers,
                              const std::string& method) const
{
    return HttpGet(nginxPort_, target, headers, method);
}

std::vector<std::string> ServiceFixture::generatorArguments(const std::string& window,
                                                            const std::string& session,
                                                            const std::string& output) const
{
    std::vector<std::string> arguments = {Plenweb(), "-f", "samples/project/filelist.txt", "-m",
                                          "samples/project/millbrook.mdf"};
    if (!session.empty())
        arguments.insert(arguments.end(), {"-M", sessionsFolder() + "/" + session + ".mrk"});
    arguments.insert(arguments.end(), {"-N", "maps.example.org", "-c", window, "-o", output});
    return arguments;
}

std::string ServiceFixture::writeCountingGenerator(const testsupport::TempDir& dir,
                                                   const std::string& countFile)
{
    const std::string path = dir / "counting-plenweb";
    testsupport::writeFile(path,
                           "#!/bin/sh\necho run >> '" + countFile + "'\nexec '" + Plenweb() + "' \"$@\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

ServiceSetup ServiceFixture::countingSetup(const testsupport::TempDir& dir)
{
    ServiceSetup setup;
    setup.generator = writeCountingGenerator(dir, dir / "runs");
    return setup;
}

int ServiceFixture::countLines(const std::string& file)
{
    return static_cast<int>(testsupport::readLines(file).size());
}

std::vector<std::string> ServiceFixture::cacheEntries() const
{
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder() + "/millbrook", code))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace servicetest
