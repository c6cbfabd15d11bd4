// Start-up and the housekeeping loop of plenmapd.

#include "service/ServiceMain.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <getopt.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "service/FastCgiServer.h"
#include "service/MapService.h"
#include "service/PictureCache.h"
#include "service/PictureConverter.h"
#include "service/RequestLog.h"
#include "service/ServiceSettings.h"
#include "service/ViewerConverter.h"

namespace service {

namespace {

constexpr const char* kUsage =
    "usage: plenmapd --listen ADDRESS --maps FOLDER [options]\n"
    "  --listen ADDRESS     HOST:PORT or unix:PATH to accept FastCGI connections on\n"
    "  --maps FOLDER        folder of the map configurations (<name>.map)\n"
    "  --generator PATH     plenweb (default: plenweb beside this program)\n"
    "  --threads N          requests served at once (default 8)\n"
    "  --time-limit SECONDS longest generator run before it is killed (default 10)\n"
    "  --log FILE           append the log to FILE (default: standard error)\n"
    "The cache folder, the cleanup interval and the logging level come from the\n"
    "registry hive ($PLENVIA_REGISTRY, else /etc/plenvia/registry.reg); these\n"
    "override them:\n"
    "  --cache FOLDER       the cache folder\n"
    "  --cache-clean MIN    minutes an entry is kept\n"
    "  --logging LEVEL      0 to 5\n";

// An empty string means the option was not given: no generator means the one beside this program,
// no logFile means standard error, and without listen or maps the options are refused.
struct Options {
    std::string listen;
    std::string maps;
    std::string generator;
    int threads = 8;
    int timeLimitSeconds = 10;
    std::string logFile;
    SettingsOverrides overrides;
};

// The whole text must be a number from low to high: "8x" fails because parsing stops at the x, and
// "" because nothing was read. On failure *value keeps what it had.
bool ParseCount(const char* text, int low, int high, int* value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise look
    // like one.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || number < low || number > high) return false;
    *value = static_cast<int>(number);
    return true;
}

bool ParseOptions(int argc, char** argv, Options* options)
{
    // getopt_long returns these values. They start at 1 and stay clear of the -1 that ends the
    // loop and of the '?' it returns for an error.
    enum { kListen = 1, kMaps, kGenerator, kThreads, kTimeLimit, kLog, kCache, kCacheClean, kLogging };
    static const option kLong[] = {{"listen", required_argument, nullptr, kListen},
                                   {"maps", required_argument, nullptr, kMaps},
                                   {"generator", required_argument, nullptr, kGenerator},
                                   {"threads", required_argument, nullptr, kThreads},
                                   {"time-limit", required_argument, nullptr, kTimeLimit},
                                   {"log", required_argument, nullptr, kLog},
                                   {"cache", required_argument, nullptr, kCache},
                                   {"cache-clean", required_argument, nullptr, kCacheClean},
                                   {"logging", required_argument, nullptr, kLogging},
                                   {nullptr, 0, nullptr, 0}};
    int option;
    bool ok = true;
    while ((option = ::getopt_long(argc, argv, "", kLong, nullptr)) != -1) {
        switch (option) {
        case kListen:
            options->listen = optarg;
            break;
        case kMaps:
            options->maps = optarg;
            break;
        case kGenerator:
            options->generator = optarg;
            break;
        case kThreads:
            // Once ok is false it stays so and later numbers are not parsed, but the loop still
            // runs to the end of the arguments.
            ok = ok && ParseCount(optarg, 1, 256, &options->threads);
            break;
        case kTimeLimit:
            ok = ok && ParseCount(optarg, 1, 3600, &options->timeLimitSeconds);
            break;
        case kLog:
            options->logFile = optarg;
            break;
        case kCache:
            options->overrides.cacheDirectory = optarg;
            break;
        case kCacheClean: {
            int minutes = 0;
            // The upper bound, 35791394 minutes, is the largest whose count of seconds still fits
            // an int.
            ok = ok && ParseCount(optarg, 1, INT_MAX / 60, &minutes);
            options->overrides.cleanupMinutes = minutes;
            break;
        }
        case kLogging: {
            int level = 0;
            ok = ok && ParseCount(optarg, 0, 5, &level);
            options->overrides.loggingLevel = level;
            break;
        }
        // Reached for an unknown option and for one that lacks its argument.
        default:
            ok = false;
        }
    }
    // optind short of argc means stray words are left after the options; they are refused, not
    // ignored.
    return ok && optind == argc && !options->listen.empty() && !options->maps.empty();
}

// The link leads to the running program itself, whatever argv[0] says and whatever the working
// folder is. If it cannot be read, the current folder stands in.
std::string OwnFolder()
{
    std::error_code code;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", code);
    return code ? std::string(".") : self.parent_path().string();
}

std::string SettingsLine(const ServiceSettings& settings)
{
    return "settings: cache " +
           (settings.cacheDirectory.empty() ? std::string("(not set)") : settings.cacheDirectory) +
           ", cleanup " +
           (settings.cleanupMinutes > 0 ? std::to_string(settings.cleanupMinutes) + " min"
                                        : std::string("(not set)")) +
           ", logging " + std::to_string(settings.loggingLevel);
}

// Used at start and again on SIGHUP. The new catalog is loaded in full before the service gets it,
// and configurations with problems are logged without stopping the rest.
void LoadCatalog(MapService& service, const std::string& folder, RequestLog& log)
{
    std::vector<std::string> problems;
    auto catalog = MapCatalog::load(folder, &problems);
    for (const std::string& problem : problems) log.write(kLogErrors, "error: map configuration " + problem);
    std::string names;
    // The names are collected before the catalog is moved into the service, since the pointer is
    // empty afterwards.
    for (const std::string& name : catalog->names()) names += " " + name;
    log.write(kLogTrace, "maps:" + (names.empty() ? std::string(" (none)") : names));
    service.setCatalog(std::move(catalog));
}

} // namespace

// Returns 2 for a wrong command line, 1 when something needed at start-up fails, and 0 after
// SIGTERM or SIGINT.
int RunService(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.generator.empty()) options.generator = OwnFolder() + "/plenweb";
    // Makes the path independent of the working folder: "bin/../plenweb" started from /opt becomes
    // "/opt/plenweb".
    options.generator = std::filesystem::absolute(options.generator).lexically_normal().string();
    // Checked here so that a missing generator stops the start with a clear message instead of
    // failing requests later.
    if (::access(options.generator.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "plenmapd: the generator %s cannot be run: %s\n", options.generator.c_str(),
                     std::strerror(errno));
        return 1;
    }

