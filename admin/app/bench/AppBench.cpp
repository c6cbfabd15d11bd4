// plxadmin_bench: opening large map definitions in the administrator's main
// window on the offscreen platform, as File > Open does: the reading (every
// definition added and accepted in its editor), the child windows mirrored
// (each accepted definition an icon of the client area), then the first
// restore of a window, which makes its widgets.
//
// Usage: plxadmin_bench [definitions...]        (default: 1000 10000)
//        plxadmin_bench --subwindows N          (for comparison: N minimised
//                                                QMdiSubWindows, the layout
//                                                the icons replace)
//
// Each size runs in a process of its own, so that its peak memory is its own.
// Prints per size: definitions, the file's bytes, the wall time of Open,
// the widgets then, the time to restore one definition's window and the
// widgets after, and the peak resident memory of the process with the part
// that Open added.

#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "app/view/frmMain.h"
#include "document/MdfDocument.h"
#include "editors/DataConnections.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory of this process so far, in MiB.
double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Resident memory now, in MiB.
double ResidentMiB()
{
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

class QuietUi : public common::UserInterface {
public:
    int boxes = 0;
    common::Answer messageBox(const common::MessageBoxRequest& request) override
    {
        if (boxes++ == 0)
            std::fprintf(stderr, "unexpected box: %s: %s\n", request.title.c_str(), request.text.c_str());
        return common::Answer::Yes;
    }
    std::optional<std::string> inputBox(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    void beep() override {}
    void setWaitPointer(bool) override {}
};

class OneAnswer : public editors::FileDialogs {
public:
    std::string path;
    std::optional<std::string> openFile(const editors::FileDialogSetup&) override { return path; }
    std::optional<std::string> saveFile(const editors::FileDialogSetup&) override { return std::nullopt; }
};

class NoPrograms : public app::Programs {
public:
    bool start(const std::vector<std::string>&) override { return false; }
};

// A map of `total` definitions in the proportions of a large map (those of
// the document's own benchmark, admin/document/bench): per 20 definitions 1
// rule, 0.2 TALVEN data sources, 5 feature sets, 6 views, 0.8 thresholds,
// 6 display sets, 1 autoscale rule.
std::string MakeMdf(int total, const fs::path& folder)
{
    fs::create_directories(folder / "field/rules");
    {
        std::ofstream dta(folder / "field/rules/feature.dta", std::ios::binary);
        dta << "TALVEN features\r\n";
        for (int i = 1; i <= 50; ++i) dta << (100 + i) << "=Feature " << i << "\r\n";
    }
    const std::string seed = (folder / "seed.dgn").string();
    fs::copy_file(std::string(PLENVIA_SOURCE_DIR) + "/samples/project/dgn/seed.dgn", seed,
                  fs::copy_options::overwrite_existing);
    const std::string config = (folder / "talven.ini").string();
    std::ofstream(config, std::ios::binary)
        << "[Field View]\r\nSearchPath=" << (folder / "field").string() << ";\r\n";

    const int groups = std::max(1, total / 20);
    const int sources = std::max(1, groups / 5);
    std::string classes;
    for (int i = 1; i <= 63; ++i) classes += (i > 1 ? "," : "") + std::to_string(i);
    std::string t = "[PLX_MAPTYPE]\r\nname=Bench\r\ndescription=A large map\r\n";
    for (int s = 0; s < sources; ++s)
        t += "[DATASOURCE Source" + std::to_string(s) + "]\r\ntype=TLVdirect\r\ndbname=" + config +
             "\r\nseedfile=" + seed + "\r\ndisplayrule=DEFAULT\r\n";
    t += "[DISPLAYRULE DEFAULT]\r\ncolor=1\r\n";
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        t += "[DISPLAYRULE Rule" + n + "]\r\ncolor=" + std::to_string(g % 256) + "\r\nweight=2\r\n";
        for (int f = 0; f < 5; ++f) {
            const std::string set = "Set" + n + "_" + std::to_string(f);
            if (f < 3)
                t += "[FEATURESET " + set + "]\r\nconnect=Source" + std::to_string(g % sources) +
                     "\r\nclass=" + classes + "\r\nfeatures=" + std::to_string(101 + f) + "," +
                     std::to_string(120 + g % 30) + "\r\n";
            else
                t += "[FEATURESET " + set + "]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire" + n +
                     ",water\r\n";
        }
        for (int v = 0; v < 6; ++v)
            t += "[FEATUREVIEW View" + n + "_" + std::to_string(v) + "]\r\nfeatureset=Set" + n + "_" +
                 std::to_string(v % 5) + "\r\ndisplayrule=Rule" + n +
                 "\r\nclick=http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%\r\n";
        if (g % 5 != 4)
            t += "[THRESHOLD Range" + n + "]\r\ntype=PLX_BY_RANGE\r\nminwidth=" + std::to_string(g) +
                 "\r\nmaxwidth=" + (g % 2 ? std::string(" ") : std::to_string(g * 10 + 100)) + "\r\n";
        for (int d = 0; d < 6; ++d)
            t += "[DISPLAYSET Show" + n + "_" + std::to_string(d) + "]\r\nthreshold=Range" +
                 std::to_string(g - g % 5) + "\r\ndisplay=View" + n + "_" + std::to_string(d) + ",View" + n +
                 "_" + std::to_string((d + 1) % 6) + "\r\nhotspot=View" + n + "_" + std::to_string(d) +
                 "\r\n";
        t += "[AUTOSCALE Scale" + n +
             "]\r\ntype=PLX_SESSION_FIT\r\nmargin=10\r\nminwindow=50\r\nmaxwindow=4000\r\n";
    }
    const std::string path = (folder / "bench.mdf").string();
    std::ofstream(path, std::ios::binary) << t;
    return path;
}

int MeasureOne(int total, QApplication&)
{
    const fs::path folder = fs::temp_directory_path() / ("plxadmin-bench-" + std::to_string(::getpid()));
    const std::string path = MakeMdf(total, folder);
    const auto bytes = fs::file_size(path);
    {
        QuietUi ui;
        editors::NoDataConnections connections;
        document::MdfDocument document(ui, connections);
        app::MemorySettingsStore settings;
        OneAnswer dialogs;
        dialogs.path = path;
        OneAnswer editorDialogs;
        NoPrograms programs;
        const common::Registry registry((folder / "no-registry.reg").string());
        app::frmMain logic(document, settings, dialogs, programs, folder.string());
        app::view::frmMain window(logic, editorDialogs, registry);
        logic.start();
        window.syncAll();
        window.resize(1200, 900);
        window.show();
        QApplication::processEvents();
        const double residentBefore = ResidentMiB();

        auto start = std::chrono::steady_clock::now();
        window.run(app::Command::Open);
        QApplication::processEvents();
        const double openSeconds = Seconds(start);
        const auto widgetsAfterOpen = QApplication::allWidgets().size();
        int definitions = 0;
        for (editors::Kind kind : editors::kStorageOrder) definitions += document.slotCount(kind);

        // The first restore of a display set's window makes its widgets.
        start = std::chrono::steady_clock::now();
        document.displaySet(1).restore();
        window.syncAll();
        QApplication::processEvents();
        const double restoreSeconds = Seconds(start);
        const auto widgetsAfterRestore = QApplication::allWidgets().size();

        std::printf("%11d %10ju %9.3f %9lld %10.3f %9lld %10.1f %10.1f%s\n", definitions,
                    static_cast<std::uintmax_t>(bytes), openSeconds, static_cast<long long>(widgetsAfterOpen),
                    restoreSeconds, static_cast<long long>(widgetsAfterRestore), PeakMiB(),
                    PeakMiB() - residentBefore, ui.boxes ? "  (messages!)" : "");
        document.setChanged(false);
        window.close();
    }
    fs::remove_all(folder);
    return 0;
}

// The layout the icons replace: one minimised QMdiSubWindow per definition.
int MeasureSubwindows(int count)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    const double residentBefore = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        auto* window = new QMdiSubWindow;
        window->setWindowTitle(QStringLiteral("Definition %1").arg(i));
        area.addSubWindow(window);
        window->showMinimized();
    }
    QApplication::processEvents();
    std::printf("%d minimised QMdiSubWindows: %.3f s, %lld widgets, %.1f MiB more resident\n", count,
                Seconds(start), static_cast<long long>(QApplication::allWidgets().size()),
                ResidentMiB() - residentBefore);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--one") {
        QApplication application(argc, argv);
        return MeasureOne(std::atoi(args[1].c_str()), application);
    }
    if (args.size() == 2 && args[0] == "--subwindows") {
        QApplication application(argc, argv);
        return MeasureSubwindows(std::atoi(args[1].c_str()));
    }
    std::vector<int> sizes;
    for (const std::string& arg : args) sizes.push_back(std::atoi(arg.c_str()));
    if (sizes.empty()) sizes = {1000, 10000};

    std::printf("%11s %10s %9s %9s %10s %9s %10s %10s\n", "definitions", "bytes", "open s", "widgets",
                "restore s", "widgets", "peak MiB", "open MiB");
    std::fflush(stdout);
    for (int size : sizes) {
        // A process per size: its own peak memory.
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string count = std::to_string(size);
            ::execl("/proc/self/exe", argv[0], "--one", count.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "size %d failed\n", size);
    }
    return 0;
}
