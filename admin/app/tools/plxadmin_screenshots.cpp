// plxadmin_screenshots FOLDER: makes a small map in the administrator's
// windows the way a person does (New, the map properties, a TALVEN data
// source, the DEFAULT rule, a feature set with the extended properties
// dialog, a view, a threshold, a display set, an autoscale rule) and saves
// a picture of every window on the way, then of the main window with its
// children, the About box and the system settings. Run it on a display, or
// on a virtual one:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/release/admin/app/tools/plxadmin_screenshots docs/images
//
// The pictures are the user guide's (docs/plxadmin.md).
#include "ChildWindows.h"
#include "MdiClient.h"
#include "app/SettingsStore.h"
#include "app/frmMain.h"
#include "app/view/frmMain.h"
#include "document/MdfDocument.h"
#include "editors/DataConnections.h"
#include "qtui/QtUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

namespace fs = std::filesystem;
using app::Command;
using editors::Kind;

// Set once in main from the argument, before the first Save call reads it.
std::string gFolder;
// Pictures that could not be saved. A failure is counted and the run goes on, so one bad file does
// not cost the rest; main turns a count above zero into exit status 1.
int gFailures = 0;

// Grabs the widget as it stands and writes it as PNG under gFolder. A null widget counts as a
// failure just like an unwritable file, so callers may pass a frame without checking it.
void Save(QWidget* widget, const char* name)
{
    // Pending layout and paint requests are handled first; without this the picture could show the
    // state before the last change.
    QApplication::processEvents();
    const QString path = QString::fromStdString(gFolder + "/" + name + ".png");
    if (!widget || !widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "plxadmin_screenshots: cannot save %s\n", path.toLocal8Bit().constData());
        ++gFailures;
    }
}

// The file dialogs answer from a list.
class Answers : public editors::FileDialogs {
public:
    // Consumed from the front, one path per dialog, so a path has to be queued before the button
    // that opens the dialog is pressed.
    std::deque<std::string> paths;
    std::optional<std::string> openFile(const editors::FileDialogSetup&) override { return next(); }
    std::optional<std::string> saveFile(const editors::FileDialogSetup&) override { return next(); }

private:
    // Open and save dialogs draw on the same queue. An empty queue answers nullopt, which stands
    // for a cancelled dialog.
    std::optional<std::string> next()
    {
        if (paths.empty()) return std::nullopt;
        std::string path = paths.front();
        paths.pop_front();
        return path;
    }
};

// Reports success without starting anything, so the logic carries on as if the program were
// running.
class NoPrograms : public app::Programs {
public:
    bool start(const std::vector<std::string>&) override { return true; }
};

// Acting on a child window's controls.
struct Person {
    app::view::frmMain& window;

    // Slots count from 1. A window gets its view when it is first shown in its normal state, so
    // this throws for one that has not been opened yet; main's catch then ends the run with status
    // 1.
    app::view::ChildWindow& child(Kind kind, int slot)
    {
        app::view::ChildWindow* found = window.children().windowOf(kind, slot);
        if (!found || !found->view()) throw std::runtime_error("no such window");
        return *found;
    }
    // Finds a control by object name and widget type anywhere below the view. A wrong name or type
    // ends the run with a message naming the control instead of handing back null.
    template <class W>
    W* control(app::view::ChildWindow& child, const char* name)
    {
        W* widget = child.view()->findChild<W*>(QString::fromLatin1(name));
        if (!widget) throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }
    // QLineEdit emits textEdited only for a user's typing, not for setText, so the signal is
    // emitted by hand for the view to notice the change. The cursor goes back to the start so that
    // a long text shows its beginning in the picture.
    void type(app::view::ChildWindow& c, const char* name, const QString& text)
    {
        QLineEdit* edit = control<QLineEdit>(c, name);
        edit->setFocus();
        edit->setText(text);
        emit edit->textEdited(text);
        edit->setCursorPosition(0);
    }
    // The entry must match in full. As with typed text, setCurrentIndex does not emit activated,
    // which Qt keeps for a user's choice, so it is emitted here.
    void choose(app::view::ChildWindow& c, const char* name, const QString& entry)
    {
        QComboBox* combo = control<QComboBox>(c, name);
        const int index = combo->findText(entry);
        if (index < 0) throw std::runtime_error("no entry " + entry.toStdString());
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Selects each item that starts with one of the prefixes. Nothing is deselected first, and a
    // prefix without a match is passed over silently, unlike a missing entry in choose.
    void select(app::view::ChildWindow& c, const char* name, const QStringList& prefixes)
    {
        QListWidget* list = control<QListWidget>(c, name);
        for (int i = 0; i < list->count(); ++i)
            for (const QString& prefix : prefixes)
                if (list->item(i)->text().startsWith(prefix)) list->item(i)->setSelected(true);
    }
    // A click on a disabled button does nothing in Qt, so the form must be filled far enough to
    // enable it first.
    void press(app::view::ChildWindow& c, const char* name) { control<QPushButton>(c, name)->click(); }
    // Fills the form in the order given: a text typed into each field
    // (txt...), an entry chosen in each drop-down list (cmb...).
    void fill(app::view::ChildWindow& c, std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [name, value] : values) {
            // The prefix of the control's name picks the way to fill it: txtName is typed,
            // cmbServer is chosen. Other names throw, so that a value is not dropped unnoticed.
            if (std::string_view(name).starts_with("txt"))
                type(c, name, value);
            else if (std::string_view(name).starts_with("cmb"))
                choose(c, name, value);
            else
                throw std::runtime_error(std::string("cannot fill ") + name);
        }
    }

