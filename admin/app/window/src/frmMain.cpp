// plxadmin's main window.

#include "app/view/frmMain.h"

#include "ChildWindows.h"
#include "MdiClient.h"
#include "ToolbarIcons.h"
#include "frmAbout.h"
#include "app/Texts.h"
#include "editors/view/frmCAD.h"
#include "qtui/Text.h"
#include "settings/view/SystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QToolBar>
#include <QVBoxLayout>

namespace app::view {

namespace {

// The Window menu lists this many windows; the rest are a dialog away.
constexpr int kListedWindows = 9;

// The scale for every conversion between twips and pixels in this window; the vertical resolution
// serves both axes. At 96 dots per inch, which is also the fallback without a screen, one pixel is
// 15 twips.
double DotsPerInch(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

frmMain::frmMain(app::frmMain& logic, editors::FileDialogs& editorDialogs, const common::Registry& registry,
                 QWidget* parent)
    : QMainWindow(parent), logic_(logic), registry_(registry)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ApplicationIcon());
    client_ = new MdiClient(this);
    setCentralWidget(client_);
    // The child windows hold a reference to the client area, so it has to exist first.
    children_ = std::make_unique<ChildWindows>(logic_.document(), *client_, editorDialogs);
    children_->setAfterAction([this] { syncAll(); });

    // Start-up step 4: the dialogs later editors show, loaded hidden.
    cad_ = std::make_unique<editors::view::frmCAD>(this);
    // The document calls back into this window through the captured pointer; the destructor takes
    // the runner away again.
    logic_.document().setExtendedPropertiesRunner([this](editors::frmCAD& cad) {
        cad_->run(cad);
        syncAll();
    });
    systemSettings_ = std::make_unique<settings::view::SystemSettings>(this, registry_);

    buildMenus();
    buildToolbar();

    connect(client_, &MdiClient::backgroundMouseMoved, this, [this](QPoint position) {
        const double dpi = DotsPerInch(this);
        logic_.backgroundMouseMoved(PixelsToTwips(position.x(), dpi), PixelsToTwips(position.y(), dpi));
    });
    connect(client_, &MdiClient::backgroundDoubleClicked, this, [this] { logic_.backgroundDoubleClicked(); });
    // Qt sends this when the desktop session ends. closeEvent reads the flag to tell such a close
    // from the person's own.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { sessionEnding_ = true; });
    // Comes last, because it uses the child windows, the menu actions, the toolbar buttons and the
    // recent entries made above.
    syncAll();
}

frmMain::~frmMain()
{
    // Emptied so that the document cannot call into a window that no longer exists.
    logic_.document().setExtendedPropertiesRunner({});
}

void frmMain::buildMenus()
{
    for (const Menu& menu : Menus()) {
        QMenu* qmenu = menuBar()->addMenu(QString::fromLatin1(menu.caption));
        qmenu->setObjectName(QString::fromLatin1(menu.name));
        for (const MenuEntry& entry : menu.entries) {
            QAction* action =
                entry.command ? qmenu->addAction(QString::fromLatin1(entry.caption)) : qmenu->addSeparator();
            action->setObjectName(QString::fromLatin1(entry.name));
            action->setVisible(!entry.hidden);
            if (entry.command) {
                // Copied by value for the connection, which runs long after the loop's references
                // are gone.
                const Command command = *entry.command;
                actions_[command] = action;
                connect(action, &QAction::triggered, this, [this, command] { run(command); });
            }
        }
        if (std::string_view(menu.name) == "mnuFile") {
            // Found by the object name set in the loop above. The File menu's table must contain
            // it, since syncAll uses the pointer unchecked.
            recentSeparator_ = qmenu->findChild<QAction*>(QString::fromLatin1(kRecentSeparatorName));
            for (int i = 0; i < kRecentEntries; ++i) {
                // Made without text; syncAll fills in the caption, or hides the entry when there
                // is none.
                recent_[i] = qmenu->addAction(QString());
                recent_[i]->setObjectName(
                    QStringLiteral("%1_%2").arg(QString::fromLatin1(kRecentEntryName)).arg(i));
                connect(recent_[i], &QAction::triggered, this, [this, i] { openRecent(i); });
            }
        }
        if (std::string_view(menu.name) == "mnuWindow") {
            windowMenu_ = qmenu;
            // Marks where the list of windows begins. The list is built afresh each time the menu
            // opens, so nothing has to update it when windows come and go.
            windowListStart_ = qmenu->addSeparator();
            windowListStart_->setObjectName(QStringLiteral("mnuWindowList"));
            connect(qmenu, &QMenu::aboutToShow, this, &frmMain::rebuildWindowMenu);
        }
    }
    // The keys a desktop user expects of these commands.
    actions_[Command::New]->setShortcut(QKeySequence::New);
    // Indexing the map would insert a null action for a missing command, so the commands given
    // shortcuts here must all have a menu entry.
    actions_[Command::Open]->setShortcut(QKeySequence::Open);
    actions_[Command::Save]->setShortcut(QKeySequence::Save);
    actions_[Command::HelpContents]->setShortcut(QKeySequence::HelpContents);
}

void frmMain::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    for (const ToolbarButton& button : ToolbarButtons()) {
        QAction* action =
            toolbar_->addAction(ToolbarIcon(button.key, *style()), QString::fromLatin1(button.toolTip));
        action->setObjectName(QString::fromLatin1(button.key));
        action->setToolTip(QString::fromLatin1(button.toolTip));
        const QString key = QString::fromLatin1(button.key);
        connect(action, &QAction::triggered, this, [this, key] { pressToolbarButton(key); });
        // syncAll finds the button again under this same key to enable or disable it.
        buttons_[button.key] = action;
        if (button.separatorAfter) toolbar_->addSeparator();
    }
}

