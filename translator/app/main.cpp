// Trx2Mdb: converts a TRX dump into a new Access (Jet 3.0) database.
//
//   Trx2Mdb                              the window
//   Trx2Mdb dump_file database log_file  unattended: no window, no questions
//
// Unattended, the messages go to standard error and the exit status tells
// the outcome: 0 converted, 1 not converted, 2 wrong command line.
#include <common/SingleInstance.h>
#include <trx/CommandLine.h>
#include <trx/Converter.h>
#include <trx/MainForm.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef TRX_WITH_WINDOW
#include "frmMain.h"
#include <QApplication>
#include <QMessageBox>
#endif

namespace {

void reportError(const std::string& title, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

int runUnattended(const std::string& programPath, const std::vector<std::string>& args)
{
    std::optional<trx::CommandLinePaths> paths = trx::parseCommandLine(args);
    if (!paths) {
        reportError("SYNTAX ERROR", trx::usageText(programPath));
        return 2;
    }
    if (!trx::readableFileExists(paths->dumpPath)) {
        reportError("FATAL ERROR", "Input file " + paths->dumpPath + " does not exist.");
        return 1;
    }
    trx::Converter converter(nullptr);
    trx::ConversionResult result =
        converter.convert({paths->dumpPath, paths->databasePath, paths->logPath, false});
    if (!result.success) {
        if (!result.failureText.empty()) reportError("ERROR", result.failureText);
        return 1;
    }
    return 0;
}

// The text that stops a start when the single-copy rule cannot be checked
// or another copy runs; empty when this copy may go on.
std::string instanceRefusal(common::SingleInstance& instance)
{
    std::string error;
    switch (instance.Acquire(&error)) {
    case common::InstanceLock::Acquired:
        return {};
    case common::InstanceLock::AlreadyRunning:
        return "Trx2Mdb.Exe is already running.";
    case common::InstanceLock::Failed:
        break;
    }
    return "Cannot make sure that no other copy of Trx2Mdb runs: " + error + ".";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string programPath = argc > 0 ? argv[0] : "Trx2Mdb";

    common::SingleInstance instance("Trx2Mdb");
    if (!args.empty()) {
        if (std::string refusal = instanceRefusal(instance); !refusal.empty()) {
            reportError("ERROR", refusal);
            return 1;
        }
        return runUnattended(programPath, args);
    }

#ifdef TRX_WITH_WINDOW
    QApplication app(argc, argv);
    if (std::string refusal = instanceRefusal(instance); !refusal.empty()) {
        QMessageBox::warning(nullptr, QStringLiteral("ERROR"), QString::fromStdString(refusal));
        return 1;
    }
    trx::frmMain window;
    window.show();
    return app.exec();
#else
    reportError("SYNTAX ERROR", trx::usageText(programPath));
    return 2;
#endif
}
