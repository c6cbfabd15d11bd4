// The client area and its icons.

#include "MdiClient.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace app::view {

namespace {

// Keeps borrowed icon owners in a vector whose index is the icon's place, and turns places into
// viewport rectangles and points back into places, so that painting, presses, double clicks and
// the context menu agree on what lies where. Removing an icon in the middle leaves a null in
// places_ and its index in free_, from which addIcon serves first. Events that hit no icon go on
// to QMdiArea. Owners are never deleted here, so each must give up its place with removeIcon
// before it dies.
constexpr int kIconWidth = 160;

} // namespace

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("mdiClient"));
    // Without tracking, Qt sends move events only while a button is held, and backgroundMouseMoved
    // would miss plain hovering.
    viewport()->setMouseTracking(true);
}

QSize MdiClient::iconSize() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    // The height follows the style: a title bar of 24 pixels gives icons of 160 by 28.
    return {kIconWidth, height + 4};
}

int MdiClient::columns() const
{
    // At least one column, since iconRect and placeAt divide by this even when the viewport is
    // narrower than an icon. A width of 500 gives 3.
    return std::max(1, viewport()->width() / iconSize().width());
}

QRect MdiClient::iconRect(int place) const
{
    const QSize size = iconSize();
    // Rows count upwards from the bottom edge. With 3 columns and icons of 160 by 28 in a viewport
    // 300 high, place 4 is row 1, column 1, so its corner is at x 160, y 300 - 56 = 244.
    const int row = place / columns(), column = place % columns();
    return {column * size.width(), viewport()->height() - (row + 1) * size.height(), size.width(),
            size.height()};
}

int MdiClient::placeAt(const QPoint& point) const
{
    const QSize size = iconSize();
    // The inverse of iconRect: in the same viewport the point (170, 250) is 49 pixels above the
    // last line, so row 49 / 28 = 1, column 170 / 160 = 1, place 4.
    const int fromBottom = viewport()->height() - 1 - point.y();
    // Tested before dividing, because integer division rounds towards zero and an x of -5 would
    // land in column 0.
    if (fromBottom < 0 || point.x() < 0) return -1;
    const int column = point.x() / size.width();
    // The strip right of the last full column belongs to no icon; unchecked, column 3 of row 0
    // would be taken for place 3, which is drawn at the start of row 1.
    if (column >= columns()) return -1;
    const int place = (fromBottom / size.height()) * columns() + column;
    if (place >= static_cast<int>(places_.size()) || !places_[static_cast<std::size_t>(place)]) return -1;
    return place;
}

int MdiClient::addIcon(IconOwner* owner)
{
    int place = static_cast<int>(places_.size());
    if (!free_.empty()) {
        // The set is ordered, so its first element is the lowest free place.
        place = *free_.begin();
        free_.erase(free_.begin());
        places_[static_cast<std::size_t>(place)] = owner;
    } else {
        places_.push_back(owner);
    }
    viewport()->update(iconRect(place));
    return place;
}

void MdiClient::removeIcon(int place)
{
    // A place out of range is ignored, so -1 for "no icon" may be passed.
    if (place < 0 || place >= static_cast<int>(places_.size())) return;
    places_[static_cast<std::size_t>(place)] = nullptr;
    if (place == static_cast<int>(places_.size()) - 1) {
        // Trailing free places are dropped, so the row only grows with use.
        places_.pop_back();
        while (!places_.empty() && !places_.back()) {
            // Erased before the pop, while size - 1 still names the null entry. free_ must hold
            // exactly the indexes of the nulls in places_, as iconCount subtracts one size from
            // the other.
            free_.erase(static_cast<int>(places_.size()) - 1);
            places_.pop_back();
        }
    } else {
        free_.insert(place);
    }
    if (selected_ == place) selected_ = -1;
    viewport()->update(iconRect(place));
}

void MdiClient::iconChanged(int place)
{
    viewport()->update(iconRect(place));
}

std::vector<IconOwner*> MdiClient::icons() const
{
    std::vector<IconOwner*> owners;
    for (IconOwner* owner : places_)
        if (owner) owners.push_back(owner);
    return owners;
}

int MdiClient::placeOf(const IconOwner* owner) const
{
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i] == owner) return static_cast<int>(i);
    return -1;
}

