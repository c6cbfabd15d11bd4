// The settings windows on the offscreen platform: frmRegEdit's controls and
// texts, the report in txtDiagnostics, OK writing and closing, a failed check
// in its message box with the dialog left open, "..." through the chooser,
// the chooser's own window, and SystemSettings opening the dialog below the
// main window with the report in the user's private folder.
#include "SettingsFixtures.h"

#include "settings/InstallationReport.h"
#include "settings/view/SystemSettings.h"
#include "settings/view/frmRegEdit.h"
#include "settings/view/frmSelectDir.h"

#include "testsupport/QtApplication.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace settingstest;
using testsupport::TempDir;

namespace {

// The widgets here are real: tests find controls by object name, click them or set their text,
// then compare what is shown with what reached the hive and the report file. The frmRegEdit tests
// share Dialog, which ties temporary folders, a hive and scripted helpers to one loaded, visible
// window. A modal window keeps its caller waiting in a nested event loop, so a ModalWatcher has to
// exist before the click or call that opens one. Its timer then answers from inside that loop, and
// the test goes on with what was recorded.
constexpr common::RegistryRoot kMachine = common::RegistryRoot::LocalMachine;
constexpr const char* kProduct = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";

// The search goes through nested children, so controls inside the group boxes are found from the
// window itself. Throwing on a miss names the control that was not found, where a null pointer
// would crash at the caller.
template <class Widget>
Widget* Child(QWidget& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return widget;
}

// Copies of what a box showed, taken while it was open; the box itself may be gone when the test
// looks.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every message box that opens with its first button, and hands any
// other modal window to a handler.
class ModalWatcher : public QObject {
public:
    std::vector<SeenBox> boxes;
    // Left empty, a modal window that is not a message box stays unanswered.
    std::function<void(QWidget*)> onDialog;

    // Polling works because the timer keeps firing in the event loop of the blocked call. Without
    // a running loop nothing fires.
    ModalWatcher()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == handled_) return;
            // Message boxes are not remembered in handled_, so a later box is answered even if it
            // gets the same address as an earlier one.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.push_back({box->windowTitle(), box->text(), box->icon()});
                box->buttons().front()->click();
            } else if (onDialog) {
                // Set before the call: the window may still be modal at the next tick, or the
                // handler may run a loop of its own, and it must not be handled twice.
                handled_ = modal;
                onDialog(modal);
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
    QWidget* handled_ = nullptr;
};

// Members are built in this order and destroyed in reverse. The application comes first because
// widgets need it, and the window last because it works with the hive, drives and chooser above
// it.
struct Dialog {
    QApplication& application = testsupport::qtApplication();
    TempDir cache{"settings-cache"};
    TempDir reports{"settings-report"};
    // The stored data is the folder followed by ",,1"; the dialog is expected to show just the
    // folder.
    Hive hive{serverHive(cache.str() + ",,1", "30", "2")};
    FakeDrives drives;
    ScriptedChooser chooser;
    settings::view::frmRegEdit window{hive.registry, drives, chooser, reports / "plxadmin"};

    Dialog()
    {
        window.load();
        window.show();
    }
};

} // namespace

