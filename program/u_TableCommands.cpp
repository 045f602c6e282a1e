/*
 * Table commands that work on a rich-text editor's live cursor: inserting a table, adding and
 * deleting rows and columns, merging and splitting cells, and setting cell colour and table
 * properties. Each changing command opens one edit block through TEditStep, so it undoes as one
 * step. Size and nesting limits are checked before that block opens. Afterwards SetCellBorders
 * gives cells their border sides again, and PrepareCells gives new cells the editor's current text
 * and paragraph style. The selection queries read the cursor at the time of the call, and
 * OnSelectedCells passes that selection to the row and column commands.
 */
#include "u_TableCommands.h"

#include "RichTextBridge.h"
#include "RichTextStream.h"
#include "c_RichTextEdit.h"

#include "VEScopeGuard.h"

#include <QPalette>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace {

// One undo step: the edit block closes also when a command fails.
class TEditStep
{
public:
    // The step keeps a reference to the cursor, so the cursor must outlive it; each command
    // declares its local cursor before the step.
    explicit TEditStep(QTextCursor& cursor) : m_Cursor(cursor) { m_Cursor.beginEditBlock(); }
    // The destructor also runs while an exception unwinds, so a command that throws part-way still
    // closes its edit block.
    ~TEditStep() { m_Cursor.endEditBlock(); }
    TEditStep(const TEditStep&) = delete;
    TEditStep& operator=(const TEditStep&) = delete;

private:
    QTextCursor& m_Cursor;
};

// The gate of the commands that add cells: a table larger or nested deeper than a stored text may
// hold is refused before anything changes (the editor checks the rest of the limits after a step).
void CheckCells(qint64 rows, qint64 cols)
{
    // The product is taken in qint64, so two counts near the int range multiply without
    // overflowing before the comparison.
    if (rows * cols > RTMaxTableCells)
        throw ERTLimitError(TRTLimit::TableCells);
}

void CheckAddedCells(const QTextTable* table, int rows, int cols)
{
    // Without a table nothing is checked, and the command that follows then does nothing. Example:
    // a 4×3 table with two selected rows is checked as (4+2)×3 = 18 cells.
    if (table)
        CheckCells(qint64(table->rows()) + rows, qint64(table->columns()) + cols);
}

// The tables around the cursor: a table inserted there has its cells at one more.
int TablesAround(const QTextCursor& cursor)
{
    int tables = 0;
    // The walk goes from the cursor's innermost frame up to the root and counts only the frames
    // that are tables. A cursor in a cell of a table that sits inside another table counts 2.
    for (QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    return tables;
}

} // namespace

TRTTable TTableCommands::DefaultSettings()
{
    TRTTable settings;
    settings.WidthPercent = 100;
    // No border widths: the size grid's cells then share exactly the whole width.
    settings.BorderWidth = 0;
    settings.CellBorderWidth = 0;
    settings.BorderStyle = TRTTableBorder::Lowered;
    settings.CellBorderStyle = TRTTableBorder::Raised;
    // OR-ing in 0xFF000000 sets the alpha byte of the default palette's window-text colour, so the
    // borders are opaque whatever alpha the palette gives.
    const TRTColor windowText = QPalette().color(QPalette::WindowText).rgb() | 0xFF000000u;
    settings.BorderColor = settings.CellBorderColor = windowText;
    settings.BorderLightColor = settings.CellBorderLightColor = windowText;
    settings.CellSpacing = 0;
    settings.CellPadding = 1;
    return settings;
}

int TTableCommands::GridCellWidth(const TRTTable& settings, int cols)
{
    // With no columns the width is 0, which also avoids a division by zero below.
    if (cols <= 0)
        return 0;
    // Border spacing is the cell spacing here: the table has one spacing for both.
    const int room = (cols - 1) * settings.CellSpacing + 2 * (settings.BorderWidth + settings.CellSpacing) +
                     2 * cols * settings.CellBorderWidth;
    // The result is negative, and InsertTable negates it. Example: 3 columns with the default
    // settings give room 0, and -100 / 3 = -33, so each cell gets 33.
    return (-100 - room) / cols;   // C++ division cuts toward zero
}

QTextTable* TTableCommands::CurrentTable() const
{
    return m_Editor.textCursor().currentTable();
}

bool TTableCommands::HasSelectedCells() const
{
    const QTextCursor cursor = m_Editor.textCursor();
    // A complex selection is Qt's selection of table cells. Text selected inside one cell does not
    // count.
    return cursor.hasComplexSelection() && cursor.currentTable();
}

