// The child windows of the main window, one per live definition and one for
// the map properties, kept in step with the document's editors: after every
// action each window is shown as its model's window state says (hidden,
// restored as a child window, or minimised as an icon of the client area)
// with its model's caption, and a restored window's view mirrors its model.
//
// A window's frame and view are made the first time it is restored; until
// then a minimised definition is an icon and nothing more. The person's
// actions on a frame (its close box, minimise, restore) and on an icon go to
// the model, then the owner's after-action mirrors every window again.
#pragma once

#include "MdiClient.h"
#include "document/MdfDocument.h"
#include "editors/FileDialogs.h"
#include "editors/view/EditorView.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::view {

class ChildWindows;

// The model of one child window: a definition's editor or the map properties.
class ChildModel {
public:
    virtual ~ChildModel() = default;
    virtual const std::string& caption() const = 0;
    virtual editors::WindowState state() const = 0;
    // When the model last showed its window.
    virtual std::uint64_t showOrder() const = 0;
    virtual void closeBox() = 0;
    virtual void restore() = 0;
    virtual void minimize() = 0;
    virtual std::unique_ptr<editors::view::EditorView> makeView(editors::FileDialogs& dialogs) = 0;
    // The frame's object name: the form's name and, for a definition, its slot.
    virtual QString frameName() const = 0;
};

// One child window.
class ChildWindow : public IconOwner {
public:
    ChildWindow(ChildWindows& owner, std::unique_ptr<ChildModel> model, quint64 order)
        : owner_(owner), model_(std::move(model)), order_(order)
    {}
    ~ChildWindow() override;

    ChildModel& model() { return *model_; }
    QMdiSubWindow* frame() const { return frame_; }
    editors::view::EditorView* view() const { return view_; }
    int iconPlace() const { return icon_; }
    quint64 order() const { return order_; }
    // The caption last shown.
    const QString& caption() const { return caption_; }

    QString iconCaption() const override { return caption_; }
    void iconRestore() override;
    void iconClose() override;

private:
    friend class ChildWindows;
    ChildWindows& owner_;
    std::unique_ptr<ChildModel> model_;
    quint64 order_;
    QPointer<QMdiSubWindow> frame_;
    editors::view::EditorView* view_ = nullptr;
    int icon_ = -1;
    QString caption_;
    std::string captionBytes_;
    bool placed_ = false; // the frame was given its place since it was last hidden
};

class ChildWindows : public QObject {
    Q_OBJECT

public:
    ChildWindows(document::MdfDocument& document, MdiClient& client, editors::FileDialogs& dialogs);
    ~ChildWindows() override;

    // What runs after every action of the person on a window.
    void setAfterAction(std::function<void()> afterAction) { afterAction_ = std::move(afterAction); }

    // Mirrors every window. Calls made while mirroring run once more after it.
    void sync();
    // The main window is closing: every frame closes without its model.
    void closeAll();

    // Every live window (restored or minimised), in the order they were made.
    std::vector<ChildWindow*> windows() const;
    // The Window menu's choice: a minimised window is restored, a restored one activated.
    void choose(ChildWindow& window);
    // The window of a definition, or of the map properties; null when it has none.
    ChildWindow* windowOf(editors::Kind kind, int slot) const;
    ChildWindow* layoutWindow() const { return layout_.get(); }
    // Views made so far that still exist.
    int viewCount() const;

private:
    friend class ChildWindow;
    friend class ChildFrame;

    void discard(editors::Kind kind);
    void syncWindow(ChildWindow& window);
    void makeFrame(ChildWindow& window);
    void hideFrame(ChildWindow& window);
    void dropIcon(ChildWindow& window);
    void destroy(ChildWindow& window);
    // The person's actions on a frame or an icon.
    void personal(const std::function<void()>& action);
    void frameClosed(ChildWindow& window);
    void frameStateChanged(ChildWindow& window, Qt::WindowStates before, Qt::WindowStates now);
    void frameActivated(QMdiSubWindow* frame);
    ChildWindow* windowWithFrame(const QMdiSubWindow* frame) const;

    document::MdfDocument& document_;
    MdiClient& client_;
    editors::FileDialogs& dialogs_;
    std::function<void()> afterAction_;
    std::unique_ptr<ChildWindow> layout_;
    std::array<std::vector<std::unique_ptr<ChildWindow>>, editors::kKindCount> tables_;
    quint64 nextOrder_ = 0;
    bool syncing_ = false;
    bool again_ = false;
    bool closing_ = false;
    // Filled while mirroring: windows just restored and focus requests.
    std::vector<ChildWindow*> shown_;
    std::vector<std::pair<ChildWindow*, std::string>> focus_;
};

} // namespace app::view
