// The size and place a window opens at: its commands and title whole, beside the main window.

#include "u_WindowSize.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

// Room in a title bar beside its text: the window's icon and up to three buttons.
constexpr int TitleBarFurniture = 110;

} // namespace

QSize OpeningSize(const QWidget& window, QSize preferred)
{
    QSize size = preferred.expandedTo(window.sizeHint()).expandedTo(window.minimumSizeHint());
    size.setWidth(std::max(size.width(), TitleBarWidth(window.windowTitle())));
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarFurniture;
}

QRect PlaceBeside(const QRect& main, const QList<QRect>& bars, const QRect& screen, QSize preferred, QSize least)
{
    const QSize size = preferred.expandedTo(least).boundedTo(screen.size()).expandedTo(least);
    // The top as near Main's as the screen lets a window of that height be.
    const auto topFor = [&](int top, int height) {
        return std::max(std::min(top, screen.bottom() + 1 - height), screen.top());
    };
    const int roomRight = screen.right() - main.right();
    const int roomLeft = main.left() - screen.left();
    if (roomRight >= least.width()) {
        const int width = std::min(size.width(), roomRight);
        return {main.right() + 1, topFor(main.top(), size.height()), width, size.height()};
    }
    if (roomLeft >= least.width()) {
        const int width = std::min(size.width(), roomLeft);
        return {main.left() - width, topFor(main.top(), size.height()), width, size.height()};
    }
    QRect free = main & screen;
    const QPoint middle = main.center();
    for (const QRect& bar : bars) {
        if (bar.width() >= bar.height()) {
            if (bar.center().y() < middle.y())
                free.setTop(std::max(free.top(), bar.bottom() + 1));
            else
                free.setBottom(std::min(free.bottom(), bar.top() - 1));
        } else if (bar.center().x() < middle.x()) {
            free.setLeft(std::max(free.left(), bar.right() + 1));
        } else {
            free.setRight(std::min(free.right(), bar.left() - 1));
        }
    }
    // Half of what is left at most, so that the page being made stays in view beside it.
    const int width = std::max(std::min(size.width(), free.width() / 2), least.width());
    const int height = std::max(std::min(size.height(), free.height()), least.height());
    const int left = std::max(std::min(free.right() + 1 - width, screen.right() + 1 - width), screen.left());
    return {left, topFor(free.top(), height), width, height};
}

void OpenBeside(QWidget& window, const QWidget& main, QSize least, bool placedBefore)
{
    if (placedBefore)
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().contains(window.frameGeometry()))
                return;
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window's frame is not known before it is shown: the main window's stands for it.
    const QRect mainFrame = main.frameGeometry();
    const QRect mainInside = main.geometry();
    const QMargins frame(mainInside.left() - mainFrame.left(), mainInside.top() - mainFrame.top(),
                         mainFrame.right() - mainInside.right(), mainFrame.bottom() - mainInside.bottom());
    QList<QRect> bars;
    for (const QWidget* bar : main.findChildren<QWidget*>()) {
        // A floating tool bar is a window of its own, nothing the main window shows.
        if ((qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)) && bar->isVisible()
            && bar->window() == &main)
            bars << QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    const QSize leastFrame =
        least.expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize()).grownBy(frame);
    const QRect place =
        PlaceBeside(mainFrame, bars, screen->availableGeometry(), window.size().grownBy(frame), leastFrame);
    window.setGeometry(place.marginsRemoved(frame));
}

QString AskText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    // The dialog takes the smallest size its label and field allow, which cuts a longer title: the
    // label asks for the title's width (the dialog's layout sets its minimum size itself).
    const QStyle* style = dialog.style();
    const int margins =
        style->pixelMetric(QStyle::PM_LayoutLeftMargin) + style->pixelMetric(QStyle::PM_LayoutRightMargin);
    for (QLabel* prompt : dialog.findChildren<QLabel*>())
        prompt->setMinimumWidth(TitleBarWidth(title) - margins);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}
