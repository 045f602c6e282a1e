#pragma once

// The size a window opens at, so that it shows its commands and its title whole.

#include <QSize>
#include <QString>

class QWidget;

// At least Preferred and at least what the window's content asks for (its tool bars in full, its
// buttons, its title), within the free area of its screen.
QSize OpeningSize(const QWidget& window, QSize preferred);
// The width a title bar needs for Title: the text in a bold face, the window's icon and the
// frame's buttons.
int TitleBarWidth(const QString& title);

// Asks for one line of text as QInputDialog::getText does, in a dialog wide enough for its title.
// Ok tells whether the user confirmed; the text is empty when not.
QString AskText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);
