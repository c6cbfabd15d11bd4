// libFuzzer target: loads arbitrary bytes as an MDF (report at the highest
// detail level) and runs a selection over every data source it defines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "mdf/MapDefinition.h"
#include "mdf/Selection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char mdfPath[] = "/tmp/plenvia-fuzz-mdf-XXXXXX";
    const int fd = mkstemp(mdfPath);
    if (fd < 0) return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(mdfPath);
        return 0;
    }
    close(fd);

    report::ReportLog report("/dev/null");
    auto map = mdf::LoadMapDefinition(mdfPath, report, 5);
    if (map) {
        map->SetSiteAddress("127.0.0.1");
        std::vector<std::string> names = map->DataSources().Definitions().Names();
        for (std::string& name : names) {
            auto selection = mdf::SelectForSource(*map, name, {0, 0}, {100, 100});
            mdf::ElementIdentity identity;
            identity.kind = mdf::kIdentityOxa;
            identity.sourceType = selection ? selection->sourceType : -1;
            mdf::ElementMatch match;
            mdf::MatchElement(*map, selection.get(), identity, match);
        }
    }
    map.reset();
    unlink(mdfPath);
    return 0;
}
