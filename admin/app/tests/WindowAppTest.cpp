// The main window's own commands on the offscreen platform: the recent
// files in a QSettings store of the test's own, the placement pulled back
// onto the screen and stored at closing, the program's start-up (a second
// copy, a registry without the installation path), Convert TRX to MDB
// starting a stand-in translator without waiting for it, Help's messages,
// the About box and the system settings dialog.

#include "WindowFixture.h"
#include "app/view/Administrator.h"
#include "app/view/QSettingsStore.h"
#include "testsupport/Files.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace apptest;
using app::Command;

// True once the file exists; waits a bounded while for a program started
// without waiting to write it.
bool Appears(const std::string& path)
{
    // At most 400 rounds of 25 ms, about ten seconds. The file is looked for before each sleep, so
    // one that is already there costs no wait.
    for (int i = 0; i < 400 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Asked again because the loop also ends when its rounds run out.
    return std::filesystem::exists(path);
}

// Writes a small map file whose map name is the first letter of the file name: a.mdf gets name=a.
std::string MapFile(const testsupport::TempDir& dir, const std::string& name)
{
    const std::string path = dir / name;
    testsupport::writeFile(path, "[PLX_MAPTYPE]\r\nname=" + name.substr(0, 1) + "\r\ndescription=Map\r\n");
    return path;
}

// The main window over a QSettings store in the test's folder.
struct StoredWindow {
    // The members are built in this order and depend on it: the application before any widget, the
    // redirected folders before the store, and main after the objects it is given. The window is
    // declared last and so is destroyed first, while everything it refers to still exists.
    QApplication& application = testsupport::qtApplication();
    testsupport::TempDir home{"stored"};
    ScopedVariable runtime{"XDG_RUNTIME_DIR", home.str()};
    // An initialiser that runs for its effect: it puts setPath() between the creation of home and
    // that of store. The path applies to QSettings objects created afterwards, so moving this
    // below store would send the test to the user's own settings.
    bool pathSet = [this] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(home / "config"));
        return true;
    }();
    testsupport::ScriptedUi ui;
    editors::NoDataConnections connections;
    document::MdfDocument doc{ui, connections};
    app::view::QSettingsStore store;
    // Two separate scripts: the first answers the file dialogs of main's commands, the second is
    // handed to the window for its editors.
    ScriptedDialogs dialogs, editorDialogs;
    RecordingPrograms programs;
    common::Registry registry{home / "registry.reg"};
    app::frmMain main{doc, store, dialogs, programs, home.str()};
    std::unique_ptr<app::view::frmMain> window;

    StoredWindow() { restart(); }
    // The program started again over the same store.
    void restart()
    {
        // Without this the assignment below would build the new window while the old one still
        // exists, because make_unique runs before the pointer lets go of its old object.
        window.reset();
        // The same app::frmMain is started again; the window is the part that is really new.
        main.start();
        window = std::make_unique<app::view::frmMain>(main, editorDialogs, registry);
        window->syncAll();
    }
    void open(const std::string& path)
    {
        // The answer has to be queued first, since the dialog asks for it while trigger() is still
        // running.
        dialogs.answers = {path};
        window->action(Command::Open)->trigger();
    }
    // The four entries as a person sees them. A hidden entry counts as empty whatever text it
    // still carries.
    std::vector<std::string> menu() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < 4; ++i) {
            // Object names count from 0 and captions from 1, so mnuFileList_0 shows "&1 ...".
            const QAction* entry = window->findChild<QAction*>(QStringLiteral("mnuFileList_%1").arg(i));
            entries.push_back(entry->isVisible() ? entry->text().toStdString() : "");
        }
        return entries;
    }
    std::vector<std::string> stored() const
    {
        // Reads the settings file by its path rather than through store. On Unix the native format
        // is an INI file with the ending .conf, which is why IniFormat can read it.
        QSettings file(QString::fromStdString(home / "config/plxadmin/plxadmin.conf"), QSettings::IniFormat);
        std::vector<std::string> entries;
        for (int i = 1; i <= 4; ++i)
            entries.push_back(file.value(QStringLiteral("FileList/File%1").arg(i)).toString().toStdString());
        return entries;
    }
};

