// Keeping the child windows in step with the document's editors.

#include "ChildWindows.h"

#include "editors/view/Views.h"
#include "qtui/Text.h"

#include <QCloseEvent>
#include <QScreen>

#include <algorithm>

namespace app::view {

using editors::Kind;
using editors::WindowState;

namespace {

// The map properties window's place in the client area, in twips.
constexpr int kLayoutLeft = 500, kLayoutTop = 1000;

// Gives the map properties editor and the definition editors one ChildModel interface, so the code
// below treats their windows alike. The factory is a plain function that makes the matching view.
template <typename Model>
class ModelOf : public ChildModel {
public:
    using Factory = std::unique_ptr<editors::view::EditorView> (*)(Model&, editors::FileDialogs&);
    ModelOf(Model& model, Factory factory, QString name)
        : model_(model), factory_(factory), name_(std::move(name))
    {}
    const std::string& caption() const override { return model_.caption(); }
    WindowState state() const override { return model_.windowState(); }
    std::uint64_t showOrder() const override { return model_.showOrder(); }
    void closeBox() override { model_.closeBox(); }
    void restore() override { model_.restore(); }
    void minimize() override { model_.minimize(); }
    std::unique_ptr<editors::view::EditorView> makeView(editors::FileDialogs& dialogs) override
    {
        return factory_(model_, dialogs);
    }
    QString frameName() const override { return name_; }

private:
    // Borrowed: the editor belongs to the document. The discard observer drops this adapter before
    // the document destroys the editor.
    Model& model_;
    Factory factory_;
    QString name_;
};

} // namespace

// The frame of a child window: its close box and its minimise and restore
// buttons go to the model.
class ChildFrame : public QMdiSubWindow {
public:
    ChildFrame(ChildWindows& owner, ChildWindow& window) : owner_(owner), window_(window)
    {
        // There is no maximise button, as the editors have a fixed size.
        setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // A closed frame is kept and shown again later; frames are deleted explicitly in destroy.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setOption(QMdiSubWindow::RubberBandMove, false);
        connect(this, &QMdiSubWindow::windowStateChanged, &owner_,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    owner_.frameStateChanged(window_, before, now);
                });
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Set by closeAll, when the frames really are to close and the models are no longer asked.
        if (owner_.closing_) {
            event->accept();
            return;
        }
        // Only the model closes a window (by hiding it).
        event->ignore();
        owner_.frameClosed(window_);
    }

private:
    ChildWindows& owner_;
    ChildWindow& window_;
};

ChildWindow::~ChildWindow() = default;

// Changes only the model; the sync that follows removes the icon and shows the frame again.
void ChildWindow::iconRestore()
{
    owner_.personal([this] { model_->restore(); });
}

void ChildWindow::iconClose()
{
    owner_.personal([this] { model_->closeBox(); });
}

ChildWindows::ChildWindows(document::MdfDocument& document, MdiClient& client, editors::FileDialogs& dialogs)
    : document_(document), client_(client), dialogs_(dialogs)
{
    // The map properties window is made once here and stands outside the tables, which hold the
    // numbered definitions, so each loop over the tables handles it separately.
    layout_ = std::make_unique<ChildWindow>(
        *this,
        std::make_unique<ModelOf<editors::frmLayout>>(document_.layout(), &editors::view::MakeLayoutView,
                                                      QStringLiteral("frmLayout")),
        nextOrder_++);
    document_.setDiscardObserver([this](Kind kind) { discard(kind); });
    connect(&client_, &QMdiArea::subWindowActivated, this, &ChildWindows::frameActivated);
}

ChildWindows::~ChildWindows()
{
    // The document outlives this object, so the observer is taken back first; otherwise a later
    // discard would call into a destroyed object.
    document_.setDiscardObserver({});
    closeAll();
}

void ChildWindows::discard(Kind kind)
{
    // The document is about to destroy the kind's editors: their windows go
    // first, and nothing may reach the editors from now on.
    for (auto& window : tables_[static_cast<std::size_t>(editors::IndexOf(kind))]) destroy(*window);
    // With the table empty, the next sync makes windows again from slot 1 for whatever slots the
    // document then has.
    tables_[static_cast<std::size_t>(editors::IndexOf(kind))].clear();
}

// Takes a window off the screen for good. The view is detached first because deleteLater leaves it
// alive until the event loop runs, and until then it must not touch its editor.
void ChildWindows::destroy(ChildWindow& window)
{
    dropIcon(window);
    if (window.view_) window.view_->detach();
    if (window.frame_) {
        window.frame_->hide();
        // Deleted later, not at once, as the call may come from an event of this very frame. The
        // frame owns the view as its widget, so the view needs no deletion of its own.
        window.frame_->deleteLater();
        window.frame_ = nullptr;
    }
    window.view_ = nullptr;
}

void ChildWindows::closeAll()
{
    // Not reset afterwards: from here on frames accept their close, and personal actions and state
    // changes are ignored.
    closing_ = true;
    auto close = [](ChildWindow& window) {
        if (window.view_) window.view_->detach();
        if (window.frame_) window.frame_->close();
    };
    if (layout_) close(*layout_);
    for (auto& table : tables_)
        for (auto& window : table) close(*window);
}

