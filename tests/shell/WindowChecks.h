#pragma once

// Whether a window shows its commands and its title whole: no tool bar hides commands behind its
// extension button, every tool button shows a drawn picture, the window is as wide as its title
// needs, and no label, button, tab, column header or inspector row cuts its text.

#include "c_VLPropertiesView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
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

// The text as a widget draws it: without the "&" of its shortcut key.
inline QString ShownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Whether the widget and all its parents up to the window are shown.
inline bool ShownIn(const QWidget& widget, const QWidget& window)
{
    return widget.isVisibleTo(&window) && widget.window()->isVisible() && widget.width() > 0;
}

// The rows of the inspector grid: every row name fits its column, and every option button of a
// row shows its picture and its text in full.
inline void ExpectInspectorWhole(const TPropertiesView& view, const char* what)
{
    for (QTreeWidgetItemIterator it(const_cast<TPropertiesView*>(&view)); *it; ++it) {
        const auto* row = static_cast<const TCustomPropertyItem*>(*it);
        if (row->parent() && !row->parent()->isExpanded())
            continue;
        QFont font = view.font();
        font.setBold(row->childCount() > 0);
        const QRect name = view.CaptionRect(*row);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(row->Caption()) + 4, name.width())
            << what << ": the row name \"" << row->Caption().toStdString() << "\" is cut";
        const auto* bar = dynamic_cast<const TToolbarItem*>(row);
        if (!bar)
            continue;
        const std::vector<QRect> rects = bar->ButtonRects(view.ValueRect(*row));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const TToolbarButton& button = bar->Buttons()[i];
            int needs = 6;
            if (!button.Picture.isNull())
                needs += button.Picture.width() + 3;
            if (bar->ShowText())
                needs += view.fontMetrics().horizontalAdvance(button.Caption);
            EXPECT_LE(needs, rects[i].width()) << what << ": the button \"" << button.Caption.toStdString()
                                               << "\" of the row \"" << row->Caption().toStdString() << "\" is cut";
            EXPECT_LE(rects[i].right(), view.viewport()->width())
                << what << ": the button \"" << button.Caption.toStdString() << "\" is out of sight";
        }
    }
}

// No shown text of the window is cut: plain labels are as wide as their text (wrapped ones as
// high as their lines), buttons and check boxes have room for their text and picture, tabs and
// column headers for their titles, and the inspector's rows for their names and option buttons.
inline void ExpectTextsWhole(const QWidget& window, const char* what)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!ShownIn(*label, window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << what << ": the label \"" << label->text().toStdString() << "\" is cut below";
            continue;
        }
        int needs = 0;
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            needs = int(document.idealWidth());
        } else {
            for (const QString& line : ShownText(label->text()).split(QLatin1Char('\n')))
                needs = std::max(needs, label->fontMetrics().horizontalAdvance(line));
        }
        EXPECT_LE(needs, room.width()) << what << ": the label \"" << label->text().toStdString() << "\" is cut";
    }

    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!ShownIn(*button, window) || button->text().isEmpty())
            continue;
        const QString text = ShownText(button->text());
        const int textWidth = button->fontMetrics().horizontalAdvance(text);
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                || (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull())
                || tool->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            EXPECT_GE(tool->width(), tool->sizeHint().width())
                << what << ": the button \"" << text.toStdString() << "\" is cut";
            continue;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        EXPECT_LE(textWidth + iconWidth, room.width()) << what << ": the button \"" << text.toStdString() << "\" is cut";
    }

    for (const QTabBar* tabs : window.findChildren<QTabBar*>()) {
        if (!ShownIn(*tabs, window))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect tab = tabs->tabRect(i);
            EXPECT_TRUE(tabs->rect().contains(tab)) << what << ": the tab \"" << tabs->tabText(i).toStdString()
                                                    << "\" is out of sight";
            EXPECT_LE(tabs->fontMetrics().horizontalAdvance(ShownText(tabs->tabText(i))), tab.width())
                << what << ": the tab \"" << tabs->tabText(i).toStdString() << "\" is cut";
        }
    }

    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!ShownIn(*header, window) || !header->model())
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                continue;
            const QString title = header->model()->headerData(i, header->orientation()).toString();
            if (title.isEmpty() || header->orientation() != Qt::Horizontal)
                continue;
            EXPECT_LE(header->fontMetrics().horizontalAdvance(title) + 2 * margin, header->sectionSize(i))
                << what << ": the column title \"" << title.toStdString() << "\" is cut";
        }
    }

    for (const TPropertiesView* view : window.findChildren<TPropertiesView*>())
        if (ShownIn(*view, window))
            ExpectInspectorWhole(*view, what);
}

// Every check of a window shown whole: its title, its tool bars and its texts.
inline void ExpectWindowWhole(QWidget& window, const char* what)
{
    ExpectTitleWhole(window);
    ExpectToolBarsWhole(window, what);
    ExpectTextsWhole(window, what);
}

// The folder of a run's pictures inside the artefacts folder, named after the screen's size
// ("1024x768"), so that the runs on each screen keep their own.
inline QString ScreenFolder(const QString& artefacts)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    return artefacts + QStringLiteral("/%1x%2").arg(size.width()).arg(size.height());
}
