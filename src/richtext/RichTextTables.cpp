// The structural edits of a rich-text table: rows and columns in and out, merging and splitting cells.

#include "RichTextTables.h"

#include <algorithm>

namespace {

// A cell that is no covered one, at its place in the grid.
struct TPlacedCell
{
    // Row and Col give the cell's top-left slot in the grid. Its RowSpan and ColSpan say how far
    // it reaches down and right from that slot.
    int Row = 0;
    int Col = 0;
    TRTCell Cell;
};

// The cells of the table at their places, in row order; the table keeps its grid of emptied cells.
std::vector<TPlacedCell> TakeCells(TRTTable& table)
{
    // owners maps each grid slot to the index of the cell whose area holds it. A slot that is its
    // own owner is a cell's top-left slot, so only those cells are moved out. The cells left in
    // the table are moved-from, so every caller follows with PutCells.
    const std::vector<int> owners = TableCellOwners(table);
    std::vector<TPlacedCell> cells;
    for (int i = 0; i < int(table.Cells.size()); ++i)
        if (owners[size_t(i)] == i)
            cells.push_back({i / table.Cols, i % table.Cols, std::move(table.Cells[size_t(i)])});
    return cells;
}

// Makes the table a grid of Rows x Cols holding the cells at their places; covered cells are empty.
void PutCells(TRTTable& table, int rows, int cols, std::vector<TPlacedCell>& cells)
{
    table.Rows = rows;
    table.Cols = cols;
    // Every slot is reset to a default cell, so covered slots come out empty. Each placed cell
    // must lie inside rows x cols, or its index runs past the vector.
    table.Cells.assign(size_t(rows) * size_t(cols), TRTCell{});
    for (TPlacedCell& placed : cells)
        table.Cells[size_t(placed.Row * cols + placed.Col)] = std::move(placed.Cell);
}

// A single new cell with the settings of Like.
TRTCell NewCell(const TRTCell& like, const TRTDocument& content)
{
    // Only the look is copied. The spans keep their defaults and the content comes from the
    // argument, so a new cell never inherits a merge.
    TRTCell cell;
    cell.BackColor = like.BackColor;
    cell.WidthPercent = like.WidthPercent;
    cell.Height = like.Height;
    cell.VAlign = like.VAlign;
    cell.Content = content;
    return cell;
}

// Rows become columns: the column edits are the row edits of the transposed table.
void Transpose(TRTTable& table)
{
    // Both each cell's place and spans and the grid's size are swapped. A 2x3 table with a
    // two-column cell at (0,1) becomes 3x2 with a two-row cell at (1,0).
    std::vector<TPlacedCell> cells = TakeCells(table);
    for (TPlacedCell& placed : cells) {
        std::swap(placed.Row, placed.Col);
        std::swap(placed.Cell.RowSpan, placed.Cell.ColSpan);
    }
    // table.Cols and table.Rows are read as arguments before PutCells overwrites them.
    PutCells(table, table.Cols, table.Rows, cells);
}

// Only the cell's top-left slot is tested against the block. A cell that starts inside but reaches
// out still counts as inside.
bool Inside(const TPlacedCell& placed, int row, int col, int rows, int cols)
{
    return placed.Row >= row && placed.Row < row + rows && placed.Col >= col && placed.Col < col + cols;
}

} // namespace

// A document with no blocks counts as empty, as does one made only of paragraphs with no items.
// Any block that is not a paragraph, or any item that is not a text-less run, makes it non-empty.
bool IsEmptyCellContent(const TRTDocument& content)
{
    for (const TRTBlock& block : content.Blocks) {
        const auto* paragraph = std::get_if<TRTParagraph>(&block);
        if (!paragraph)
            return false;
        for (const TRTItem& item : paragraph->Items) {
            const auto* run = std::get_if<TRTRun>(&item);
            if (!run || !run->Text.isEmpty())
                return false;
        }
    }
    return true;
}

void InsertTableRows(TRTTable& table, int at, int count, int from, const TRTDocument& content)
{
    // A table with no rows has no row to copy settings from. At equal to Rows appends after the
    // last row.
    if (count <= 0 || at < 0 || at > table.Rows || table.Rows == 0)
        return;
    // From is clamped, not rejected: From 7 in a 4-row table takes row 3.
    from = std::clamp(from, 0, table.Rows - 1);
    const std::vector<int> owners = TableCellOwners(table);
    std::vector<TRTCell> likes;
    for (int c = 0; c < table.Cols; ++c)
        likes.push_back(NewCell(table.Cells[size_t(owners[size_t(from * table.Cols + c)])], {}));
    // Marks the columns whose slots in the new rows fall inside a merged cell that grows across
    // line At. No new cell goes there.
    std::vector<bool> spanned(size_t(table.Cols), false);
    std::vector<TPlacedCell> cells = TakeCells(table);
    for (TPlacedCell& placed : cells) {
        if (placed.Row >= at) {
            placed.Row += count;
        } else if (placed.Row + placed.Cell.RowSpan > at) {
            // The cell starts above At and ends below it: a cell at row 1 with RowSpan 2 meets At
            // 2 (1+2 > 2) and grows to RowSpan 3. A cell ending exactly at At is left as it was.
            placed.Cell.RowSpan += count;
            for (int c = placed.Col; c < placed.Col + placed.Cell.ColSpan; ++c)
                spanned[size_t(c)] = true;
        }
    }
    // New cells are pushed after the existing ones. PutCells places them by position, so this
    // order does not matter.
    for (int r = at; r < at + count; ++r)
        for (int c = 0; c < table.Cols; ++c)
            if (!spanned[size_t(c)])
                cells.push_back({r, c, NewCell(likes[size_t(c)], content)});
    PutCells(table, table.Rows + count, table.Cols, cells);
}

