// The OXA catalogue at scale, over the real drivers in an ODBC configuration
// of the benchmark's own (a private folder, removed at the end):
//
//   1. loading a catalogue of N features (default 10,000) into the feature
//      set editor through each way to the project database: the SQLite data
//      source, the mdbtools data source and the Access file;
//   2. reading an MDF of M feature sets (default 1,000) over one source with
//      that catalogue: wall time, the heap the read document holds and its
//      peak (this program counts every operator new), and the catalogue
//      loads the reading made — one per data source — against the same
//      feature sets chosen one by one by a user, which loads it each time.
//
// Usage: catalogue_bench [features [featuresets]]

#include "BenchSupport.h"
#include "CountingConnections.h"
#include "HeapCount.h"
#include "OdbcFixture.h"
#include "data/OdbcConnections.h"
#include "document/MdfDocument.h"
#include "document/MdfReader.h"
#include "testsupport/Files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace editors;
using benchsupport::PeakRssMiB;
using benchsupport::QuietUi;
using benchsupport::Seconds;
using datatest::CountingConnections;

struct Route {
    const char* name;
    const char* schema;
};
const Route kRoutes[] = {{"SQLite data source", "bench"},
                         {"mdbtools data source", "BenchMdb"},
                         {"Access file (mdbtools)", "BenchAccess"}};

// The map definition text: one OXA source of `project`, `sets` feature sets
// each choosing two features of the catalogue.
std::string MakeMdf(const datatest::OxaProject& project, int features, int sets)
{
    std::string t = "[PLX_MAPTYPE]\r\nname=Bench\r\ndescription=Many feature sets over one catalogue\r\n"
                    "[DATASOURCE Source]\r\ntype=OXAdirect\r\ndbname=" +
                    project.file + "\r\nODBC=DSN=bench;UID=;PWD=;\r\nseedfile=" + project.seed + "\r\n";
    for (int s = 0; s < sets; ++s)
        t += "[FEATURESET Set" + std::to_string(s) +
             "]\r\nconnect=Source\r\nfeatures=" + std::to_string(100000 + (s * 7) % features) + "," +
             std::to_string(100000 + (s * 13 + 5) % features) + "\r\n";
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const int features = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int sets = argc > 2 ? std::atoi(argv[2]) : 1000;

    testsupport::TempDir dir{"catalogue-bench"};
    const datatest::ProjectData data = datatest::GeneratedData(features);
    const std::string sqlite = dir / "bench.db", access = dir / "bench.mdb";
    auto start = std::chrono::steady_clock::now();
    datatest::WriteSqliteDatabase(sqlite, data);
    datatest::WriteAccessDatabase(access, data, dir.str());
    std::printf("databases of %d features written in %.2f s\n\n", features, Seconds(start));

    datatest::OdbcConfiguration odbc(dir / "odbc");
    odbc.addDriver("SQLite3", datatest::SqliteDriverLibrary());
    odbc.addDriver("MDBTools", datatest::MdbDriverLibrary());
    odbc.addDriver("Microsoft Access Driver (*.mdb)", datatest::MdbDriverLibrary());
    odbc.addUserSource("bench", "SQLite3", {{"Database", sqlite}, {"NoCreat", "1"}});
    odbc.addSystemSource("BenchMdb", "MDBTools", {{"Database", access}});
    odbc.addSystemSource("BenchAccess", "Microsoft Access Driver (*.mdb)", {{"DBQ", access}});
    odbc.write();

    // 1. The catalogue through each route: the feature set editor's load.
    std::printf("%-24s %10s %10s %12s\n", "catalogue load", "entries", "best s", "entries/s");
    for (const Route& route : kRoutes) {
        QuietUi ui(common::Answer::No);
        data::OdbcConnections connections(ui);
        document::MdfDocument doc(ui, connections);
        const datatest::OxaProject project =
            datatest::MakeOxaProject(dir.str(), std::string("p") + route.schema, route.schema, "feature");
        doc.layout().setName("Bench");
        doc.layout().setDescription("Catalogue load");
        doc.layout().ok();
        auto& source = static_cast<frmDataSource&>(doc.add(Kind::DataSource));
        source.setName("Source");
        source.chooseServer(kServerOxa);
        source.dbnameChosen(project.file);
        if (!source.ok()) {
            std::fprintf(stderr, "%s: the data source was not accepted\n", route.name);
            return 1;
        }
        auto& set = static_cast<frmFeature&>(doc.add(Kind::FeatureSet));
        double best = 1e30;
        for (int round = 0; round < 3; ++round) {
            start = std::chrono::steady_clock::now();
            set.chooseSource("Source");
            best = std::min(best, Seconds(start));
        }
        const std::size_t entries = set.availableCount() - 1;
        std::printf("%-24s %10zu %10.3f %12.0f%s\n", route.name, entries, best, entries / best,
                    ui.boxes ? " (messages!)" : "");
    }

    // 2. Reading the MDF of many feature sets over the SQLite route.
    const datatest::OxaProject project = datatest::MakeOxaProject(dir.str(), "mdf", "bench", "feature");
    const std::string mdf = dir / "bench.mdf";
    testsupport::writeFile(mdf, MakeMdf(project, features, sets));
    std::printf("\n%-34s %8s %10s %10s %10s %8s\n", "MDF of feature sets", "sets", "wall s", "held MiB",
                "peak MiB", "loads");
    {
        QuietUi ui(common::Answer::No);
        data::OdbcConnections real(ui);
        CountingConnections connections(real);
        const long long before = benchsupport::LiveHeapBytes();
        benchsupport::SetPeakHeapBytes(before);
        start = std::chrono::steady_clock::now();
        document::MdfDocument doc(ui, connections);
        doc.setPath(mdf);
        const bool complete = document::ReadMdf(doc, mdf);
        const double readSeconds = Seconds(start);
        const long long held = benchsupport::LiveHeapBytes() - before,
                        peak = benchsupport::PeakHeapBytes() - before;
        std::printf("%-34s %8d %10.3f %10.1f %10.1f %8d%s\n", "ReadMdf (one load per source)",
                    doc.slotCount(Kind::FeatureSet), readSeconds, held / 1048576.0, peak / 1048576.0,
                    connections.opened - 1, complete && ui.boxes == 0 ? "" : " (messages!)");

        // The same feature sets chosen again by a user: each choice loads.
        const int opened = connections.opened;
        benchsupport::SetPeakHeapBytes(benchsupport::LiveHeapBytes());
        const long long beforeChoices = benchsupport::LiveHeapBytes();
        start = std::chrono::steady_clock::now();
        for (int slot = 1; slot <= doc.slotCount(Kind::FeatureSet); ++slot)
            doc.featureSet(slot).chooseSource("Source");
        std::printf("%-34s %8d %10.3f %10.1f %10.1f %8d\n", "the sets chosen again by a user",
                    doc.slotCount(Kind::FeatureSet), Seconds(start),
                    (benchsupport::LiveHeapBytes() - before) / 1048576.0,
                    (benchsupport::PeakHeapBytes() - beforeChoices + (beforeChoices - before)) / 1048576.0,
                    connections.opened - opened);
    }
    std::printf("\npeak resident set of the program: %.1f MiB\n", PeakRssMiB());
    return 0;
}
