// The size a window opens at, so that it shows its commands and its title whole.

#include "u_WindowSize.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QStyle>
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
