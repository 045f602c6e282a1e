#pragma once

// The ruler above the rich-text editor, in pixels: the text's one margin as two draggable handles
// (left and right), the current paragraph's indents and a tab mark every 48 pixels. A drag ends by
// giving all four sides the margin that moved, rounded a half to the even neighbour.

#include <QWidget>

class TRichTextEdit;

class TTextRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TTextRuler(TRichTextEdit& editor, QWidget* parent = nullptr);

    static constexpr int TabWidth = 48;
    // While false, the margins do not move.
    void SetMarginsAdjustable(bool value) { m_Adjustable = value; }
    double RightMargin() const { return m_Right; }
    // Takes the editor's margin and the current paragraph's indents.
    void UpdateFromEditor();
    // The one-margin rule after a drag: the side that moved gives its value to the other sides.
    void RulerItemRelease();

    QSize sizeHint() const override;
    // Where the text's left edge is in the ruler.
    int Origin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TDrag { None, Left, Right };
    int TextWidth() const;

    TRichTextEdit& m_Editor;
    bool m_Adjustable = true;
    double m_Left = 0;
    double m_Right = 0;
    // The margins when a ruler item was picked.
    double m_PickedLeft = 0;
    double m_PickedRight = 0;
    TDrag m_Drag = TDrag::None;
};