TEST(StoredSettings, RecentFilesThroughTheFileMenu)
{
    StoredWindow w;
    const std::string a = MapFile(w.home, "a.mdf"), b = MapFile(w.home, "b.mdf"),
                      c = MapFile(w.home, "c.mdf"), d = MapFile(w.home, "d.mdf"),
                      e = MapFile(w.home, "e.mdf");
    // With a fresh store the four entries and the dash that sets them off are hidden.
    EXPECT_EQ(w.menu(), std::vector<std::string>(4, ""));
    EXPECT_FALSE(w.window->findChild<QAction*>("mnuDash1")->isVisible());
    for (const std::string& path : {a, b, c, d}) w.open(path);
    EXPECT_EQ(w.menu(), (std::vector<std::string>{"&1 " + d, "&2 " + c, "&3 " + b, "&4 " + a}));
    EXPECT_TRUE(w.window->findChild<QAction*>("mnuDash1")->isVisible());

    w.open(e);
    EXPECT_EQ(w.menu(), (std::vector<std::string>{"&1 " + e, "&2 " + d, "&3 " + c, "&4 " + b}))
        << "a fifth file drops the oldest";
    EXPECT_EQ(w.stored(), (std::vector<std::string>{e, d, c, b})) << "in the settings file";

    // Reopened under another spelling of its name: to the top, once.
    std::filesystem::create_symlink(c, w.home / "C.MDF");
    // The list was e, d, c, b. The new spelling takes the front and c's old entry goes, which
    // gives C.MDF, e, d, b.
    w.open(w.home / "C.MDF");
    EXPECT_EQ(w.menu(),
              (std::vector<std::string>{"&1 " + w.home / "C.MDF", "&2 " + e, "&3 " + d, "&4 " + b}));

    // A deleted file: its entry reports it and drops out, for good.
    std::filesystem::remove(d);
    // Index 2 is the third entry, which is d.
    w.window->findChild<QAction*>("mnuFileList_2")->trigger();
    EXPECT_EQ(w.ui.titledTexts().back(), "ERROR: MDF File does not exist.");
    EXPECT_EQ(w.menu(), (std::vector<std::string>{"&1 " + w.home / "C.MDF", "&2 " + e, "&3 " + b, ""}));
    // Started again from the stored settings, so the shorter list must have been stored and not
    // merely shown.
    w.restart();
    EXPECT_EQ(w.menu(), (std::vector<std::string>{"&1 " + w.home / "C.MDF", "&2 " + e, "&3 " + b, ""}));

    // A recent entry opens its file.
    w.window->findChild<QAction*>("mnuFileList_2")->trigger();
    // b moved up to index 2 when d dropped out, so the same menu entry now opens b.
    EXPECT_EQ(w.window->windowTitle().toStdString(), "Plenvia Web Map Administrator - " + b);
}

TEST(StoredSettings, APlacementFarOffScreenIsPulledBackAndTheLastOneStored)
{
    StoredWindow w;
    // The placement is stored in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 99999
    // is about 6667 pixels.
    for (const char* key : {"Top", "Left", "Height", "Width"}) w.store.setValue("Form", key, "99999");
    w.window->placeOnScreen();
    const QScreen* screen = w.window->screen();
    // The vertical resolution serves for both axes here, so the expected values use it for widths
    // and left edges too.
    const double dpi = screen->logicalDotsPerInchY();
    const QRect area = screen->geometry();
    // The position goes to a fixed place: at 96 dpi 945 twips are 63 pixels from the left and 1110
    // twips are 74 from the top.
    EXPECT_EQ(w.window->pos(), QPoint(app::TwipsToPixels(945, dpi), app::TwipsToPixels(1110, dpi)));
    // The expected size comes from PullOntoScreen() itself, so this comparison shows that the
    // window applies the result. Whether the result fits the screen is left to the two bounds that
    // follow. The screen's height is passed before its width.
    const app::Placement expected =
        app::PullOntoScreen({99999, 99999, 99999, 99999},
                            {app::PixelsToTwips(area.height(), dpi), app::PixelsToTwips(area.width(), dpi)});
    EXPECT_EQ(w.window->size(),
              QSize(app::TwipsToPixels(expected.width, dpi), app::TwipsToPixels(expected.height, dpi)));
    // QRect::bottom() is top + height - 1, so adding 1 lets the window reach one pixel past the
    // last row; the right edge is treated likewise.
    EXPECT_LE(w.window->geometry().bottom(), area.bottom() + 1);
    EXPECT_LE(w.window->geometry().right(), area.right() + 1);

    // Closing stores where the window is.
    w.window->show();
    // Moved and resized after show(), so the values stored at closing differ from the ones
    // placeOnScreen() chose.
    w.window->move(30, 45);
    w.window->resize(600, 400);
    w.window->close();
    // Pixels are turned back into twips for storing. At 96 dpi the four values are 450, 675, 9000
    // and 6000.
    EXPECT_EQ(w.store.value("Form", "Left"), std::to_string(app::PixelsToTwips(30, dpi)));
    EXPECT_EQ(w.store.value("Form", "Top"), std::to_string(app::PixelsToTwips(45, dpi)));
    EXPECT_EQ(w.store.value("Form", "Width"), std::to_string(app::PixelsToTwips(600, dpi)));
    EXPECT_EQ(w.store.value("Form", "Height"), std::to_string(app::PixelsToTwips(400, dpi)));
}