    std::unique_ptr<RequestLog> log;
    if (!options.logFile.empty()) {
        std::string error;
        log = RequestLog::openFile(options.logFile, &error);
        if (!log) {
            std::fprintf(stderr, "plenmapd: %s\n", error.c_str());
            return 1;
        }
    } else {
        log = std::make_unique<RequestLog>(STDERR_FILENO);
    }

    // Signals are taken by the housekeeping loop alone (sigtimedwait); every
    // thread started from here on inherits the mask. A client gone away is an
    // error of the write, not a reason to die.
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, signal);
    pthread_sigmask(SIG_BLOCK, &handled, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    const int listenFd = OpenListenSocket(options.listen, &error);
    if (listenFd < 0) {
        std::fprintf(stderr, "plenmapd: %s\n", error.c_str());
        return 1;
    }

    OverriddenSettings settingsSource(RegistrySettings::fromEnvironment(), options.overrides);
    const ViewerConverter converter;
    ServiceOptions serviceOptions;
    serviceOptions.generatorPath = options.generator;
    // ParseOptions allows at most 3600 seconds, so the product is at most 3600000 and fits an int.
    serviceOptions.timeLimitMilliseconds = options.timeLimitSeconds * 1000;
    serviceOptions.programs = {options.generator, OwnFolder() + "/plenmapd"};
    MapService service(serviceOptions, converter, *log);
    // Settings and catalog are in place before the server thread starts, so the first request
    // already finds both.
    ServiceSettings settings = settingsSource.read();
    service.setSettings(settings);
    LoadCatalog(service, options.maps, *log);
    log->write(kLogTrace, SettingsLine(settings) + " (" + settingsSource.describe() + ")");
    log->write(kLogErrors, "plenmapd listening on " + options.listen + " with " +
                               std::to_string(options.threads) + " workers");

    FastCgiServer server(service, listenFd, options.threads);
    // The server runs on its own thread and leaves this one to the housekeeping. It uses locals of
    // this function, so the thread has to be joined before returning.
    std::thread serving([&] { server.run(); });

    // ---- Housekeeping: signals, settings, cleanup
    using Clock = std::chrono::steady_clock;
    // A steady clock, so setting the system time neither delays nor hastens a cleanup.
    Clock::time_point lastCleanup{};
    // Makes the first cleanup due at once. A zero lastCleanup alone would not: the steady clock
    // may have run for less than the interval.
    bool cleanedOnce = false;
    for (;;) {
        timespec second{1, 0};
        // Waits at most one second and then returns -1, so without signals the settings are read
        // again about once a second.
        const int signal = ::sigtimedwait(&handled, nullptr, &second);
        if (signal == SIGTERM || signal == SIGINT) {
            log->write(kLogErrors, "plenmapd stopping");
            break;
        }
        // After reloading the maps the round goes on to the settings, so SIGHUP also has them read
        // at once.
        if (signal == SIGHUP) LoadCatalog(service, options.maps, *log);
        const ServiceSettings current = settingsSource.read();
        // Compared with the settings last applied, so the service is updated and the log gets a
        // line only on a change.
        if (!(current == settings)) {
            settings = current;
            service.setSettings(settings);
            log->write(kLogTrace, SettingsLine(settings) + " (changed)");
        }
        // One setting gives both the age limit and the time between cleanups. With 60 minutes, an
        // entry made one minute after a cleanup is 59 minutes old at the next and stays, and goes
        // at the one after, aged 119.
        const auto interval = std::chrono::minutes(settings.cleanupMinutes);
        if (settings.cleanupMinutes > 0 && !settings.cacheDirectory.empty() &&
            (!cleanedOnce || Clock::now() - lastCleanup >= interval)) {
            const CleanupResult result = CleanCache(settings.cacheDirectory, interval);
            // Taken after the cleanup, so a long one does not shorten the pause that follows.
            lastCleanup = Clock::now();
            cleanedOnce = true;
            log->write(kLogTrace, "cleanup: " + std::to_string(result.removed) + " removed, " +
                                      std::to_string(result.kept) + " kept, " +
                                      std::to_string(result.failed) + " failed");
        }
    }
    // The order matters: stop the server, wait until run() has returned, and only then close the
    // socket it was given.
    server.stop();
    serving.join();
    ::close(listenFd);
    return 0;
}

} // namespace service
