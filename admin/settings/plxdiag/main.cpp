// plxdiag: prints the installation report — the lines the system settings
// dialog shows — to standard output, for a server without a display. The
// registry is the hive named by PLENVIA_REGISTRY (default
// /etc/plenvia/registry.reg).
#include "common/Registry.h"
#include "settings/InstallationReport.h"
#include "settings/Texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kUsage = "usage: plxdiag\n"
                               "Prints the installation report of Plenvia Web Map from the registry hive\n"
                               "named by PLENVIA_REGISTRY (default /etc/plenvia/registry.reg).\n";

// 0 when the hive can be opened and read, else the system's error.
int HiveReadError(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char byte = 0;
    const int code = ::read(fd, &byte, 1) < 0 ? errno : 0;
    ::close(fd);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const common::Registry registry = common::Registry::FromEnvironment();
    // The logging line shows the entry the settings dialog would select.
    const std::string logging = settings::loggingEntry(settings::loggingIndexFor(registry.ReadString(
        common::RegistryRoot::LocalMachine, settings::kProductKey, settings::kLoggingValue)));
    const std::string text = settings::reportText(settings::installationReport(registry, logging));
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "plxdiag: cannot write the report: %s\n", std::strerror(errno));
        return 1;
    }
    // The report of a registry that cannot be read is all warnings: say why.
    if (const int code = HiveReadError(registry.HivePath()); code != 0) {
        std::fprintf(stderr, "plxdiag: cannot read the registry %s: %s\n", registry.HivePath().c_str(),
                     std::strerror(code));
        return 1;
    }
    return 0;
}