// Makes missing windows, brings each one in line with its model, then activates at most one. The
// model is the authority; frames and icons only follow it.
void ChildWindows::sync()
{
    // Showing or activating a frame can lead back here. The inner call only asks for another pass,
    // so the loops below are not entered twice and the change is still picked up.
    if (syncing_) {
        again_ = true;
        return;
    }
    syncing_ = true;
    do {
        again_ = false;
        shown_.clear();
        focus_.clear();
        for (Kind kind : editors::kStorageOrder) {
            auto& table = tables_[static_cast<std::size_t>(editors::IndexOf(kind))];
            const int slotTotal = document_.slotCount(kind);
            while (static_cast<int>(table.size()) < slotTotal) {
                // Slot n lives at index n - 1. With 2 windows and 4 slots, slots 3 and 4 are made.
                // The table does not shrink here; a window whose model is hidden keeps its place.
                const int slot = static_cast<int>(table.size()) + 1;
                editors::DefinitionEditor& editor = document_.editor(kind, slot);
                const QString name = QString::fromLatin1(editors::TextsOf(kind).formName) + QLatin1Char('_') +
                                     QString::number(slot);
                table.push_back(
                    std::make_unique<ChildWindow>(*this,
                                                  std::make_unique<ModelOf<editors::DefinitionEditor>>(
                                                      editor, &editors::view::MakeEditorView, name),
                                                  nextOrder_++));
            }
            for (auto& window : table) syncWindow(*window);
        }
        syncWindow(*layout_);
        // The window shown last comes to the top; else the one asking for the focus.
        auto newest = [](const auto& windows, auto windowOf) {
            // The greatest show order wins, and on a tie the earlier entry stays: of 4, 7 and 5
            // the window with 7 is taken.
            ChildWindow* found = nullptr;
            for (const auto& entry : windows)
                if (!found || windowOf(entry)->model_->showOrder() > found->model_->showOrder())
                    found = windowOf(entry);
            return found;
        };
        ChildWindow* active = newest(shown_, [](ChildWindow* w) { return w; });
        if (!active) active = newest(focus_, [](const auto& entry) { return entry.first; });
        if (active && active->frame_) {
            // This can call frameActivated at once, while syncing_ is still set, so a sync it
            // causes becomes another pass.
            client_.setActiveSubWindow(active->frame_);
            // Only the active window's request is carried out. The others were already taken from
            // their views and lapse.
            for (const auto& [window, control] : focus_)
                if (window == active) active->view_->focusControl(control);
        }
    } while (again_);
    syncing_ = false;
}

void ChildWindows::syncWindow(ChildWindow& window)
{
    ChildModel& model = *window.model_;
    // The raw bytes are compared, so text is converted and titles are set only on a change. This
    // comes before the state is handled, so that a new frame or icon starts with the current
    // caption.
    if (model.caption() != window.captionBytes_) {
        window.captionBytes_ = model.caption();
        window.caption_ = qtui::FromCp1252(window.captionBytes_);
        if (window.frame_) window.frame_->setWindowTitle(window.caption_);
        if (window.icon_ >= 0) client_.iconChanged(window.icon_);
    }
    switch (model.state()) {
    case WindowState::Hidden:
        hideFrame(window);
        dropIcon(window);
        // Once hidden, the map properties window returns to its set place when next shown;
        // minimising leaves placed_ alone, so it comes back where it was.
        window.placed_ = false;
        return;
    case WindowState::Minimized:
        hideFrame(window);
        if (window.icon_ < 0) window.icon_ = client_.addIcon(&window);
        return;
    case WindowState::Normal:
        break;
    }
    dropIcon(window);
    if (!window.frame_) makeFrame(window);
    // Before adjustSize, so that the frame is sized for the current contents.
    window.view_->sync();
    if (window.frame_->isHidden()) {
        window.frame_->adjustSize();
        if (!window.placed_ && &window == layout_.get()) {
            // A twip is 1/1440 inch: at 96 dots per inch, 500 and 1000 twips become 33 and 66
            // pixels, fractions cut off.
            const QScreen* screen = client_.screen();
            const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
            window.frame_->move(static_cast<int>(kLayoutLeft * dpi / 1440),
                                static_cast<int>(kLayoutTop * dpi / 1440));
        }
        window.placed_ = true;
        window.frame_->show();
        // Only frames that were hidden until now are listed; they take precedence over focus
        // requests when the active window is chosen.
        shown_.push_back(&window);
    }
    if (std::string focus = window.view_->takeFocusRequest(); !focus.empty())
        focus_.emplace_back(&window, std::move(focus));
}

