// A tree whose rows are painted over coloured bands; the action editor's list of actions is one.

#include "c_ColoredVirtualDrawTree.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// RGB of each level (modulo 10): even sibling positions, then odd.
constexpr QRgb kBands[10][2] = {
    {qRgb(238, 238, 238), qRgb(255, 255, 255)}, {qRgb(238, 221, 221), qRgb(255, 238, 238)},
    {qRgb(221, 221, 238), qRgb(238, 238, 255)}, {qRgb(221, 238, 238), qRgb(238, 255, 255)},
    {qRgb(238, 238, 204), qRgb(255, 255, 221)}, {qRgb(204, 238, 204), qRgb(221, 255, 221)},
    {qRgb(238, 204, 238), qRgb(255, 221, 255)}, {qRgb(204, 204, 238), qRgb(221, 221, 255)},
    {qRgb(238, 204, 221), qRgb(255, 221, 238)}, {qRgb(204, 221, 238), qRgb(221, 238, 255)},
};

// Gives every row the tree's node height.
class TNodeHeightDelegate : public QStyledItemDelegate
{
public:
    // The tree becomes the delegate's QObject parent, so the tree deletes it. The const_cast is
    // needed only because a QObject parent must be non-const.
    TNodeHeightDelegate(const TColoredVirtualDrawTree& tree) : QStyledItemDelegate(const_cast<TColoredVirtualDrawTree*>(&tree)), m_Tree(tree) {}

    // Only the height is replaced. The width and the items' own heights stay as the base delegate
    // measures them while NodeHeight is 0 or below.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_Tree.NodeHeight() > 0)
            size.setHeight(m_Tree.NodeHeight());
        return size;
    }

private:
    const TColoredVirtualDrawTree& m_Tree;
};

} // namespace

// A selected row takes one selection colour across every band, so the nesting bands vanish while
// it is selected.
QColor BandColor(int level, int siblingPosition, bool selected, bool focused, const QColor& focusedSelection,
                 const QColor& unfocusedSelection)
{
    if (selected)
        return focused ? focusedSelection : unfocusedSelection;
    // The double modulo keeps negative levels inside the table: level -3 gives -3 % 10 = -3, then
    // +10 = 7, then % 10 = 7. A negative odd position gives -1, which is not 0, so it takes the
    // odd column.
    return QColor(kBands[((level % 10) + 10) % 10][siblingPosition % 2 == 0 ? 0 : 1]);
}

TColoredVirtualDrawTree::TColoredVirtualDrawTree(QWidget* parent) : QTreeWidget(parent)
{
    setItemDelegate(new TNodeHeightDelegate(*this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
    setAllColumnsShowFocus(true);
    // The bands show the selection: the view's own highlight stays invisible.
    QPalette colours = palette();
    // Both groups are covered so the highlight stays hidden whether or not the window is active.
    // Selected text keeps the normal text colour instead of switching to the highlight text
    // colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, Qt::transparent);
        colours.setColor(group, QPalette::HighlightedText, colours.color(group, QPalette::Text));
    }
    setPalette(colours);
}

void TColoredVirtualDrawTree::SetNodeHeight(int value)
{
    m_NodeHeight = value;
    // Uniform heights are turned on only while a fixed height is set. doItemsLayout then makes the
    // view ask the delegate for sizes again.
    setUniformRowHeights(value > 0);
    doItemsLayout();
}

std::vector<int> TColoredVirtualDrawTree::AncestorPositions(const QTreeWidgetItem* item)
{
    std::vector<int> positions;
    for (const QTreeWidgetItem* node = item; node; node = node->parent()) {
        const QTreeWidgetItem* parent = node->parent();
        // Each ancestor's position is put at the front, so the root comes first. A second child
        // (index 1) of the third top-level item (index 2) gives {2, 1}, level 1.
        positions.insert(positions.begin(),
                         parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(node))
                                : node->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node)));
    }
    return positions;
}

void TColoredVirtualDrawTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QTreeWidgetItem* item = itemFromIndex(index);
    const bool selected = selectionModel()->isSelected(index);
    const bool focused = hasFocus();
    const QRect row = option.rect;
    if (item) {
        const std::vector<int> positions = AncestorPositions(item);
        // The row's level is the number of ancestors above it, the row included, minus one.
        const int level = int(positions.size()) - 1;
        const int indent = indentation();
        painter->save();
        for (int i = 0; i <= level; ++i) {
            const QColor colour = BandColor(i, positions[std::size_t(i)], selected, focused, m_FocusedSelection,
                                            m_UnfocusedSelection);
            // With an indentation of 20 and level 2, the bands cover x 0-19, 20-39, and 40 to the
            // row's right end.
            const int left = row.left() + indent * i;
            // The last band takes the rest of the row.
            const int right = i == level ? row.right() + 1 : row.left() + indent * (i + 1);
            // A QRect built from two points includes both corners, hence right - 1.
            painter->fillRect(QRect(QPoint(left, row.top()), QPoint(right - 1, row.bottom())), colour);
        }
        // Horizontal grid line.
        painter->setPen(QColor(224, 224, 224));
        painter->drawLine(row.bottomLeft(), row.bottomRight());
        painter->restore();
    }
    if (OnDrawNode && item) {
        painter->save();
        QRect content = row;
        // The content rectangle starts where the row's own band starts, after one indentation per
        // level.
        content.setLeft(row.left() + indentation() * int(AncestorPositions(item).size() - 1));
        OnDrawNode(*painter, content, const_cast<QTreeWidgetItem*>(item));
        painter->restore();
        // Returning here leaves all content drawing to OnDrawNode; the view draws nothing more for
        // this row.
        return;
    }
    // The view's own drawing over the bands, without its selection fill.
    QStyleOptionViewItem plain = option;
    // Without the selected and focus states the style draws no highlight or focus frame over the
    // bands.
    plain.state &= ~QStyle::State_Selected;
    plain.state &= ~QStyle::State_HasFocus;
    QTreeWidget::drawRow(painter, plain, index);
}

void TColoredVirtualDrawTree::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // The selection colour depends on hasFocus, so every visible row is repainted when focus
    // arrives or leaves.
    viewport()->update();
}

void TColoredVirtualDrawTree::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}