    // A new definition's window, opened with its Add command.
    app::view::ChildWindow& add(Command command, Kind kind)
    {
        window.action(command)->trigger();
        // Slot 1 is enough because main adds each of these kinds once to a new document.
        return child(kind, 1);
    }
    // Saves the picture `name` of the window, then accepts it with OK.
    void saveAndAccept(app::view::ChildWindow& c, const char* name)
    {
        // The picture has to come first, since OK takes the window out of its open state.
        Save(c.frame(), name);
        press(c, "cmdOK");
    }
};

// Runs `action`, saving a picture of the modal window it opens, which
// `answer` then closes.
void WithModal(const char* name, const std::function<void()>& action,
               const std::function<void(QWidget*)>& answer)
{
    // The action blocks in the modal window's own event loop, so the picture must be taken from a
    // timer started beforehand. The answer has to close the window, or the action does not return.
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped at the first modal window found, so that it is pictured and answered once.
        watcher.stop();
        // The delay gives the window time to lay out and paint. With the window as context, the
        // shot is dropped if the window is destroyed earlier; name and answer are captured by
        // copy.
        QTimer::singleShot(300, modal, [=] {
            Save(modal, name);
            answer(modal);
        });
    });
    watcher.start();
    action();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: plxadmin_screenshots FOLDER\n", stderr);
        return 2;
    }
    gFolder = argv[1];
    fs::create_directories(gFolder);

    // A TALVEN project, the settings and the registry in a folder of our own.
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters in place, which is
    // why the pattern is a writable string: TMPDIR=/var/tmp gives /var/tmp/plxadmin-shots- and six
    // other characters.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plxadmin-shots-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) return 1;
    const fs::path work = made;
    const std::string source = PLENVIA_SOURCE_DIR;
    fs::create_directories(work / "talven/field/rules");
    fs::copy_file(source + "/samples/project/dgn/seed.dgn", work / "talven/seed.dgn");
    // Binary mode keeps the CR LF line ends as written. Hydrant and Water Main are the names
    // picked later for the feature set.
    std::ofstream(work / "talven/field/rules/feature.dta", std::ios::binary)
        << "TALVEN feature table\r\n101=Hydrant\r\n102=Tree\r\n201=Water Main\r\n";
    const std::string config = (work / "talven/talven.ini").string();
    // The paths are absolute and change with each run's folder, so the file is written here and
    // not copied from the samples.
    std::ofstream(config, std::ios::binary)
        << "[Field View]\r\nSearchPath=" << (work / "talven/field").string()
        << ";\r\n[Defaults]\r\nDefaultMasterFile=" << (work / "talven/seed.dgn").string() << "\r\n";
    fs::copy_file(source + "/samples/registry/registry.reg", work / "registry.reg");
    ::setenv("XDG_RUNTIME_DIR", work.c_str(), 1);

    QApplication application(argc, argv);
    // Must come before the first QSettings object. It sends user settings in the native format
    // into the temporary folder, away from those of the person running the tool.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((work / "config").string()));
    int status = 0;
    {
        // This inner scope ends before the folder is removed and while the application still
        // exists. Destruction runs in reverse order, so the window goes before the logic and the
        // document; its child windows still call the document when they are destroyed.
        qtui::QtUserInterface ui(nullptr);
        editors::NoDataConnections connections;
        document::MdfDocument document(ui, connections);
        app::MemorySettingsStore settings;
        Answers mainDialogs, editorDialogs;
        NoPrograms programs;
        const common::Registry registry((work / "registry.reg").string());
        app::frmMain logic(document, settings, mainDialogs, programs, "/opt/plenvia/bin");
        logic.setInstallationDirectory("/opt/plenvia");
        app::view::frmMain window(logic, editorDialogs, registry);
        // The user interface had to exist before the document, and so before the window; only now
        // can it get its parent.
        ui.setParent(&window);
        logic.start();
        window.syncAll();
        // A fixed size and place, not the stored placement, give pictures of the same size on each
        // run; 1180 by 860 fits the 1280 by 1024 virtual screen.
        window.resize(1180, 860);
        window.move(0, 0);
        window.show();
        Person person{window};

        try {
            window.action(Command::New)->trigger();
            app::view::ChildWindow& layout = *window.children().layoutWindow();
            person.fill(layout, {{"txtName", "Millbrook Utilities"},
                                 {"txtDescription", "Water network of Millbrook"}});
            Save(&window, "frmMain-new");
            person.saveAndAccept(layout, "frmLayout");

            // No Add command here: this window and the display rule's below are expected in slot 1
            // already, and child throws if they are not.
            app::view::ChildWindow& dataSource = person.child(Kind::DataSource, 1);
            person.fill(dataSource, {{"txtName", "UTILITY"}, {"cmbServer", "TALVEN Direct"}});
            // Queued before the press, because the button's file dialog takes its answer at once;
            // with an empty queue it would count as cancelled.
            editorDialogs.paths = {config};
            person.press(dataSource, "cmdDbname");
            person.saveAndAccept(dataSource, "frmDataSource");

            app::view::ChildWindow& rule = person.child(Kind::DisplayRule, 1);
            person.fill(rule, {{"cmbColor", "3"}, {"cmbWeight", "2"}});
            person.saveAndAccept(rule, "frmDisplayRule");

            app::view::ChildWindow& set = person.add(Command::AddFeatureSet, Kind::FeatureSet);
            person.fill(set, {{"txtName", "Network"}, {"cmbSource", "UTILITY"}});
            // The trailing blank ends the name: "Water Main " does not match an entry that begins
            // "Water Mains".
            person.select(set, "lstAvailable", {"Hydrant ", "Water Main "});
            person.press(set, "cmdAdd");
            Save(set.frame(), "frmFeature");
            // The extended properties of a new CAD feature: level 5 of the hydrants.
            person.select(set, "lstAvailable", {"-- Add CAD Features --"});
            WithModal(
                "frmCAD", [&] { person.press(set, "cmdAdd"); },
                [](QWidget* modal) {
                    // A missing list leaves the dialog unfilled, but it is still pictured and
                    // closed, so the run does not hang.
                    auto* feature = modal->findChild<QComboBox*>("cmbProperty_0");
                    auto* level = modal->findChild<QComboBox*>("cmbProperty_4");
                    if (feature && level) {
                        feature->setCurrentIndex(1);
                        emit feature->activated(1);
                        level->setCurrentIndex(5);
                        emit level->activated(5);
                    }
                    QApplication::processEvents();
                    // WithModal has already saved a picture under this name; this one, with the
                    // values chosen, replaces it.
                    Save(modal, "frmCAD");
                    modal->findChild<QPushButton*>("cmdOK")->click();
                });
            person.press(set, "cmdOK");

            // The order of the definitions matters: the lists offer what was accepted before, and
            // choose throws when "Network" or "DEFAULT" is not among the entries.
            app::view::ChildWindow& view = person.add(Command::AddFeatureView, Kind::FeatureView);
            person.fill(view, {{"txtName", "Network"},
                               {"cmbFeatures", "Network"},
                               {"cmbDisplayRule", "DEFAULT"},
                               {"txtClick", "http://%site_ip%/plenvia/feature.asp?ufid=%ufid%&fnum=%fnum%"}});
            person.saveAndAccept(view, "frmFeatView");

            app::view::ChildWindow& threshold = person.add(Command::AddThreshold, Kind::Threshold);
            person.fill(threshold, {{"txtName", "All"}, {"txtMin", "0"}});
            person.saveAndAccept(threshold, "frmThreshold");

            app::view::ChildWindow& display = person.add(Command::AddDisplaySet, Kind::DisplaySet);
            person.fill(display, {{"txtName", "Base"}, {"cmbThreshold", "All"}});
            person.select(display, "lstFeature", {"Network"});
            person.select(display, "lstHotspot", {"Network"});
            person.saveAndAccept(display, "frmDisplay");

            app::view::ChildWindow& scale = person.add(Command::AddAutoscaleRule, Kind::AutoscaleRule);
            person.fill(scale, {{"txtName", "Fit to markers"},
                                {"cmbRuleType", "SESSION_FIT"},
                                {"txtRange", "50"},
                                {"txtMin", "100"},
                                {"txtMax", "5000"}});
            person.saveAndAccept(scale, "frmAutoScale");

            // The main window: every definition an icon, the map properties restored.
            window.action(Command::Properties)->trigger();
            Save(&window, "frmMain");

            WithModal(
                "frmAbout", [&] { window.action(Command::About)->trigger(); },
                [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
            // Rejected, not accepted, so the dialog ends as if cancelled.
            WithModal(
                "frmRegEdit-plxadmin", [&] { window.action(Command::EditSystemParameters)->trigger(); },
                [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        } catch (const std::exception& error) {
            std::fprintf(stderr, "plxadmin_screenshots: %s\n", error.what());
            status = 1;
        }
        // Reached after a failure too. With the changed flag cleared, closing the window has no
        // unsaved work to ask about, a question nobody would answer.
        document.setChanged(false);
        window.close();
    }
    fs::remove_all(work);
    return status != 0 || gFailures != 0 ? 1 : 0;
}