TEST(SettingsWindow, ControlsCaptionsAndTheLoadedSettings)
{
    Dialog d;
    QWidget& w = d.window;
    EXPECT_EQ(w.windowTitle(), "Plenvia Web Map - System Settings");
    EXPECT_EQ(Child<QGroupBox>(w, "fraCache")->title(), "Cache Settings  ");
    EXPECT_EQ(Child<QGroupBox>(w, "fraLogging")->title(), "Logging  ");
    EXPECT_EQ(Child<QGroupBox>(w, "fraDiagnostics")->title(), "About Your Installation  ");
    EXPECT_EQ(Child<QLabel>(w, "lblWwwCache")->text(), "Directory:");
    EXPECT_EQ(Child<QLabel>(w, "lblPlxCacheClean")->text(), "Cleanup (min.):");
    EXPECT_EQ(Child<QPushButton>(w, "cmdCacheDir")->text(), "...");
    EXPECT_EQ(Child<QPushButton>(w, "cmdOK")->text(), "OK");
    EXPECT_EQ(Child<QPushButton>(w, "cmdCancel")->text(), "Cancel");

    EXPECT_EQ(Child<QLineEdit>(w, "txtWwwCache")->text().toStdString(), d.cache.str());
    EXPECT_EQ(Child<QLineEdit>(w, "txtPlxCacheClean")->text(), "30");
    auto* logging = Child<QComboBox>(w, "cmbPlxLogging");
    ASSERT_EQ(logging->count(), 6);
    EXPECT_EQ(logging->itemText(0), "0 - no logging");
    EXPECT_EQ(logging->itemText(4), "4 - errors, warnings, trace, process (brief)");
    // The list starts at level 0, so the stored "2" is also the index.
    EXPECT_EQ(logging->currentIndex(), 2);

    auto* report = Child<QTextEdit>(w, "txtDiagnostics");
    EXPECT_TRUE(report->isReadOnly());
    const std::string file = testsupport::readFile(d.reports / "plxadmin/PLXDiag.txt");
    // Without this check, an empty file and an empty text box would count as equal below.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(report->toPlainText().toStdString(), file);
    EXPECT_NE(file.find("  Logging Options:  2 - errors, warnings\n"), std::string::npos);
}

TEST(SettingsWindow, OkWritesWhatChangedAndCloses)
{
    Dialog d;
    // The spaces are there to be trimmed: the hive must end up with "45".
    Child<QLineEdit>(d.window, "txtPlxCacheClean")->setText(" 45 ");
    Child<QComboBox>(d.window, "cmbPlxLogging")->setCurrentIndex(4);
    // No box is expected, but if one opened, the watcher would close it and the test would fail on
    // the next check instead of hanging in click(). The directory is unchanged, so no restart
    // notice is due.
    ModalWatcher watcher;
    Child<QPushButton>(d.window, "cmdOK")->click();
    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_EQ(d.window.result(), QDialog::Accepted);
    EXPECT_FALSE(d.window.isVisible());
    EXPECT_EQ(d.hive.registry.ReadString(kMachine, kProduct, "CacheClean"), "45");
    EXPECT_EQ(d.hive.registry.ReadString(kMachine, kProduct, "Logging"), "4");
}

TEST(SettingsWindow, AFailedCheckShowsItsBoxAndLeavesTheDialogOpenOnTheField)
{
    Dialog d;
    d.window.activateWindow();
    auto* cleanup = Child<QLineEdit>(d.window, "txtPlxCacheClean");
    // Text with no leading number, so OK has to stop at the cleanup check before writing.
    cleanup->setText("abc");
    ModalWatcher watcher;
    Child<QPushButton>(d.window, "cmdOK")->click();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].title, "ERROR");
    EXPECT_EQ(watcher.boxes[0].text, "Invalid cache clean interval.  Please enter a value.");
    EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(d.window.isVisible());
    // The window's focusWidget() is the child that has the focus, or would get it when the window
    // becomes active.
    EXPECT_EQ(d.window.focusWidget(), cleanup);
    EXPECT_FALSE(d.hive.written());
}

TEST(SettingsWindow, TheBrowseButtonFillsTheFieldFromTheChooser)
{
    Dialog d;
    TempDir chosen("settings-chosen");
    d.chooser.answer = [&](const std::string&) { return chosen.str(); };
    // The typed text differs from the loaded folder, which shows that the chooser starts from what
    // is in the field now.
    Child<QLineEdit>(d.window, "txtWwwCache")->setText("/typed/start");
    Child<QPushButton>(d.window, "cmdCacheDir")->click();
    EXPECT_EQ(d.chooser.starts, std::vector<std::string>{"/typed/start"});
    EXPECT_EQ(Child<QLineEdit>(d.window, "txtWwwCache")->text().toStdString(), chosen.str());
}

