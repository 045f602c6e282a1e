// The table commands of the rich-text editor over QTextTable: insert, rows, columns, cells, colours.

#include "u_TableCommands.h"

#include "RichTextBridge.h"
#include "RichTextStream.h"
#include "RichTextTables.h"
#include "c_RichTextEdit.h"

#include "VEScopeGuard.h"

#include <QPalette>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <optional>

namespace {

// One undo step: the edit block closes also when a command fails.
class TEditStep
{
public:
    // It holds a reference, so the cursor must outlive the step. The edit block ends in the
    // destructor even when an exception leaves the command.
    explicit TEditStep(QTextCursor& cursor) : m_Cursor(cursor) { m_Cursor.beginEditBlock(); }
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
    // The product is taken in qint64, so large row and column counts cannot overflow int before
    // the comparison.
    if (rows * cols > RTMaxTableCells)
        throw ERTLimitError(TRTLimit::TableCells);
}

void CheckAddedCells(const QTextTable* table, int rows, int cols)
{
    // Without a table there is nothing to check. Added rows count against the present columns: 3
    // rows by 4 columns plus 2 rows checks 5 × 4 = 20 cells.
    if (table)
        CheckCells(qint64(table->rows()) + rows, qint64(table->columns()) + cols);
}

// The tables around the cursor: a table inserted there has its cells at one more.
int TablesAround(const QTextCursor& cursor)
{
    int tables = 0;
    // Walks from the caret's frame out to the root frame, counting only the frames that are
    // tables.
    for (QTextFrame* frame = cursor.currentFrame(); frame; frame = frame->parentFrame())
        tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    return tables;
}

} // namespace

TRTTable TTableCommands::DefaultSettings()
{
    // The result is a full-width table with no spacing, padding 1, a lowered table border and
    // raised cell borders, all in the palette's window-text colour.
    TRTTable settings;
    settings.WidthPercent = 100;
    // No border widths: the size grid's cells then share exactly the whole width.
    settings.BorderWidth = 0;
    settings.CellBorderWidth = 0;
    settings.BorderStyle = TRTTableBorder::Lowered;
    settings.CellBorderStyle = TRTTableBorder::Raised;
    const TRTColor windowText = QPalette().color(QPalette::WindowText).rgb() | 0xFF000000u;
    settings.BorderColor = settings.CellBorderColor = windowText;
    settings.BorderLightColor = settings.CellBorderLightColor = windowText;
    settings.CellSpacing = 0;
    settings.CellPadding = 1;
    return settings;
}

int TTableCommands::GridCellWidth(const TRTTable& settings, int cols)
{
    if (cols <= 0)
        return 0;
    // Border spacing is the cell spacing here: the table has one spacing for both.
    const int room = (cols - 1) * settings.CellSpacing + 2 * (settings.BorderWidth + settings.CellSpacing) +
                     2 * cols * settings.CellBorderWidth;
    return (-100 - room) / cols;   // C++ division cuts toward zero
}

QTextTable* TTableCommands::CurrentTable() const
{
    return m_Editor.textCursor().currentTable();
}

bool TTableCommands::HasSelectedCells() const
{
    const QTextCursor cursor = m_Editor.textCursor();
    // A complex selection is one over table cells; it counts only when the caret is inside a
    // table.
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
        // A cell selection is grown until no merged cell crosses its edges.
        cursor.selectedTableCells(&range.Row, &range.Rows, &range.Col, &range.Cols);
        return WholeCells(*table, range);
    }
    const QTextTableCell cell = table->cellAt(cursor);
    // Without a cell selection the range is the caret's cell with its spans: a cell at row 2,
    // column 1 spanning 2 columns gives {2, 1, 1, 2}.
    return {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

TCellRange TTableCommands::WholeCells(const QTextTable& table, TCellRange range)
{
    // A merged cell across the edge holds a place on it: the edges are enough.
    for (bool grown = true; grown;) {
        // Each pass checks the edge places. On the first growth the for loops stop, and the outer
        // loop starts again with the new edges until a pass changes nothing.
        grown = false;
        const auto take = [&](int row, int col) {
            const QTextTableCell cell = table.cellAt(row, col);
            const int top = std::min(range.Row, cell.row());
            const int left = std::min(range.Col, cell.column());
            const int bottom = std::max(range.Row + range.Rows, cell.row() + cell.rowSpan());
            const int right = std::max(range.Col + range.Cols, cell.column() + cell.columnSpan());
            // The range grows to hold the whole cell. For example, the range {row 1, col 0, 1 row,
            // 2 cols}, whose place (1,1) belongs to a cell starting at row 0 with a row span of 2,
            // becomes {0, 0, 2, 2}.
            if (top == range.Row && left == range.Col && bottom == range.Row + range.Rows &&
                right == range.Col + range.Cols)
                return;
            range = {top, left, bottom - top, right - left};
            grown = true;
        };
        for (int r = range.Row; !grown && r < range.Row + range.Rows; ++r) {
            take(r, range.Col);
            take(r, range.Col + range.Cols - 1);
        }
        for (int c = range.Col; !grown && c < range.Col + range.Cols; ++c) {
            take(range.Row, c);
            take(range.Row + range.Rows - 1, c);
        }
    }
    return range;
}

bool TTableCommands::SelectionSpansEveryRow() const
{
    const QTextTable* table = CurrentTable();
    const TCellRange range = SelectedCells();
    // True only when the range starts at row 0 and covers as many rows as the table has; false
    // outside a table.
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
    // More than one grid place is needed: a selection of 1 × 2 places can merge, a single place
    // cannot.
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
            // cellAt gives the cell that covers the place, so a merged cell is found from any of
            // its places.
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                return true;
        }
    return false;
}