void ChildWindows::makeFrame(ChildWindow& window)
{
    std::unique_ptr<editors::view::EditorView> view = window.model_->makeView(dialogs_);
    // The callback is looked up at the time of the action, so it may be set after the view was
    // made.
    view->setAfterAction([this] {
        if (afterAction_) afterAction_();
    });
    window.view_ = view.get();
    auto* frame = new ChildFrame(*this, window);
    frame->setObjectName(window.model_->frameName());
    if (QWidget* mainWindow = client_.window()) frame->setWindowIcon(mainWindow->windowIcon());
    // Ownership passes to the frame here; view_ remains a plain pointer, valid as long as the
    // frame is.
    frame->setWidget(view.release());
    frame->setWindowTitle(window.caption_);
    client_.addSubWindow(frame);
    // Left hidden so that syncWindow recognises the frame as new, sizes it and shows it.
    frame->hide();
    window.frame_ = frame;
}

void ChildWindows::hideFrame(ChildWindow& window)
{
    if (!window.frame_ || window.frame_->isHidden()) return;
    // Cleared before hiding, or the frame would come back minimised on restore. The state change
    // this signals is ignored, as sync is running.
    if (window.frame_->windowState() & Qt::WindowMinimized) window.frame_->setWindowState(Qt::WindowNoState);
    window.frame_->hide();
}

void ChildWindows::dropIcon(ChildWindow& window)
{
    if (window.icon_ < 0) return;
    client_.removeIcon(window.icon_);
    window.icon_ = -1;
}

std::vector<ChildWindow*> ChildWindows::windows() const
{
    std::vector<ChildWindow*> live;
    auto add = [&](ChildWindow& window) {
        if (window.model_->state() != WindowState::Hidden) live.push_back(&window);
    };
    add(*layout_);
    for (const auto& table : tables_)
        for (const auto& window : table) add(*window);
    // The tables go by kind, so the list is sorted by the number each window got when it was made.
    // Minimised windows are in the list, hidden ones are not.
    std::sort(live.begin(), live.end(),
              [](const ChildWindow* a, const ChildWindow* b) { return a->order_ < b->order_; });
    return live;
}

void ChildWindows::choose(ChildWindow& window)
{
    // A minimised window has no visible frame to activate; restoring the model lets the sync show
    // it and bring it to the top.
    if (window.model_->state() == WindowState::Minimized) {
        personal([&] { window.model_->restore(); });
        return;
    }
    if (window.frame_) client_.setActiveSubWindow(window.frame_);
}

ChildWindow* ChildWindows::windowOf(Kind kind, int slot) const
{
    const auto& table = tables_[static_cast<std::size_t>(editors::IndexOf(kind))];
    // Slot 0 and slots past the table give null. A slot just added to the document is found only
    // after the next sync.
    if (slot < 1 || slot > static_cast<int>(table.size())) return nullptr;
    return table[static_cast<std::size_t>(slot - 1)].get();
}

int ChildWindows::viewCount() const
{
    // Views are kept while their windows are hidden, so this counts the views that exist, not the
    // windows in sight.
    int count = layout_->view_ ? 1 : 0;
    for (const auto& table : tables_)
        for (const auto& window : table) count += window->view_ ? 1 : 0;
    return count;
}

void ChildWindows::personal(const std::function<void()>& action)
{
    // Frame changes made by sync itself also arrive as events; without this check they would be
    // taken for the user's and written back to the model.
    if (syncing_ || closing_) return;
    action();
    if (afterAction_)
        afterAction_();
    else
        sync();
}

void ChildWindows::frameClosed(ChildWindow& window)
{
    personal([&] { window.model_->closeBox(); });
}

void ChildWindows::frameStateChanged(ChildWindow& changed, Qt::WindowStates before, Qt::WindowStates now)
{
    if (syncing_ || closing_) return;
    // The frame is still changing its state: the model hears of it once the
    // frame is done, and the frame then follows the model.
    QPointer<QMdiSubWindow> frame = changed.frame_;
    QMetaObject::invokeMethod(
        this,
        [this, frame, before, now] {
            ChildWindow* window = frame ? windowWithFrame(frame) : nullptr;
            if (!window || closing_) return;
            // Tested first, since a frame can carry the minimised and maximised flags together.
            if (now & Qt::WindowMinimized) {
                // The sync that follows hides the frame and puts an icon in its place.
                personal([&] { window->model_->minimize(); });
            } else if (now & Qt::WindowMaximized) {
                // The editors are fixed-size windows.
                window->frame_->setWindowState(Qt::WindowNoState);
            } else if (before & Qt::WindowMinimized) {
                personal([&] { window->model_->restore(); });
            }
        },
        Qt::QueuedConnection);
}

ChildWindow* ChildWindows::windowWithFrame(const QMdiSubWindow* frame) const
{
    // A null frame would match a window that has none, so callers must check for null first, as
    // both do.
    if (layout_->frame_ == frame) return layout_.get();
    for (const auto& table : tables_)
        for (const auto& window : table)
            if (window->frame_ == frame) return window.get();
    return nullptr;
}

void ChildWindows::frameActivated(QMdiSubWindow* frame)
{
    // Qt passes null when no child window is active any more.
    if (!frame || closing_) return;
    ChildWindow* found = windowWithFrame(frame);
    if (found && found->view_) found->view_->activated();
}

} // namespace app::view
