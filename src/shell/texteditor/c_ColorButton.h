#pragma once

// The colour pickers of the rich-text windows: the drop-down with its default entry, palette and
// "More Colors...", the tool button that shows its colour as a bar under its icon, and the colour
// box of the dialogs. "No colour" is a colour value of its own (alpha 0), never black.

#include "RichTextStyles.h"

#include <QMenu>
#include <QToolButton>

#include <functional>

// The shared drop-down: a default entry whose caption and colour the owner sets, a palette and
// "More Colors..." (QColorDialog). Picked calls back with the chosen colour.
class TColorMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TColorMenu(QWidget* parent = nullptr);

    // Prepares the menu for one use: the default entry's caption and colour, the current colour.
    void Prepare(const QString& defaultCaption, TRTColor defaultColor, TRTColor current);
    TRTColor DefaultColor() const { return m_DefaultColor; }
    TRTColor Current() const { return m_Current; }
    QAction* DefaultAction() const { return m_DefaultAction; }
    // Picks a palette colour as a click on it would.
    void PickPaletteColor(TRTColor color);

    std::function<void(TRTColor)> Picked;
    // The colour dialog; replaced by tests. Returns false when it was cancelled.
    std::function<bool(TRTColor start, TRTColor& chosen)> AskColor;

    static const std::vector<TRTColor>& PaletteColors();
    // A swatch of the colour; no colour as a checkered pattern in a frame.
    static QPixmap Swatch(TRTColor color, QSize size);

private:
    void Choose(TRTColor color);

    QAction* m_DefaultAction = nullptr;
    QAction* m_MoreAction = nullptr;
    TRTColor m_DefaultColor = RTBlack;
    TRTColor m_Current = RTNoColor;
};

// A tool button with a colour bar, 4 pixels high, under its icon.
class TColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);
    TRTColor Color() const { return m_Color; }
    void SetColor(TRTColor color);

    // Draws the bar for Color into the rectangle (no colour: checkered pattern in a frame).
    static void DrawColorBar(QPainter& painter, const QRect& bar, TRTColor color, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TRTColor m_Color = RTNoColor;
};

// The dialogs' colour box: shows its colour and opens a colour menu whose default entry is its
// automatic colour.
class TColorBox : public QToolButton
{
    Q_OBJECT
public:
    TColorBox(const QString& defaultCaption, TRTColor automatic, QWidget* parent = nullptr);
    TRTColor Color() const { return m_Color; }
    // Shows the colour without telling Changed.
    void SetColor(TRTColor color);
    TColorMenu& Menu() { return *m_Menu; }

    std::function<void(TRTColor)> Changed;

private:
    void UpdateLook();

    TColorMenu* m_Menu;
    QString m_DefaultCaption;
    TRTColor m_Automatic;
    TRTColor m_Color;
};
