// The toolbar's pictures.

#include "ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cstring>

namespace app::view {

namespace {

// Supplies toolbar and window icons, partly from the desktop style and partly painted here.
// ToolbarIcon compares the key's text with four fixed names, then with the badge table, and
// returns an empty icon when nothing matches. Painted icons carry one pixmap per size, with every
// measure derived from that size, so that QIcon can pick a sharp one instead of scaling.
struct Badge {
    const char* key;
    const char* letters;
    QRgb colour;
};

// One colour per family: rules, sources and sets, views, thresholds.
constexpr Badge kBadges[] = {
    {"DRULE", "R", 0xff2e7d32}, {"ARULE", "A", 0xff558b2f}, {"DSOURCE", "D", 0xff1565c0},
    {"FSET", "F", 0xff6a1b9a},  {"FVIEW", "V", 0xffad1457}, {"THRESH", "T", 0xffef6c00},
    {"DSET", "S", 0xff00838f},
};

QIcon BadgeIcon(const Badge& badge)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(badge.colour));
        // The one-pixel margin leaves room for the smoothed edge. At size 24 this is a 22-pixel
        // square with corners of radius 4.8.
        painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
        QFont font = painter.font();
        font.setBold(true);
        // Set in pixels, not points, so the letter keeps its proportion at any screen resolution:
        // 15 pixels at size 24.
        font.setPixelSize(size * 5 / 8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromLatin1(badge.letters));
        // The plus of an Add command.
        painter.setPen(QPen(Qt::white, std::max(1, size / 12)));
        // The centre of the plus, a quarter in from the right and bottom edges. At size 24 it is
        // 18, with arms from 15 to 21.
        const int p = size - size / 4;
        painter.drawLine(p - size / 8, p, p + size / 8, p);
        painter.drawLine(p, p - size / 8, p, p + size / 8);
        // Painting ends before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF globe(1, 1, size - 2, size - 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x15, 0x65, 0xc0));
        painter.drawEllipse(globe);
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        painter.setBrush(Qt::NoBrush);
        // The meridians: an ellipse of full height, narrowed by 30 percent of the size on either
        // side. At size 32 the 30-pixel globe leaves one 10.8 wide.
        painter.drawEllipse(globe.adjusted(size * 0.3, 0, -size * 0.3, 0));
        painter.drawLine(QPointF(globe.center().x(), globe.top()),
                         QPointF(globe.center().x(), globe.bottom()));
        painter.drawLine(QPointF(globe.left(), globe.center().y()),
                         QPointF(globe.right(), globe.center().y()));
        // The two parallels lie 28 percent of the size in from the top and bottom, and are
        // shortened by 12 percent at each end so that they stay inside the circle.
        painter.drawLine(QPointF(globe.left() + size * 0.12, globe.top() + size * 0.28),
                         QPointF(globe.right() - size * 0.12, globe.top() + size * 0.28));
        painter.drawLine(QPointF(globe.left() + size * 0.12, globe.bottom() - size * 0.28),
                         QPointF(globe.right() - size * 0.12, globe.bottom() - size * 0.28));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QIcon ToolbarIcon(const char* key, const QStyle& style)
{
    if (std::strcmp(key, "NEW") == 0) return style.standardIcon(QStyle::SP_FileIcon);
    if (std::strcmp(key, "OPEN") == 0) return style.standardIcon(QStyle::SP_DialogOpenButton);
    if (std::strcmp(key, "SAVE") == 0) return style.standardIcon(QStyle::SP_DialogSaveButton);
    if (std::strcmp(key, "PROP") == 0) return style.standardIcon(QStyle::SP_FileDialogDetailedView);
    for (const Badge& badge : kBadges)
        if (std::strcmp(key, badge.key) == 0) return BadgeIcon(badge);
    return {};
}

} // namespace app::view