QAction* frmMain::action(Command command) const
{
    const auto found = actions_.find(command);
    // A command without a menu entry gives null.
    return found == actions_.end() ? nullptr : found->second;
}

QAction* frmMain::toolbarButton(const char* key) const
{
    const auto found = buttons_.find(key);
    return found == buttons_.end() ? nullptr : found->second;
}

// State flows one way here, from the logic and the document to the widgets. Handlers such as
// openRecent therefore change the logic first and end with this call, instead of touching captions
// or enabled states themselves.
void frmMain::syncAll()
{
    children_->sync();
    const QString title = qtui::FromLocalBytes(logic_.title());
    if (windowTitle() != title) setWindowTitle(title);
    for (const auto& [command, action] : actions_) action->setEnabled(logic_.enabled(command));
    for (const ToolbarButton& button : ToolbarButtons())
        buttons_[button.key]->setEnabled(logic_.enabled(button.command));
    const RecentFiles& recent = logic_.recentFiles();
    for (int i = 0; i < kRecentEntries; ++i) {
        const std::string& caption = recent.caption(i);
        recent_[i]->setText(qtui::FromLocalBytes(caption));
        // An empty caption means an unused position, which is hidden rather than shown as a blank
        // line.
        recent_[i]->setVisible(!caption.empty());
    }
    recentSeparator_->setVisible(recent.separatorVisible());
}

void frmMain::run(Command command)
{
    // Commands that concern only windows and dialogs are carried out here and return; the rest
    // fall through to the logic and are followed by a full sync.
    switch (command) {
    case Command::Exit:
        exitProgram();
        return;
    case Command::WindowCascade:
        client_->cascadeSubWindows();
        return;
    case Command::WindowTileHorizontally:
    case Command::WindowTileVertically:
        client_->tileSubWindows();
        return;
    case Command::WindowArrangeIcons:
        client_->arrangeIcons();
        return;
    case Command::About:
        showAbout();
        return;
    case Command::EditSystemParameters:
        systemSettings_->exec();
        return;
    default:
        break;
    }
    logic_.run(command);
    syncAll();
}

void frmMain::pressToolbarButton(const QString& key)
{
    logic_.pressToolbarButton(key.toStdString());
    syncAll();
}

void frmMain::openRecent(int position)
{
    logic_.openRecent(position);
    syncAll();
}

