#pragma once

// Whether a window shows its commands and its title whole: no tool bar hides commands behind its
// extension button, every tool button shows a drawn picture, and the window is as wide as its
// title needs.

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// Whether a pixel of a picture carries ink: opaque and darker than the light greys of an empty
// page or of a glyph's smoothed edge.
inline bool IsInk(const QColor& pixel)
{
    return pixel.alpha() >= 128 && pixel.lightness() < 180;
}

// What a picture drawn at 16 x 16 holds: its ink pixels, and those in the middle of the ink's
// bounding box (half its width and height). An outline with nothing in it (a square, the box of a
// glyph the font lacks, an empty page) has none in the middle.
struct TInk
{
    int All = 0;
    int Middle = 0;
};

inline TInk InkOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    QRect box;
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixelColor(x, y))) {
                ++ink.All;
                box |= QRect(x, y, 1, 1);
            }
    const QRect middle = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            ink.Middle += IsInk(image.pixelColor(x, y));
    return ink;
}

// Every shown tool bar of the window shows all its commands, each tool button with a drawn picture.
inline void ExpectToolBarsWhole(const QWidget& window, const char* what)
{
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(!extension || !extension->isVisible())
            << what << ": the tool bar " << bar->objectName().toStdString() << " hides commands";
        for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
            const QAction* action = button->defaultAction();
            // Buttons that show only their text (the library's filters) need no picture.
            if (button == extension || (action ? !action->isVisible() : button->isHidden())
                || button->toolButtonStyle() == Qt::ToolButtonTextOnly)
                continue;
            const std::string name = (action ? action->objectName() : button->objectName()).toStdString();
            EXPECT_FALSE(button->icon().isNull()) << what << ": " << name << " has no picture";
            const TInk ink = InkOf(button->icon());
            EXPECT_TRUE(ink.All >= 12 && ink.Middle >= 2) << what << ": the picture of " << name << " is blank";
        }
    }
}

// The width a title bar needs for the title in a bold face, the window's icon and three buttons.
inline int TitleNeeds(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 100;
}

inline void ExpectTitleWhole(const QWidget& window)
{
    // Pop-ups and the widgets inside them have no title bar.
    if (!window.isWindow() || window.windowType() == Qt::Popup)
        return;
    EXPECT_GE(window.width(), TitleNeeds(window.windowTitle()))
        << "the title \"" << window.windowTitle().toStdString() << "\" is cut";
}
