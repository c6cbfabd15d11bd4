// The main window's client area: a QMdiArea whose child windows are the
// restored editors, and which draws the minimised ones itself as icons
// along its bottom edge, left to right and upwards, each a title bar with
// the window's caption. A map definition may hold thousands of definitions
// whose windows all start minimised; as icons they cost no widgets, only a
// place in the row.
//
// An icon keeps its place until Arrange Icons packs them again; a window
// minimised takes the first free place.
#pragma once

#include <QMdiArea>

#include <functional>
#include <set>
#include <vector>

namespace app::view {

// What an icon shows and does; the child windows implement it.
class IconOwner {
public:
    virtual ~IconOwner() = default;
    virtual QString iconCaption() const = 0;
    virtual void iconRestore() = 0;
    virtual void iconClose() = 0;
};

class MdiClient : public QMdiArea {
    Q_OBJECT

public:
    explicit MdiClient(QWidget* parent = nullptr);

    // Gives the owner an icon place (the first free one); its place.
    int addIcon(IconOwner* owner);
    void removeIcon(int place);
    // The icon at a place shows a new caption.
    void iconChanged(int place);
    // Arrange Icons: the icons packed from the first place on, in their order.
    void arrangeIcons();
    // The owners in place order, and the place of each (for tests).
    std::vector<IconOwner*> icons() const;
    int iconCount() const { return static_cast<int>(places_.size() - free_.size()); }
    // The rectangle of an icon place in the viewport.
    QRect iconRect(int place) const;
    // The place of the owner's icon, -1 when it has none.
    int placeOf(const IconOwner* owner) const;

signals:
    // The pointer over the background (not over an icon), in viewport pixels.
    void backgroundMouseMoved(QPoint position);
    void backgroundDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QSize iconSize() const;
    int columns() const;
    // The place under a viewport point, -1 for none.
    int placeAt(const QPoint& point) const;
    void drawIcon(QPainter& painter, int place);

    std::vector<IconOwner*> places_; // null: a free place
    std::set<int> free_;
    int selected_ = -1;
};

} // namespace app::view