// plxadmin's start-up as main() runs it.
class Program : public ::testing::Test {
protected:
    // RunAdministrator() is given nothing but the application, so the tests steer it from outside,
    // through two environment variables and the QSettings path. These have to be in place before
    // the call, and home has to be declared before the members that name it.
    QApplication& application = testsupport::qtApplication();
    testsupport::TempDir home{"program"};
    ScopedVariable runtime{"XDG_RUNTIME_DIR", home.str()};
    ScopedVariable registry{"PLENVIA_REGISTRY", home / "registry.reg"};
    bool pathSet = [this] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(home / "config"));
        return true;
    }();
};

TEST_F(Program, ASecondCopyEndsWithItsMessage)
{
    common::SingleInstance first("plxadmin");
    // The lock is held by this process for the whole test; a second attempt is refused even from
    // within the same process.
    ASSERT_EQ(first.Acquire(), common::InstanceLock::Acquired);
    std::vector<QString> seen;
    // A message box holds up RunAdministrator() until it is answered, so the watcher has to be
    // there before the call. It notes each text in seen.
    ModalWatcher watcher(ModalWatcher::answerBoxes(seen));
    EXPECT_EQ(app::view::RunAdministrator(application), 1);
    EXPECT_EQ(seen, (std::vector<QString>{"ERROR: Plenvia Web Map Administrator is already running."}));
}

