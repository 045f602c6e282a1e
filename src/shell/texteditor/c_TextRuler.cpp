// The ruler above the rich-text editor: the text's margin handles, paragraph indents and tab marks.

#include "c_TextRuler.h"

#include "c_RichTextEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

TTextRuler::TTextRuler(TRichTextEdit& editor, QWidget* parent) : QWidget(parent), m_Editor(editor)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("RVRuler1"));
    // The indent marks follow the caret's paragraph and Origin moves with scrolling, so both
    // signals repaint. The editor is held by reference and must outlive the ruler.
    connect(&m_Editor, &QTextEdit::cursorPositionChanged, this, [this] { update(); });
    connect(m_Editor.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    UpdateFromEditor();
}

QSize TTextRuler::sizeHint() const
{
    return {400, 24};
}

int TTextRuler::Origin() const
{
    // The viewport is no child of the ruler: both are compared on the screen.
    return m_Editor.viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x() -
           m_Editor.horizontalScrollBar()->value();
}

int TTextRuler::TextWidth() const
{
    return qRound(m_Editor.document()->size().width());
}

void TTextRuler::UpdateFromEditor()
{
    // The editor has one margin for all sides, so both handles take it.
    m_Left = m_Right = m_Editor.TextMargin();
    update();
}

void TTextRuler::RulerItemRelease()
{
    int margin;
    // Only a handle that moved since the press is applied, and both sides then take its rounded
    // value. If neither moved, nothing is set or marked modified.
    if (m_Left != m_PickedLeft)
        margin = int(std::nearbyint(m_Left));
    else if (m_Right != m_PickedRight)
        margin = int(std::nearbyint(m_Right));
    else
        return;
    m_Left = m_Right = margin;
    m_Editor.SetTextMargin(margin);
    m_Editor.document()->setModified(true);
    update();
}

void TTextRuler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_Adjustable)
        return;
    const double x = event->position().x() - Origin();
    const double width = TextWidth();
    m_PickedLeft = m_Left;
    m_PickedRight = m_Right;
    // A press within 4 pixels of a handle starts a drag. The left handle is tested first, so it
    // wins when both are that near.
    if (std::abs(x - m_Left) <= 4)
        m_Drag = TDrag::Left;
    else if (std::abs(x - (width - m_Right)) <= 4)
        m_Drag = TDrag::Right;
}

void TTextRuler::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->position().x() - Origin();
    const double width = TextWidth();
    if (m_Drag == TDrag::None) {
        const bool onHandle = m_Adjustable && (std::abs(x - m_Left) <= 4 || std::abs(x - (width - m_Right)) <= 4);
        setCursor(onHandle ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    // Each margin is at most half the width less 10; a width of 600 allows 290. The right margin
    // is measured from the right edge, so it is width - x.
    const double limit = std::max(0.0, width / 2 - 10);
    if (m_Drag == TDrag::Left)
        m_Left = std::clamp(x, 0.0, limit);
    else
        m_Right = std::clamp(width - x, 0.0, limit);
    update();
}

void TTextRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_Drag == TDrag::None)
        return;
    // The release position is applied as a last move before the drag ends and the margin is
    // committed.
    mouseMoveEvent(event);
    m_Drag = TDrag::None;
    RulerItemRelease();
}

void TTextRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const int origin = Origin();
    const int width = TextWidth();
    const QRect strip(origin, 3, width, height() - 6);
    painter.fillRect(strip, Qt::white);
    painter.fillRect(QRectF(origin, 3, m_Left, strip.height()), TRichTextEdit::MarginColor());
    painter.fillRect(QRectF(origin + width - m_Right, 3, m_Right, strip.height()), TRichTextEdit::MarginColor());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    // Ticks every 8 pixels, numbers every 48 from the left margin, where the tab marks stand.
    const double left = origin + m_Left;
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    // Ticks start 8 pixels past the left margin and stop before the right margin. Multiples of
    // TabWidth get a tab mark and their pixel distance from the left margin.
    for (int x = 8; left + x < origin + width - m_Right; x += 8) {
        const double px = left + x;
        if (x % TabWidth == 0) {
            painter.drawLine(QPointF(px, height() - 4), QPointF(px, height() - 9));
            painter.drawLine(QPointF(px, height() - 4), QPointF(px + 4, height() - 4));
            painter.drawText(QRectF(px - 12, 3, 24, 10), Qt::AlignCenter, QString::number(x));
        } else {
            painter.drawLine(QPointF(px, height() / 2.0), QPointF(px, height() / 2.0 + 2));
        }
    }
    // The current paragraph's indents: first line above, left below, right on the right.
    const auto& para = m_Editor.CurrentParaStyle();
    painter.setBrush(palette().color(QPalette::Button));
    const auto triangle = [&](double x, bool down) {
        const double y = down ? 3 : height() - 3;
        const double tip = down ? 9 : height() - 9;
        const QPointF points[] = {{x - 4, y}, {x + 4, y}, {x, tip}};
        painter.drawPolygon(points, 3);
    };
    // The first-line mark is placed relative to the left indent: LeftIndent 20 and FirstIndent -10
    // put it 10 pixels past the margin.
    triangle(left + para.LeftIndent + para.FirstIndent, true);
    triangle(left + para.LeftIndent, false);
    // The right indent is measured inward from the right margin.
    triangle(origin + width - m_Right - para.RightIndent, false);
    // The margin handles.
    painter.setPen(m_Adjustable ? palette().color(QPalette::Text) : palette().color(QPalette::Mid));
    painter.drawLine(QPointF(left, 2), QPointF(left, height() - 2));
    painter.drawLine(QPointF(origin + width - m_Right, 2), QPointF(origin + width - m_Right, height() - 2));
}