void InsertTableCols(TRTTable& table, int at, int count, int from, const TRTDocument& content)
{
    // At, Count and From now count columns. The Rows == 0 check of InsertTableRows then rejects a
    // table with no columns.
    Transpose(table);
    InsertTableRows(table, at, count, from, content);
    Transpose(table);
}

void DeleteTableRows(TRTTable& table, int at, int count)
{
    // Unlike insertion, At equal to Rows is rejected here.
    if (count <= 0 || at < 0 || at >= table.Rows)
        return;
    // Count is clipped to the rows that exist: with Rows 5 and At 3, a Count of 10 becomes 2.
    count = std::min(count, table.Rows - at);
    // Removing every row also drops the columns, since a grid of zero rows keeps no cells.
    if (count == table.Rows) {
        table.Rows = table.Cols = 0;
        table.Cells.clear();
        return;
    }
    std::vector<TPlacedCell> kept;
    for (TPlacedCell& placed : TakeCells(table)) {
        // lost is the overlap of the cell's rows [Row, Row+RowSpan) with [At, At+Count). For a
        // cell at row 2 with span 3 and At 3, Count 1: min(5,4) - max(2,3) = 1.
        const int lost = std::max(0, std::min(placed.Row + placed.Cell.RowSpan, at + count) - std::max(placed.Row, at));
        if (lost == placed.Cell.RowSpan)
            continue;
        // Rows from At on move up; a cell that lost its first rows starts where they were.
        if (placed.Row >= at)
            placed.Row = std::max(at, placed.Row - count);
        // For a cell at row 2, span 3, deleting rows 1 to 2: lost = min(5,3) - max(2,1) = 1. Row
        // becomes max(1, 0) = 1 and RowSpan 2.
        placed.Cell.RowSpan -= lost;
        kept.push_back(std::move(placed));
    }
    PutCells(table, table.Rows - count, table.Cols, kept);
}

void DeleteTableCols(TRTTable& table, int at, int count)
{
    // This test is on columns. The transposed call repeats it against its rows.
    if (count <= 0 || at < 0 || at >= table.Cols)
        return;
    Transpose(table);
    DeleteTableRows(table, at, count);
    Transpose(table);
}

void MergeTableCells(TRTTable& table, int row, int col, int rows, int cols)
{
    // A block reaching past the grid leaves the table unchanged.
    if (row < 0 || col < 0 || rows <= 0 || cols <= 0 || row + rows > table.Rows || col + cols > table.Cols)
        return;
    std::vector<TPlacedCell> cells = TakeCells(table);
    const auto first = std::find_if(cells.begin(), cells.end(),
                                    [&](const TPlacedCell& placed) { return placed.Row == row && placed.Col == col; });
    // No cell starts at the block's corner, so a merged cell reaches in from outside. The cells
    // are put back unchanged, as TakeCells had already emptied the table.
    if (first == cells.end()) {
        PutCells(table, table.Rows, table.Cols, cells);
        return;
    }
    TRTDocument merged;
    std::vector<TPlacedCell> kept;
    // Cells come in row order, so non-empty contents join in that order. Every cell starting in
    // the block is dropped.
    for (TPlacedCell& placed : cells) {
        if (!Inside(placed, row, col, rows, cols)) {
            kept.push_back(std::move(placed));
            continue;
        }
        if (!IsEmptyCellContent(placed.Cell.Content))
            for (TRTBlock& block : placed.Cell.Content.Blocks)
                merged.Blocks.push_back(std::move(block));
    }
    // first still points into cells. Its blocks were moved out only if its content was non-empty,
    // and then merged is non-empty and first's content goes unused. Its settings are untouched
    // either way.
    TRTCell cell = NewCell(first->Cell, merged.IsEmpty() ? first->Cell.Content : merged);
    cell.RowSpan = rows;
    cell.ColSpan = cols;
    kept.push_back({row, col, std::move(cell)});
    PutCells(table, table.Rows, table.Cols, kept);
}

void SplitTableCells(TRTTable& table, int row, int col, int rows, int cols, const TRTDocument& content)
{
    std::vector<TPlacedCell> cells = TakeCells(table);
    // count is fixed so the loop never visits cells pushed during it. Each cell's values are read
    // into locals before push_back, which may reallocate the vector.
    const size_t count = cells.size();
    for (size_t i = 0; i < count; ++i) {
        if (!Inside(cells[i], row, col, rows, cols))
            continue;
        const int top = cells[i].Row;
        const int left = cells[i].Col;
        const int bottom = top + cells[i].Cell.RowSpan;
        const int right = left + cells[i].Cell.ColSpan;
        // A single cell makes the loops see only its own slot and add nothing. A 2x3 merged cell
        // at (1,1) adds five cells: (1,2), (1,3), (2,1), (2,2) and (2,3).
        cells[i].Cell.RowSpan = cells[i].Cell.ColSpan = 1;
        const TRTCell like = NewCell(cells[i].Cell, content);
        for (int r = top; r < bottom; ++r)
            for (int c = left; c < right; ++c)
                if (r != top || c != left)
                    cells.push_back({r, c, like});
    }
    PutCells(table, table.Rows, table.Cols, cells);
}
