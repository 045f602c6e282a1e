#pragma once

// What the action editor and its parameter dialogs share: the tool-window frame with its OK and
// Cancel buttons, the placement, and the colour choice in page-colour text.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

// A fixed (or, Sizeable, resizable) tool window of that client size and caption.
void SetUpToolDialog(QDialog& dialog, const QString& caption, QSize clientSize, bool sizeable = false);
// Centres the dialog on Window, or on its screen when Window is nullptr.
void CentreDialog(QDialog& dialog, const QWidget* window);
// The main window the dialog belongs to: the top-level window of its parent, or nullptr.
const QWidget* OwnerWindow(const QDialog& dialog);

// The colour dialog (full, any colour) starting at Current ("#RRGGBB"); the chosen colour as
// "#RRGGBB" (upper case), nothing when cancelled.
std::optional<QString> ChooseHTMLColor(QWidget* parent, const QString& current);

// "OK" (the default button, at Right - 2 x (width + gap)) and "Cancel" placed at the bottom right.
struct TOkCancel
{
    QPushButton* OK;
    QPushButton* Cancel;
};
TOkCancel AddOkCancel(QDialog& dialog, int top);

// A label at Geometry; Bold for the dialogs' title lines.
QLabel* AddLabel(QWidget& parent, const QString& text, const QRect& geometry, bool bold = false);