TCellRange TTableCommands::SelectedCells() const
{
    const QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return {};
    if (cursor.hasComplexSelection()) {
        TCellRange range;
        cursor.selectedTableCells(&range.Row, &range.Rows, &range.Col, &range.Cols);
        return range;
    }
    // Without a cell selection the range is the cell under the cursor with its spans, so a merged
    // cell gives its whole block.
    const QTextTableCell cell = table->cellAt(cursor);
    return {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

bool TTableCommands::SelectionSpansEveryRow() const
{
    const QTextTable* table = CurrentTable();
    const TCellRange range = SelectedCells();
    // Example: in a 3-row table, rows 0 to 2 selected gives true; rows 1 to 2 gives false.
    return table && range.Row == 0 && range.Rows == table->rows();
}

bool TTableCommands::SelectionSpansEveryColumn() const
{
    const QTextTable* table = CurrentTable();
    const TCellRange range = SelectedCells();
    return table && range.Col == 0 && range.Cols == table->columns();
}

bool TTableCommands::CanMergeCells() const
{
    if (!HasSelectedCells())
        return false;
    const TCellRange range = SelectedCells();
    // One selected position, a 1×1 range, cannot be merged.
    return range.Rows * range.Cols > 1;
}

bool TTableCommands::CanSplitCells() const
{
    const QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const TCellRange range = SelectedCells();
    for (int r = range.Row; r < range.Row + range.Rows; ++r)
        for (int c = range.Col; c < range.Col + range.Cols; ++c) {
            // cellAt on a position covered by a span returns the spanning cell, so a merged cell
            // that reaches into the range counts.
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                return true;
        }
    return false;
}

void TTableCommands::PrepareCells(QTextTable& table, TCellRange block)
{
    if (block.Rows == 0 || block.Cols == 0)
        block = {0, 0, table.rows(), table.columns()};
    const QTextCharFormat text = m_Editor.FormatOfStyle(m_Editor.CurrentTextStyleNo());
    const int paraNumber = m_Editor.CurrentParaStyleNo();
    QTextBlockFormat para = ParaStyleFormat(m_Editor.Styles().Para(paraNumber));
    // The paragraph format is tagged with its style number, and that tag is what the check below
    // treats as a cell already prepared.
    para.setProperty(RTPropParaStyle, paraNumber);
    for (int r = block.Row; r < block.Row + block.Rows; ++r)
        for (int c = block.Col; c < block.Col + block.Cols; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A covered position of a merged cell reports the cell's top-left position. Skipping
            // those formats each cell once.
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextCursor first = cell.firstCursorPosition();
            // Cells that already carry the tag keep their styles, so a block that includes old
            // cells, as after a split, changes only the new ones.
            if (first.blockFormat().hasProperty(RTPropParaStyle))
                continue;
            first.setBlockFormat(para);
            // The first block's character format is the cell's format too: merged, not replaced.
            first.mergeBlockCharFormat(text);
            SetCellLineHeight(cell, cell.format().intProperty(RTPropCellHeight));
        }
}

void TTableCommands::InsertTable(int rows, int cols, const TRTTable& settings, bool fromGrid)
{
    // Non-positive sizes do nothing, before any limit is checked.
    if (rows <= 0 || cols <= 0)
        return;
    CheckCells(rows, cols);
    // Both limits are checked before the edit step opens, so a refused table leaves the document
    // and its undo history unchanged.
    if (TablesAround(m_Editor.textCursor()) + 1 > RTMaxNesting)
        throw ERTLimitError(TRTLimit::Nesting);
    TRTTable table = MakeTable(rows, cols, settings);
    if (fromGrid) {
        table.WidthPercent = 100;
        // Example: 4 columns with the default settings give 25 for every cell, clamped into 0 to
        // 100.
        const int width = -GridCellWidth(settings, cols);
        for (TRTCell& cell : table.Cells)
            cell.WidthPercent = std::clamp(width, 0, 100);
    }
    for (int r = 0; r < rows; ++r)
        table.Cells[size_t(r * cols)].Height = TableFirstCellHeight;
    QTextCursor cursor = m_Editor.textCursor();
    TEditStep step(cursor);
    cursor.clearSelection();
    QTextTable* qtable = cursor.insertTable(rows, cols, TableFormat(table));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = qtable->cellAt(r, c);
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            // Qt's format of the new cell is merged with ours, so what Qt set stays unless our
            // cell format sets the same property.
            format.merge(TableCellFormat(table.Cells[size_t(r * cols + c)]));
            cell.setFormat(format);
        }
    SetCellBorders(*qtable);
    PrepareCells(*qtable);
    // The command works on a copy of the cursor, so the editor's caret is moved into the first
    // cell explicitly.
    m_Editor.setTextCursor(qtable->cellAt(0, 0).firstCursorPosition());
}

bool TTableCommands::OnSelectedCells(const std::function<void(QTextTable&, const TCellRange&)>& change)
{
    QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    // The range is taken before the change runs, so the lambdas get the selection as it was.
    const TCellRange range = SelectedCells();
    TEditStep step(cursor);
    // The QPointer becomes null when the table object is destroyed, for example when all its rows
    // are removed.
    const QPointer<QTextTable> guard(table);
    change(*table, range);
    // Cells that came or moved to the table's edge take their border sides (a table losing every row is gone).
    if (guard)
        SetCellBorders(*table);
    return true;
}

void TTableCommands::InsertRowsAbove()
{
    // The check is made outside OnSelectedCells, so a refused insert throws before the edit step
    // opens.
    CheckAddedCells(CurrentTable(), SelectedCells().Rows, 0);
    OnSelectedCells([this](QTextTable& table, const TCellRange& range) {
        // New rows go in at the first selected row and push the selection down. They are prepared
        // across the full width.
        table.insertRows(range.Row, range.Rows);
        PrepareCells(table, {range.Row, 0, range.Rows, table.columns()});
    });
}

void TTableCommands::InsertRowsBelow()
{
    CheckAddedCells(CurrentTable(), SelectedCells().Rows, 0);
    OnSelectedCells([this](QTextTable& table, const TCellRange& range) {
        // New rows go in after the last selected row.
        table.insertRows(range.Row + range.Rows, range.Rows);
        PrepareCells(table, {range.Row + range.Rows, 0, range.Rows, table.columns()});
    });
}

void TTableCommands::InsertColLeft()
{
    CheckAddedCells(CurrentTable(), 0, SelectedCells().Cols);
    OnSelectedCells([this](QTextTable& table, const TCellRange& range) {
        table.insertColumns(range.Col, range.Cols);
        PrepareCells(table, {0, range.Col, table.rows(), range.Cols});
    });
}

void TTableCommands::InsertColRight()
{
    CheckAddedCells(CurrentTable(), 0, SelectedCells().Cols);
    OnSelectedCells([this](QTextTable& table, const TCellRange& range) {
        table.insertColumns(range.Col + range.Cols, range.Cols);
        PrepareCells(table, {0, range.Col + range.Cols, table.rows(), range.Cols});
    });
}

void TTableCommands::DeleteRows()
{
    // Removing every row or column takes the table away; the guard in OnSelectedCells then skips
    // the borders.
    OnSelectedCells([](QTextTable& table, const TCellRange& range) { table.removeRows(range.Row, range.Rows); });
}

void TTableCommands::DeleteCols()
{
    OnSelectedCells([](QTextTable& table, const TCellRange& range) { table.removeColumns(range.Col, range.Cols); });
}

void TTableCommands::MergeCells()
{
    // CanMergeCells has already required a table and more than one selected position, so the table
    // below is not null.
    if (!CanMergeCells())
        return;
    QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    const TCellRange range = SelectedCells();
    TEditStep step(cursor);
    table->mergeCells(range.Row, range.Col, range.Rows, range.Cols);
    SetCellBorders(*table);
    // The merged cell sits at the range's top-left position, so the caret goes there.
    m_Editor.setTextCursor(table->cellAt(range.Row, range.Col).firstCursorPosition());
}

void TTableCommands::SplitCells()
{
    QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table || !CanSplitCells())
        return;
    const TCellRange range = SelectedCells();
    TEditStep step(cursor);
    for (int r = range.Row; r < range.Row + range.Rows; ++r)
        for (int c = range.Col; c < range.Col + range.Cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Only the anchor position of a spanning cell splits it. Its covered positions report
            // another row or column and are passed over.
            if (cell.row() == r && cell.column() == c && (cell.rowSpan() > 1 || cell.columnSpan() > 1))
                table->splitCell(r, c, 1, 1);
        }
    SetCellBorders(*table);
    // The split makes new cells without the style tag, and PrepareCells over the range formats
    // just those.
    PrepareCells(*table, range);
}

