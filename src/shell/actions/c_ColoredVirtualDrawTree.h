#pragma once

// A tree whose rows are painted over coloured bands, so that neighbouring rows and nesting levels
// can be told apart; the action editor's list of actions is one.

#include <QColor>
#include <QTreeWidget>

#include <functional>

// The colour of one band: the selection colours for a selected row (focused or not), otherwise
// the table colour of the nesting level (modulo 10) and of the position among the siblings (even
// rows darker).
QColor BandColor(int level, int siblingPosition, bool selected, bool focused,
                 const QColor& focusedSelection = QColor(168, 168, 255),
                 const QColor& unfocusedSelection = QColor(219, 219, 219));

// The coloured tree. Rows have no background of their own: each level of a row gets a band as wide
// as the indentation, the rest of the row the colour of its own level; then OnDrawNode (when set)
// draws the row's content, otherwise the item's text is drawn as usual.
class TColoredVirtualDrawTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TColoredVirtualDrawTree(QWidget* parent = nullptr);

    // Draws the content of a row in its rectangle (viewport coordinates).
    std::function<void(QPainter& painter, const QRect& rect, QTreeWidgetItem* item)> OnDrawNode;

    void SetFocusedSelectionColor(const QColor& value) { m_FocusedSelection = value; }
    void SetUnfocusedSelectionColor(const QColor& value) { m_UnfocusedSelection = value; }
    // Every row this high (0: the items' own heights).
    int NodeHeight() const { return m_NodeHeight; }
    void SetNodeHeight(int value);
    // The level (0 for top-level rows) and sibling position of every ancestor, root first.
    static std::vector<int> AncestorPositions(const QTreeWidgetItem* item);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor m_FocusedSelection{168, 168, 255};
    QColor m_UnfocusedSelection{219, 219, 219};
    int m_NodeHeight = 0;
};
