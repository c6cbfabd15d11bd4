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

#include "BenchSupport.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "app/view/frmMain.h"
#include "document/MdfDocument.h"
#include "editors/DataConnections.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using benchsupport::QuietUi;
using benchsupport::Seconds;

// Resident memory now, in MiB.
double ResidentMiB()
{
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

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
// the document's own benchmark, admin/document/bench), written in `folder`.
std::string MakeMdf(int total, const fs::path& folder)
{
    const std::string text = benchsupport::LargeMapMdf(total, benchsupport::WriteTalvenProject(folder));
    const std::string path = (folder / "bench.mdf").string();
    std::ofstream(path, std::ios::binary) << text;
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
                    restoreSeconds, static_cast<long long>(widgetsAfterRestore), benchsupport::PeakRssMiB(),
                    benchsupport::PeakRssMiB() - residentBefore, ui.boxes ? "  (messages!)" : "");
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