void TTableCommands::FillColor(TRTColor color)
{
    OnSelectedCells([color](QTextTable& table, const TCellRange& range) {
        for (int r = range.Row; r < range.Row + range.Rows; ++r)
            for (int c = range.Col; c < range.Col + range.Cols; ++c) {
                QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                // RTNoColor removes the background property instead of setting a colour.
                if (color == RTNoColor)
                    format.clearBackground();
                else
                    format.setBackground(QColor::fromRgba(color));
                cell.setFormat(format);
            }
    });
}

void TTableCommands::ApplyProperties(const TRTTable& settings, const TRTCell& cells)
{
    QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return;
    const TCellRange range = SelectedCells();
    TEditStep step(cursor);
    // The column widths stay those of the table; the settings give the rest.
    TRTTable current = TableSettings(*table);
    TRTTable changed = settings;
    changed.Rows = current.Rows;
    changed.Cols = current.Cols;
    changed.Cells = current.Cells;
    for (int r = range.Row; r < range.Row + range.Rows; ++r)
        for (int c = range.Col; c < range.Col + range.Cols; ++c) {
            // The indexing uses the table's own column count because Cells comes from the current
            // table.
            TRTCell& cell = changed.Cells[size_t(r * changed.Cols + c)];
            cell.BackColor = cells.BackColor;
            cell.WidthPercent = cells.WidthPercent;
            cell.VAlign = cells.VAlign;
        }
    table->setFormat(TableFormat(changed));
    for (int r = range.Row; r < range.Row + range.Rows; ++r)
        for (int c = range.Col; c < range.Col + range.Cols; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const TRTCell& wanted = changed.Cells[size_t(r * changed.Cols + c)];
            // merge only adds the properties the wanted format sets, so the old background is
            // cleared first. A cell given no colour then loses its old one.
            format.clearBackground();
            format.merge(TableCellFormat(wanted));
            cell.setFormat(format);
        }
    SetCellBorders(*table);
}