TEST_F(Program, WhilePlxadminRunsAnotherCopyEndsWithItsMessage)
{
    // The built program, running on the offscreen platform.
    testsupport::writeFile(home / "registry.reg",
                           "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\"
                           "CurrentVersion]\r\n\"PathName\"=\"" +
                               home.str() + "\"\r\n");
    // The built executable is started as a separate process, so here the lock is contested between
    // two processes.
    const std::string program = testsupport::buildPath("admin/app/plxadmin");
    // The child gets these variables and no others, so nothing from the surrounding session
    // reaches it. It shares XDG_RUNTIME_DIR with this process, whose own start-up is to find the
    // lock taken.
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                            "XDG_RUNTIME_DIR=" + home.str(),
                                            "XDG_CONFIG_HOME=" + home / "config",
                                            "PLENVIA_REGISTRY=" + home / "registry.reg",
                                            "HOME=" + home.str(),
                                            "PATH=/usr/bin:/bin"};
    // posix_spawn() wants arrays of char pointers that end with a null. The pointers refer to the
    // strings in program and environment, which must therefore stay unchanged until the call is
    // done.
    std::vector<char*> envp, argv = {const_cast<char*>(program.c_str()), nullptr};
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(::posix_spawn(&first, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    // Running once it holds the lock: the system's lock table names it (a
    // lock taken to look would itself keep the program from starting).
    bool running = false;
    for (int i = 0; i < 400 && !running; ++i) {
        // The process number is searched for with a space on both sides, so 123 does not match a
        // line about 1234.
        for (const std::string& line : testsupport::readLines("/proc/locks"))
            if (line.find("FLOCK") != std::string::npos &&
                line.find(" " + std::to_string(first) + " ") != std::string::npos)
                running = true;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::vector<QString> seen;
    int status = -1;
    // No assertion yet: one that failed here would leave the test with the child still running.
    // The outcome is kept in running and status and judged after the child has ended; status stays
    // -1 if the start-up was not tried.
    if (running) {
        ModalWatcher watcher(ModalWatcher::answerBoxes(seen));
        status = app::view::RunAdministrator(application);
    }
    ::kill(first, SIGTERM);
    // Waiting for the child makes sure it is gone, and its lock with it, before the test's folder
    // is removed.
    int exitStatus = 0;
    ::waitpid(first, &exitStatus, 0);
    ASSERT_TRUE(running) << "plxadmin did not start";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(seen, (std::vector<QString>{"ERROR: Plenvia Web Map Administrator is already running."}));
}

TEST_F(Program, WithoutTheInstallationPathItWarnsAndStartsEmpty)
{
    // A readable registry file without any key, so the value is missing rather than the file.
    testsupport::writeFile(home / "registry.reg", "REGEDIT4\r\n");
    std::vector<QString> seen;
    QString title;
    ModalWatcher watcher(ModalWatcher::answerBoxes(seen));
    // Once the main window is up: what it shows, then the person closes it.
    QTimer closer;
    // RunAdministrator() returns only after its event loop has ended, so the closing has to come
    // from inside that loop. The timer looks every 20 ms and holds back while a modal window, such
    // as the warning, is still open.
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmMain" && top->isVisible() && !QApplication::activeModalWidget()) {
                title = top->windowTitle();
                top->close();
            }
    });
    closer.start();
    EXPECT_EQ(app::view::RunAdministrator(application), 0);
    EXPECT_EQ(seen, (std::vector<QString>{"WARNING: Plenvia Web Map not found in the registry.\n"
                                          "Some functions may not be available."}));
    EXPECT_EQ(title, "Plenvia Web Map Administrator");
    // Read after the program has returned, when the closing window has stored its placement.
    QSettings stored(QString::fromStdString(home / "config/plxadmin/plxadmin.conf"), QSettings::IniFormat);
    EXPECT_TRUE(stored.contains("Form/Top")) << "the placement is stored at closing";
}

// Joins the test framework to the shared window fixture, whose window, model, scripted boxes and
// recorded programs the tests below use.
class WindowCommands : public ::testing::Test, public WindowFixture {};

