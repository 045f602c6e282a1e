#pragma once

// The size and place a window opens at, so that it shows its commands and its title whole, and
// stands beside the main window rather than over its commands.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// At least Preferred and at least what the window's content asks for (its tool bars in full, its
// buttons, its title), within the free area of its screen.
QSize OpeningSize(const QWidget& window, QSize preferred);
// The width a title bar needs for Title: the text in a bold face, the window's icon and the
// frame's buttons.
int TitleBarWidth(const QString& title);

// The frame a window takes beside Main (frames in screen coordinates): to Main's right when Screen
// has room there for at least Least's width, else to its left, else over the right half of Main's
// part clear of Bars (Main's menu bar and tool bars: those across Main's upper half push that part's
// top down, those across the lower half its bottom up, the upright ones its sides in). Preferred,
// or less to fit, and within Screen as far as Least allows.
QRect PlaceBeside(const QRect& main, const QList<QRect>& bars, const QRect& screen, QSize preferred, QSize least);
// Moves and sizes Window, not shown, beside Main on Main's screen (PlaceBeside, with Main's shown
// menu bars and tool bars) at its present size or less, down to Least: the size below which it is
// of no use beside Main (never below its own minimum). A window shown before (PlacedBefore) keeps
// its last place while that lies whole on a screen.
void OpenBeside(QWidget& window, const QWidget& main, QSize least, bool placedBefore);

// Asks for one line of text as QInputDialog::getText does, in a dialog wide enough for its title.
// Ok tells whether the user confirmed; the text is empty when not.
QString AskText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);
