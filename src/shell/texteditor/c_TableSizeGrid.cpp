// The drop-down of the rich-text editor's table button: a grid in which the mouse chooses a table size.

#include "c_TableSizeGrid.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int CellSize = 18;
constexpr int Margin = 4;
constexpr int LabelHeight = 20;
constexpr int MaxSize = 20;

} // namespace

// Mouse tracking makes mouseMoveEvent arrive without a button held, so the highlighted size
// follows the pointer; the widget starts at the fixed size of a 5 x 5 grid.
TTableSizeGrid::TTableSizeGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TableSizeGrid"));
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

QSize TTableSizeGrid::sizeHint() const
{
    // For 5 shown columns the width is 2*4 + 5*18 + 1 = 99 pixels; the height adds the 20-pixel
    // label strip below the cells.
    return {2 * Margin + m_ShownCols * CellSize + 1, 2 * Margin + m_ShownRows * CellSize + 1 + LabelHeight};
}

void TTableSizeGrid::SetSize(int rows, int cols)
{
    m_Rows = std::clamp(rows, 0, MaxSize);
    m_Cols = std::clamp(cols, 0, MaxSize);
    // The grid keeps one free row and column beyond the size, so that it can grow.
    m_ShownRows = std::clamp(std::max(5, m_Rows + 1), 5, MaxSize);
    m_ShownCols = std::clamp(std::max(5, m_Cols + 1), 5, MaxSize);
    setFixedSize(sizeHint());
    // When the grid sits in a QMenu, the menu is resized with it.
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->adjustSize();
    update();
}

void TTableSizeGrid::Choose(int rows, int cols)
{
    SetSize(rows, cols);
    // A 0 x 0 size, shown as "Cancel", chooses nothing, and neither does a missing Chosen.
    if (m_Rows > 0 && m_Cols > 0 && Chosen)
        Chosen(m_Rows, m_Cols);
}

std::pair<int, int> TTableSizeGrid::SizeAt(const QPoint& point) const
{
    // Integer division truncates toward zero, so points in the margin would still count as cell 1;
    // the check below handles that. For example, x = 40 gives (40 - 4) / 18 + 1 = 3.
    const int col = (point.x() - Margin) / CellSize + 1;
    const int row = (point.y() - Margin) / CellSize + 1;
    // A point just past the last shown cell gives shown + 1, so the grid grows one step. Points
    // further out, such as the label's lower part, give 0 x 0.
    if (point.x() < Margin || point.y() < Margin || row > m_ShownRows + 1 || col > m_ShownCols + 1)
        return {0, 0};
    return {std::min(row, MaxSize), std::min(col, MaxSize)};
}

void TTableSizeGrid::mouseMoveEvent(QMouseEvent* event)
{
    const auto [rows, cols] = SizeAt(event->position().toPoint());
    SetSize(rows, cols);
}

void TTableSizeGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const auto [rows, cols] = SizeAt(event->position().toPoint());
    // The menu is closed before the size is chosen. A release outside the grid chooses 0 x 0,
    // which only cancels.
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->close();
    Choose(rows, cols);
}

void TTableSizeGrid::leaveEvent(QEvent*)
{
    // Leaving the grid clears the highlight, shows "Cancel" and shrinks the grid back to 5 x 5.
    SetSize(0, 0);
}

void TTableSizeGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    for (int r = 0; r < m_ShownRows; ++r)
        for (int c = 0; c < m_ShownCols; ++c) {
            // Each cell is drawn 16 pixels square inside its 18-pixel pitch, which leaves a gap
            // between cells.
            const QRect cell(Margin + c * CellSize, Margin + r * CellSize, CellSize - 2, CellSize - 2);
            const bool chosen = r < m_Rows && c < m_Cols;
            painter.fillRect(cell, chosen ? palette().highlight() : palette().window());
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(cell);
        }
    const QRect label(0, height() - LabelHeight, width(), LabelHeight);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignCenter,
                     m_Rows > 0 && m_Cols > 0 ? tr("%1 x %2 Table").arg(m_Cols).arg(m_Rows) : tr("Cancel"));
}