TRTDocument TTableCommands::NewCellContent() const
{
    // An empty paragraph in the caret's styles, so that text typed in the cell has them.
    TRTDocument content;
    content.Blocks.emplace_back(
        TRTParagraph{m_Editor.CurrentParaStyleNo(), {TRTRun{m_Editor.CurrentTextStyleNo(), QString(), QString()}}});
    return content;
}

void TTableCommands::InsertTable(int rows, int cols, const TRTTable& settings, bool fromGrid)
{
    // A table without rows or columns is not inserted. The limits are checked before anything
    // changes, so a refused table leaves the document as it was.
    if (rows <= 0 || cols <= 0)
        return;
    CheckCells(rows, cols);
    // The new table would be nested one deeper than the tables around the caret.
    if (TablesAround(m_Editor.textCursor()) + 1 > RTMaxNesting)
        throw ERTLimitError(TRTLimit::Nesting);
    TRTTable table = MakeTable(rows, cols, settings);
    const TRTDocument content = NewCellContent();
    for (TRTCell& cell : table.Cells)
        cell.Content = content;
    // From the grid, the table fills the width and each cell gets the negated GridCellWidth held
    // within 0..100: 4 columns with no borders or spacing give 25.
    if (fromGrid) {
        table.WidthPercent = 100;
        const int width = -GridCellWidth(settings, cols);
        for (TRTCell& cell : table.Cells)
            cell.WidthPercent = std::clamp(width, 0, 100);
    }
    for (int r = 0; r < rows; ++r)
        table.Cells[size_t(r * cols)].Height = TableFirstCellHeight;
    QTextCursor cursor = m_Editor.textCursor();
    TEditStep step(cursor);
    // Only the anchor is dropped, so the table is written at the caret without removing the
    // selected text.
    cursor.clearSelection();
    QTextCursor at = cursor;
    QTextTable* qtable = m_Editor.WriteTable(at, table);
    // The caret goes into the first cell of the new table.
    m_Editor.setTextCursor(qtable->cellAt(0, 0).firstCursorPosition());
}

bool TTableCommands::OnSelectedCells(const std::function<void(QTextTable&, const TCellRange&)>& change)
{
    QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const TCellRange range = SelectedCells();
    TEditStep step(cursor);
    // The QPointer becomes null if Change deletes the table, so SetCellBorders runs only on a
    // table that still exists.
    const QPointer<QTextTable> guard(table);
    change(*table, range);
    // Cells that came or moved to the table's edge take their border sides (a table losing every row is gone).
    if (guard)
        SetCellBorders(*table);
    return true;
}

QTextTable* TTableCommands::ReplaceTable(QTextTable& old, const TRTTable& table, int& at)
{
    QTextDocument* document = old.document();
    // at is an output holding one before the table's first position, where the table begins; end
    // is one past its last position.
    at = old.firstPosition() - 1;
    const int end = old.lastPosition() + 1;
    // Taking the table out joins the paragraphs before and after it, with the format of either:
    // both get their own back when they are parted again.
    const QTextBlock before = document->findBlock(at);
    const QTextBlockFormat beforeFormat = before.blockFormat();
    // These are read before the removal, because afterwards the two paragraphs are one block.
    const bool beforeIsText = IsTextParagraph(before);
    const QTextBlock after = document->findBlock(end);
    const QTextBlockFormat afterFormat = after.blockFormat();
    // An empty paragraph's text style is the character format of the table's end mark.
    QTextCharFormat afterChars = after.charFormat();
    // Object index and type are cleared so the saved format carries no tie to the removed table's
    // frame.
    afterChars.clearProperty(QTextFormat::ObjectIndex);
    afterChars.clearProperty(QTextFormat::ObjectType);
    QTextCursor cursor(document);
    cursor.setPosition(at);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // A table with no rows or columns is not written back, and nullptr tells the caller the table
    // is gone.
    if (table.Rows == 0 || table.Cols == 0) {
        if (!beforeIsText) {
            // The empty block QTextDocument kept before the table goes with it.
            cursor.setBlockFormat(afterFormat);
            cursor.mergeBlockCharFormat(afterChars);
            return nullptr;
        }
        // Between text paragraphs, the joined block takes the before format, and a new block with
        // the after formats splits it again.
        cursor.setBlockFormat(beforeFormat);
        cursor.insertBlock(afterFormat, afterChars);
        return nullptr;
    }
    // The before paragraph gets its format back, the table is written at the cursor, and the block
    // after it takes the after formats.
    cursor.setBlockFormat(beforeFormat);
    QTextTable* written = m_Editor.WriteTable(cursor, table);
    cursor.setBlockFormat(afterFormat);
    cursor.setBlockCharFormat(afterChars);
    return written;
}