void MdiClient::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    if (places_.empty()) return;
    QPainter painter(viewport());
    // Only the rows inside the viewport: the first rows from the bottom.
    const int rows = viewport()->height() / iconSize().height() + 1;
    // The extra row covers one cut off at the top. A height of 300 with 28-pixel icons gives 11
    // rows, so with 3 columns at most 33 places are visited, however many icons there are.
    const int last = std::min(static_cast<int>(places_.size()), rows * columns());
    for (int place = 0; place < last; ++place)
        if (places_[static_cast<std::size_t>(place)]) drawIcon(painter, place);
}

// The place must be occupied, as its owner is used unchecked. The caption is asked for at each
// painting, which is why iconChanged needs only to request a repaint.
void MdiClient::drawIcon(QPainter& painter, int place)
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.rect = iconRect(place);
    option.text = places_[static_cast<std::size_t>(place)]->iconCaption();
    option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    option.titleBarState = Qt::WindowMinimized;
    option.subControls =
        QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarNormalButton | QStyle::SC_TitleBarCloseButton;
    option.state |= QStyle::State_Raised;
    if (place == selected_) {
        option.state |= QStyle::State_Active;
        option.titleBarState |= QStyle::State_Active;
    } else {
        option.state &= ~QStyle::State_Active;
    }
    option.palette.setCurrentColorGroup(place == selected_ ? QPalette::Active : QPalette::Inactive);
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
}

void MdiClient::arrangeIcons()
{
    std::vector<IconOwner*> packed = icons();
    // Packing moves icons to new places, so a number that addIcon returned earlier may no longer
    // fit; placeOf finds the current one. The selection is an index too and is dropped for the
    // same reason.
    places_ = packed;
    free_.clear();
    selected_ = -1;
    viewport()->update();
}

void MdiClient::mouseMoveEvent(QMouseEvent* event)
{
    if (placeAt(event->position().toPoint()) < 0) emit backgroundMouseMoved(event->position().toPoint());
    QMdiArea::mouseMoveEvent(event);
}

void MdiClient::mousePressEvent(QMouseEvent* event)
{
    const int place = placeAt(event->position().toPoint());
    const int previous = selected_;
    // A press with any button moves the selection, and one on the background clears it with -1.
    selected_ = place;
    if (previous >= 0) viewport()->update(iconRect(previous));
    if (place < 0 || event->button() != Qt::LeftButton) {
        QMdiArea::mousePressEvent(event);
        return;
    }
    viewport()->update(iconRect(place));
    // The title bar's buttons: restore and close.
    QStyleOptionTitleBar option;
    option.initFrom(this);
    // Rectangle, flags and minimised state match drawIcon, so the style finds the buttons where
    // they were painted.
    option.rect = iconRect(place);
    option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    option.titleBarState = Qt::WindowMinimized;
    option.subControls = QStyle::SC_All;
    const QStyle::SubControl hit =
        style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, event->position().toPoint(), this);
    // The owner's call comes last, since it may change the places.
    IconOwner* owner = places_[static_cast<std::size_t>(place)];
    if (hit == QStyle::SC_TitleBarNormalButton)
        owner->iconRestore();
    else if (hit == QStyle::SC_TitleBarCloseButton)
        owner->iconClose();
}

void MdiClient::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int place = placeAt(event->position().toPoint());
    // A double click on an icon ends here and does not count as one on the background.
    if (place >= 0) {
        places_[static_cast<std::size_t>(place)]->iconRestore();
        return;
    }
    if (event->button() == Qt::LeftButton) emit backgroundDoubleClicked();
    QMdiArea::mouseDoubleClickEvent(event);
}

void MdiClient::contextMenuEvent(QContextMenuEvent* event)
{
    const int place = placeAt(event->pos());
    if (place < 0) {
        QMdiArea::contextMenuEvent(event);
        return;
    }
    IconOwner* owner = places_[static_cast<std::size_t>(place)];
    QMenu menu(this);
    QAction* restore = menu.addAction(tr("&Restore"));
    QAction* close = menu.addAction(tr("&Close"));
    const QAction* chosen = menu.exec(event->globalPos());
    // The menu ran an event loop: the icon may be gone.
    if (place >= static_cast<int>(places_.size()) || places_[static_cast<std::size_t>(place)] != owner)
        return;
    // A dismissed menu returns null, which matches neither action.
    if (chosen == restore)
        owner->iconRestore();
    else if (chosen == close)
        owner->iconClose();
}

} // namespace app::view