TEST(ChooserWindow, OpensAFolderOfTheListAndReturnsItOnOkOrTheStartOnEscape)
{
    testsupport::qtApplication();
    TempDir drive("settings-drive");
    // The temporary folder may be reached through a symbolic link, and the paths below are
    // compared as text.
    const std::string root = std::filesystem::canonical(drive.path()).string();
    std::filesystem::create_directories(root + "/maps/tiles");
    FakeDrives drives;
    // Both entries are prefixes of the starting path; the chooser must preselect the longer one,
    // not "/".
    drives.list = {"/", root};
    settings::view::frmSelectDir chooser(drives);
    EXPECT_EQ(chooser.windowTitle(), "Select Directory");
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Child<QLabel>(chooser, "lblDevice")->text(), "Select device:");
    EXPECT_EQ(Child<QLabel>(chooser, "lblDirectory")->text(), "Select  CACHE directory:");

    ModalWatcher watcher;
    QStringList drivesShown;
    watcher.onDialog = [&](QWidget* modal) {
        ASSERT_EQ(modal, &chooser);
        auto* device = Child<QComboBox>(chooser, "cmbDevice");
        for (int i = 0; i < device->count(); ++i) drivesShown << device->itemText(i);
        EXPECT_EQ(device->currentText().toStdString(), root);
        auto* list = Child<QListWidget>(chooser, "dirList");
        // Matching the end of the text leaves open what the list puts in front of a folder's name.
        const QList<QListWidgetItem*> tiles = list->findItems(QStringLiteral("tiles"), Qt::MatchEndsWith);
        ASSERT_EQ(tiles.size(), 1);
        emit list->itemActivated(tiles.front()); // a double-click
        Child<QPushButton>(chooser, "cmdOK")->click();
    };
    EXPECT_EQ(chooser.choose(root + "/maps"), root + "/maps/tiles");
    EXPECT_EQ(drivesShown, (QStringList{"/", QString::fromStdString(root)}));
    EXPECT_FALSE(chooser.isVisible());

    // The first watcher still ticks, but it holds this chooser in handled_ and passes over it, so
    // the new one alone answers the second opening.
    ModalWatcher escape;
    escape.onDialog = [&](QWidget*) {
        // Sent straight to the chooser, the key does not depend on which window is active.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&chooser, &key);
    };
    EXPECT_EQ(chooser.choose(root + "/maps"), root + "/maps");
}

TEST(SystemSettingsEntry, OpensBelowTheMainWindowWithTheReportInThePrivateFolder)
{
    testsupport::qtApplication();
    TempDir runtime("settings-runtime");
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards that pointer
    // just tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);

    TempDir cache("settings-cache");
    Hive hive(serverHive(cache.str() + ",,1", "30", "2"));
    const std::string before = hive.text();
    QMainWindow main;
    // The menu bar makes the frame taller than the central widget, and that difference is what
    // moves the dialog down.
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.setCentralWidget(new QWidget);
    main.setGeometry(120, 80, 800, 600);
    main.show();

    settings::view::SystemSettings systemSettings(&main, hive.registry);
    ModalWatcher watcher;
    QPoint shownAt;
    std::string report;
    watcher.onDialog = [&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "frmRegEdit");
        // Read while the dialog is still open, before Cancel closes it.
        shownAt = modal->pos();
        report = Child<QTextEdit>(*modal, "txtDiagnostics")->toPlainText().toStdString();
        Child<QPushButton>(*modal, "cmdCancel")->click();
    };
    EXPECT_FALSE(systemSettings.exec()); // Cancel
    // The expected place is computed from the window's actual frame, since its size depends on the
    // platform; the arithmetic has its own test with fixed numbers.
    const settings::ScreenPoint expected =
        settings::settingsDialogPosition({main.frameGeometry().left(), main.frameGeometry().top(),
                                          main.frameGeometry().height(), main.centralWidget()->height()});
    EXPECT_EQ(shownAt, QPoint(expected.left, expected.top));
    EXPECT_GT(expected.top, main.frameGeometry().top()); // below the menu bar
    const std::string file = testsupport::readFile(runtime / "plxadmin/PLXDiag.txt");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(report, file);
    EXPECT_EQ(hive.text(), before); // Cancel writes nothing
    EXPECT_FALSE(hive.written());

    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was unset is removed again, not left empty.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}