TEST_F(WindowCommands, ConvertTrxToMdbStartsTheTranslatorWithoutArgumentsAndWithoutWaiting)
{
    std::filesystem::create_directories(home / "bin");
    const std::string translator = home / "bin/Trx2Mdb";
    testsupport::writeFile(
        translator, "#!/bin/sh\n"
                    "echo \"$#\" > \"$0.args\"\n"
                    "for a in \"$@\"; do echo \"$a\" >> \"$0.args\"; done\n"
                    "i=0\n"
                    "while [ ! -e \"$0.release\" ] && [ $i -lt 400 ]; do sleep 0.025; i=$((i+1)); done\n"
                    "echo released > \"$0.done\"\n");
    // The script is started directly, so it needs its execute bit.
    std::filesystem::permissions(translator, std::filesystem::perms::owner_all);
    main.setInstallationDirectory(home.str());
    // From here on programs are started as well as recorded.
    programs.really = true;
    trigger(Command::ConvertTrxToMdb);
    // Back while the translator waits for the test: nothing waited for it.
    EXPECT_FALSE(std::filesystem::exists(translator + ".done"));
    ASSERT_TRUE(Appears(translator + ".args"));
    testsupport::writeFile(translator + ".release", "");
    ASSERT_TRUE(Appears(translator + ".done"));
    // Read only after .done exists. The shell creates .args before it writes to it, so its mere
    // appearance does not mean it is complete.
    EXPECT_EQ(testsupport::readFile(translator + ".args"), "0\n") << "no arguments";
    EXPECT_EQ(programs.started, (std::vector<std::vector<std::string>>{{translator}}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(WindowCommands, HelpReportsAMissingFolderAndAMissingFile)
{
    main.setInstallationDirectory(home.str());
    trigger(Command::HelpContents);
    std::filesystem::create_directories(home / "doc");
    trigger(Command::HelpContents);
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{"ERROR: The specified path was not found.",
                                                          "ERROR: The specified file was not found."}));
    testsupport::writeFile(home / "doc/contents.htm", "<html></html>");
    trigger(Command::HelpContents);
    EXPECT_EQ(programs.started.back(), (std::vector<std::string>{"xdg-open", home / "doc/contents.htm"}));
    // The two failed calls left one box each, and opening the page added none.
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(WindowCommands, TheAboutBoxAndTheSystemSettings)
{
    QString caption, version, settingsCaption;
    // A modal dialog keeps trigger() from returning, so the watcher reads and dismisses it
    // meanwhile. If a dialog never appears its strings stay empty and the comparisons fail.
    ModalWatcher watcher([&](QWidget* modal) {
        if (modal->objectName() == "frmAbout") {
            caption = modal->windowTitle();
            version = modal->findChild<QLabel*>("lblVersion")->text();
            modal->findChild<QPushButton*>("cmdOK")->click();
        } else if (modal->objectName() == "frmRegEdit") {
            settingsCaption = modal->windowTitle();
            modal->findChild<QPushButton*>("cmdCancel")->click();
        }
    });
    trigger(Command::About);
    EXPECT_EQ(caption, "About Plenvia Web Map Administrator");
    EXPECT_EQ(version.toStdString(), app::About().version);
    trigger(Command::EditSystemParameters);
    EXPECT_EQ(settingsCaption, "Plenvia Web Map - System Settings");
}

TEST_F(WindowCommands, TheMenusAndTheToolbarAsBuilt)
{
    QStringList menus;
    for (QAction* action : window.menuBar()->actions())
        menus << action->menu()->objectName() + " " + action->text();
    // Object name and text are compared together and in order, so a moved menu or a changed
    // shortcut letter shows up as well.
    EXPECT_EQ(menus, (QStringList{"mnuFile &File", "mnuEdit &Edit", "mnuTools &Tools", "mnuWindow &Window",
                                  "mnuHelp &Help"}));
    QStringList file;
    // actions() returns hidden entries too, so the dash and the four recent-file places are listed
    // whether or not they are shown.
    for (QAction* action : window.findChild<QMenu*>("mnuFile")->actions()) file << action->objectName();
    EXPECT_EQ(file,
              (QStringList{"mnuNew", "mnuOpen", "mnuProperties", "mnuSave", "mnuSaveAs", "mnuExit",
                           "mnuDash1", "mnuFileList_0", "mnuFileList_1", "mnuFileList_2", "mnuFileList_3"}));
    QStringList toolbar;
    // Separators are written as a bar, which makes the grouping of the buttons part of the
    // comparison.
    for (QAction* action : window.findChild<QToolBar*>("Toolbar1")->actions())
        toolbar << (action->isSeparator() ? QStringLiteral("|")
                                          : action->objectName() + "=" + action->toolTip());
    EXPECT_EQ(toolbar,
              (QStringList{"NEW=New MDF File", "OPEN=Open MDF File", "SAVE=Save MDF File", "|",
                           "PROP=Map Properties", "|", "DRULE=New Display Rule", "ARULE=New Autoscale Rule",
                           "|", "DSOURCE=Add Data Source", "FSET=Add Feature Set", "FVIEW=Add Feature View",
                           "THRESH=Add Display Threshold", "DSET=Add Display Set"}));
}

TEST_F(WindowCommands, ExitAsksAboutChangesAndCancelKeepsTheWindow)
{
    trigger(Command::New);
    // Accepting the properties of a new map leaves a document that has never been saved, so Exit
    // has something to ask about.
    type(layoutWindow(), "txtName", "Roads");
    type(layoutWindow(), "txtDescription", "Road network");
    press(layoutWindow(), "cmdOK");
    ui.answers = {common::Answer::Cancel};
    trigger(Command::Exit);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui.titledTexts().back(),
              "Warning: The MDF file has changed.\n\nDo you want to save your changes?");
    // Cancel left the changes in place, so the second Exit asks again; No closes the window
    // without saving.
    ui.answers = {common::Answer::No};
    trigger(Command::Exit);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
