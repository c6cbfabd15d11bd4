// The About box.

#include "frmAbout.h"

#include "app/Placement.h"
#include "app/frmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace app::view {

// Builds the whole dialog in its constructor: an information picture on the left and, beside it, a
// column of labels filled from About() with the OK button below. The dialog is a child of the main
// window and places itself relative to it; without one, its position is left to Qt.
frmAbout::frmAbout(QWidget* mainWindow) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("frmAbout"));
    const AboutTexts texts = About();
    setWindowTitle(QString::fromStdString(texts.caption));
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto* text = new QVBoxLayout;
    auto add = [&](const char* name, const std::string& line, bool bold = false) {
        auto* label = new QLabel(QString::fromStdString(line), this);
        label->setObjectName(QString::fromLatin1(name));
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            // Enlarged relative to the label's own font, so 9 points become 10.8.
            font.setPointSizeF(font.pointSizeF() * 1.2);
            label->setFont(font);
        }
        text->addWidget(label);
    };
    add("lblTitle", texts.title, true);
    add("lblVersion", texts.version);
    text->addSpacing(12);
    add("lblCopyright", texts.copyright);
    add("lblTrademarks", texts.trademarks);
    text->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setMinimumWidth(88);
    buttons->addWidget(ok);
    text->addLayout(buttons);
    layout->addLayout(text);
    // The dialog takes the size its texts need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    if (mainWindow) {
        // 900 twips right of and below the main window's top left corner.
        const QScreen* screen = mainWindow->screen();
        // A twip is 1/1440 inch, so 900 of them are 60 pixels at 96 dots per inch, the value
        // assumed when there is no screen.
        const int offset = TwipsToPixels(900, screen ? screen->logicalDotsPerInchY() : 96.0);
        // The frame's corner is used, so the offset counts from the outer edge and not from below
        // the title bar.
        move(mainWindow->frameGeometry().topLeft() + QPoint(offset, offset));
    }
}

} // namespace app::view
