#pragma once

// The drop-down of the rich-text editor's table button: a grid of cells in which the mouse chooses
// the size of a new table (it grows with the mouse up to 20 x 20); a click inserts it.

#include <QWidget>

#include <functional>

class TTableSizeGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TTableSizeGrid(QWidget* parent = nullptr);

    int Rows() const { return m_Rows; }
    int Cols() const { return m_Cols; }
    // Shows a size as the mouse would.
    void SetSize(int rows, int cols);
    // Chooses a size as a click would.
    void Choose(int rows, int cols);

    // The chosen size.
    std::function<void(int rows, int cols)> Chosen;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The size under a point, 0 x 0 outside the grid.
    std::pair<int, int> SizeAt(const QPoint& point) const;

    int m_Rows = 0;
    int m_Cols = 0;
    int m_ShownRows = 5;
    int m_ShownCols = 5;
};