void frmMain::showAbout()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::rebuildWindowMenu()
{
    // Everything after the list's separator is the list.
    const QList<QAction*> actions = windowMenu_->actions();
    bool inList = false;
    for (QAction* action : actions) {
        if (inList) {
            windowMenu_->removeAction(action);
            // removeAction only detaches the action and the menu stays its parent; without
            // deletion each opening could leave up to ten behind.
            action->deleteLater();
        }
        // Tested after the removal, so that the separator itself stays in the menu.
        if (action == windowListStart_) inList = true;
    }
    const std::vector<ChildWindow*> windows = children_->windows();
    windowListStart_->setVisible(!windows.empty());
    const QMdiSubWindow* active = client_->activeSubWindow();
    for (int i = 0; i < static_cast<int>(windows.size()) && i < kListedWindows; ++i) {
        ChildWindow* window = windows[static_cast<std::size_t>(i)];
        // The number doubles as the mnemonic, and with nine entries at most it stays a single
        // digit.
        QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->caption()));
        entry->setCheckable(true);
        // Only a restored, active window is ticked. The first test matters when no window is
        // active: a window that has no frame yet would otherwise match null with null.
        entry->setChecked(window->frame() && window->frame() == active && window->iconPlace() < 0);
        connect(entry, &QAction::triggered, this, [this, window] { children_->choose(*window); });
    }
    if (static_cast<int>(windows.size()) > kListedWindows) {
        QAction* more = windowMenu_->addAction(tr("&More Windows..."));
        more->setObjectName(QStringLiteral("mnuMoreWindows"));
        connect(more, &QAction::triggered, this, [this] {
            const std::vector<ChildWindow*> all = children_->windows();
            QDialog dialog(this);
            dialog.setObjectName(QStringLiteral("frmSelectWindow"));
            dialog.setWindowTitle(tr("Select Window"));
            auto* layout = new QVBoxLayout(&dialog);
            auto* list = new QListWidget(&dialog);
            list->setObjectName(QStringLiteral("lstWindows"));
            // Spares the list from measuring each row, which counts when there are thousands of
            // windows.
            list->setUniformItemSizes(true);
            // Rows are added in the order of the vector, so the chosen row is also the index into
            // it.
            for (const ChildWindow* window : all) list->addItem(window->caption());
            list->setCurrentRow(0);
            layout->addWidget(list);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            layout->addWidget(buttons);
            connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
            connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
            dialog.resize(360, 400);
            // The current row is -1 when nothing is selected.
            if (dialog.exec() == QDialog::Accepted && list->currentRow() >= 0)
                children_->choose(*all[static_cast<std::size_t>(list->currentRow())]);
        });
    }
}

void frmMain::placeOnScreen()
{
    const QScreen* screen = this->screen();
    const double dpi = DotsPerInch(this);
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Height comes first, then width. The fallback area of 1024 by 768 at 96 dots per inch is
    // passed as 11520 and 15360 twips.
    const ScreenSize size{PixelsToTwips(area.height(), dpi), PixelsToTwips(area.width(), dpi)};
    const Placement p = logic_.startupPlacement(size);
    // The placement is relative to the screen's corner, so the screen's own offset on the desktop
    // is added; placement() subtracts it again.
    move(area.left() + TwipsToPixels(p.left, dpi), area.top() + TwipsToPixels(p.top, dpi));
    // A placement that comes to zero or less still leaves a window of one pixel.
    resize(std::max(1, TwipsToPixels(p.width, dpi)), std::max(1, TwipsToPixels(p.height, dpi)));
}

Placement frmMain::placement() const
{
    // For a maximised or minimised window the restored rectangle is reported, so the next start
    // does not take over the size of the full screen.
    const double dpi = DotsPerInch(this);
    const QScreen* screen = this->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    // The position of the frame and the size inside it: what move() and
    // resize() take back at the next start.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QPoint corner = (isMaximized() || isMinimized() ? normal.topLeft() : pos()) - origin;
    // The order is top, left, height, width. On a screen starting at x 1920, a window at (2020,
    // 50) is 100 pixels in and 50 down, which at 96 dots per inch gives top 750 and left 1500.
    return {PixelsToTwips(corner.y(), dpi), PixelsToTwips(corner.x(), dpi),
            PixelsToTwips(normal.height(), dpi), PixelsToTwips(normal.width(), dpi)};
}

void frmMain::exitProgram()
{
    // The logic may refuse to exit; the window then stays open and only shows the state that the
    // attempt left.
    if (!logic_.exit()) {
        syncAll();
        return;
    }
    // close() runs closeEvent before it returns, so the flag is needed just for this call. It is
    // reset because the close can still be refused, and a later one must not pass for the
    // program's.
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // System is what remains when neither test below applies: a session that is ending, or a
    // close() made in code outside exitProgram. A spontaneous event comes from the window system,
    // such as a click on the close box, and counts as the person's.
    CloseReason reason = CloseReason::System;
    if (closingByProgram_)
        reason = CloseReason::Program;
    else if (event->spontaneous() && !sessionEnding_)
        reason = CloseReason::User;
    // The placement is taken while the window is still open and handed over with the reason. A
    // refusal must ignore the event, or Qt would close the window all the same.
    if (!logic_.closing(reason, placement())) {
        event->ignore();
        syncAll();
        return;
    }
    // The child windows close with the main window, leaving the document alone.
    children_->closeAll();
    event->accept();
}

} // namespace app::view