bool TTableCommands::Restructure(const std::function<void(TRTTable&, const TCellRange&)>& change,
                                 const std::function<TTablePlace(TTablePlace, const TCellRange&)>& moved)
{
    const QTextCursor cursor = m_Editor.textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const TCellRange range = SelectedCells();
    // A position becomes a row, a column and an offset from the cell's start, so it survives the
    // rewrite; a position outside any cell gives nothing.
    const auto placeOf = [table](int position) -> std::optional<TTablePlace> {
        const QTextTableCell cell = table->cellAt(position);
        if (!cell.isValid())
            return std::nullopt;
        return TTablePlace{cell.row(), cell.column(), position - cell.firstPosition()};
    };
    const std::optional<TTablePlace> anchor = placeOf(cursor.anchor());
    const std::optional<TTablePlace> position = placeOf(cursor.position());
    // The table is changed as the document's model and written back whole, as loading writes it.
    TRTTable model = FromQTextTable(*table, m_Editor.Styles());
    change(model, range);
    QTextCursor edit = cursor;
    TEditStep step(edit);
    int at = 0;
    QTextTable* written = ReplaceTable(*table, model, at);
    QTextCursor caret(m_Editor.document());
    // When the table is gone or the caret was not in a cell, the caret goes to where the table
    // began.
    if (!written || !position) {
        caret.setPosition(at);
        m_Editor.setTextCursor(caret);
        return true;
    }
    // The selection's ends stay in their cells where those moved; a cell gone leaves its place.
    const auto positionOf = [&](TTablePlace place) {
        // moved maps the old place to the new table, then the row, column and offset are clamped
        // to it: an offset of 10 in a cell holding 4 positions lands at 4.
        place = moved(place, range);
        const QTextTableCell cell = written->cellAt(std::clamp(place.Row, 0, written->rows() - 1),
                                                    std::clamp(place.Col, 0, written->columns() - 1));
        return cell.firstPosition() + std::clamp(place.Offset, 0, cell.lastPosition() - cell.firstPosition());
    };
    // Without an anchor in a cell, the caret is placed with no selection.
    if (anchor)
        caret.setPosition(positionOf(*anchor));
    caret.setPosition(positionOf(*position), anchor ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_Editor.setTextCursor(caret);
    return true;
}

namespace {

// Places after Count new rows at row At.
TTablePlace RowsInserted(TTablePlace place, int at, int count)
{
    // For example, with 2 rows inserted at row 3, a place in row 4 moves to row 6 and one in row 2
    // stays.
    if (place.Row >= at)
        place.Row += count;
    return place;
}

// Places after the rows of the range went: those in them move to where they were.
TTablePlace RowsDeleted(TTablePlace place, int at, int count)
{
    // For example, with rows 1 and 2 deleted (at 1, count 2), row 4 becomes 2, a place in row 2
    // goes to row 1 at offset 0 in its column, and row 0 stays.
    if (place.Row >= at + count)
        place.Row -= count;
    else if (place.Row >= at)
        place = {at, place.Col, 0};
    return place;
}

TTablePlace Transposed(TTablePlace place)
{
    // Swapping the row and column lets the column commands use the row helpers.
    std::swap(place.Row, place.Col);
    return place;
}

} // namespace

void TTableCommands::InsertRowsAbove()
{
    // As many rows are added as the selection spans, and the cell limit is checked before the
    // table changes.
    CheckAddedCells(CurrentTable(), SelectedCells().Rows, 0);
    Restructure(
        [this](TRTTable& table, const TCellRange& range) {
            InsertTableRows(table, range.Row, range.Rows, range.Row, NewCellContent());
        },
        [](TTablePlace place, const TCellRange& range) { return RowsInserted(place, range.Row, range.Rows); });
}

void TTableCommands::InsertRowsBelow()
{
    CheckAddedCells(CurrentTable(), SelectedCells().Rows, 0);
    Restructure(
        [this](TRTTable& table, const TCellRange& range) {
            // The rows go in after the range's last row, at index Row + Rows.
            InsertTableRows(table, range.Row + range.Rows, range.Rows, range.Row + range.Rows - 1, NewCellContent());
        },
        [](TTablePlace place, const TCellRange& range) {
            return RowsInserted(place, range.Row + range.Rows, range.Rows);
        });
}

void TTableCommands::InsertColLeft()
{
    // Columns use the same place helpers as rows, applied to transposed places.
    CheckAddedCells(CurrentTable(), 0, SelectedCells().Cols);
    Restructure(
        [this](TRTTable& table, const TCellRange& range) {
            InsertTableCols(table, range.Col, range.Cols, range.Col, NewCellContent());
        },
        [](TTablePlace place, const TCellRange& range) {
            return Transposed(RowsInserted(Transposed(place), range.Col, range.Cols));
        });
}

void TTableCommands::InsertColRight()
{
    CheckAddedCells(CurrentTable(), 0, SelectedCells().Cols);
    Restructure(
        [this](TRTTable& table, const TCellRange& range) {
            InsertTableCols(table, range.Col + range.Cols, range.Cols, range.Col + range.Cols - 1, NewCellContent());
        },
        [](TTablePlace place, const TCellRange& range) {
            return Transposed(RowsInserted(Transposed(place), range.Col + range.Cols, range.Cols));
        });
}

void TTableCommands::DeleteRows()
{
    Restructure([](TRTTable& table, const TCellRange& range) { DeleteTableRows(table, range.Row, range.Rows); },
                [](TTablePlace place, const TCellRange& range) { return RowsDeleted(place, range.Row, range.Rows); });
}

void TTableCommands::DeleteCols()
{
    Restructure([](TRTTable& table, const TCellRange& range) { DeleteTableCols(table, range.Col, range.Cols); },
                [](TTablePlace place, const TCellRange& range) {
                    // A place in a deleted column moves to the first deleted column at offset 0;
                    // places beyond it shift left by the count.
                    return Transposed(RowsDeleted(Transposed(place), range.Col, range.Cols));
                });
}

void TTableCommands::MergeCells()
{
    // Merging needs a cell selection over more than one place; otherwise nothing changes.
    if (!CanMergeCells())
        return;
    Restructure(
        [](TRTTable& table, const TCellRange& range) {
            MergeTableCells(table, range.Row, range.Col, range.Rows, range.Cols);
        },
        // The caret goes to the start of the merged cell.
        [](TTablePlace place, const TCellRange& range) {
            // A place inside the merged range goes to offset 0 of its top-left cell; places
            // outside it stay.
            const bool inside = place.Row >= range.Row && place.Row < range.Row + range.Rows &&
                                place.Col >= range.Col && place.Col < range.Col + range.Cols;
            return inside ? TTablePlace{range.Row, range.Col, 0} : place;
        });
}

void TTableCommands::SplitCells()
{
    // Splitting needs a merged cell in the range. Places are kept as they were and then clamped to
    // the new table.
    if (!CanSplitCells())
        return;
    Restructure(
        [this](TRTTable& table, const TCellRange& range) {
            SplitTableCells(table, range.Row, range.Col, range.Rows, range.Cols, NewCellContent());
        },
        [](TTablePlace place, const TCellRange&) { return place; });
}

void TTableCommands::FillColor(TRTColor color)
{
    OnSelectedCells([color](QTextTable& table, const TCellRange& range) {
        for (int r = range.Row; r < range.Row + range.Rows; ++r)
            for (int c = range.Col; c < range.Col + range.Cols; ++c) {
                QTextTableCell cell = table.cellAt(r, c);
                // A merged cell covers several places, so it is changed only at its own top-left
                // place, once.
                if (cell.row() != r || cell.column() != c)
                    continue;
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                // RTNoColor clears the background rather than setting a colour.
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
            // Cells are stored row by row, so place (r, c) is at r × Cols + c: (1, 2) in a
            // 3-column table is index 5.
            TRTCell& cell = changed.Cells[size_t(r * changed.Cols + c)];
            cell.BackColor = cells.BackColor;
            cell.WidthPercent = cells.WidthPercent;
            cell.VAlign = cells.VAlign;
        }
    // The table format is set first, then each selected cell's format.
    table->setFormat(TableFormat(changed));
    for (int r = range.Row; r < range.Row + range.Rows; ++r)
        for (int c = range.Col; c < range.Col + range.Cols; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            const TRTCell& wanted = changed.Cells[size_t(r * changed.Cols + c)];
            // The old background is cleared before merging, so a cell ends with a background only
            // where the wanted cell's format gives one.
            format.clearBackground();
            format.merge(TableCellFormat(wanted));
            cell.setFormat(format);
        }
    // Borders are set again for the whole table after the formats change.
    SetCellBorders(*table);
}
