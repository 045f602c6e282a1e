#pragma once

// The structural edits of a table: rows and columns in and out, merging and splitting cells. Each
// keeps every other cell, with its content and settings, in its row and column, around merged cells
// of any shape.
//
// A block of cells handed to them holds whole cells: no merged cell crosses its edge.

#include "RichTextDocument.h"

// Count new rows before row At (0 to Rows). A merged cell across that line grows by them; every new
// cell takes the settings of the cell of row From above or below it in its column, and Content.
void InsertTableRows(TRTTable& table, int at, int count, int from, const TRTDocument& content);
// The same with columns; new cells take the settings of the cell of column From in their row.
void InsertTableCols(TRTTable& table, int at, int count, int from, const TRTDocument& content);

// Removes Count rows from row At. A merged cell loses the rows it had there and keeps its content and
// settings, starting at the first row it keeps; a cell with no row left goes. Removing every row
// leaves a table of no rows and no cells.
void DeleteTableRows(TRTTable& table, int at, int count);
void DeleteTableCols(TRTTable& table, int at, int count);

// Makes the block one cell with the settings of its first cell: the content of its cells that hold
// something, one after the other in row order (the first cell's own when none does).
void MergeTableCells(TRTTable& table, int row, int col, int rows, int cols);
// Splits every merged cell of the block into single cells: the cell keeps its content, the others it
// covered take its settings and Content.
void SplitTableCells(TRTTable& table, int row, int col, int rows, int cols, const TRTDocument& content);

// Whether a cell's content shows nothing: no text, picture, line break or table.
bool IsEmptyCellContent(const TRTDocument& content);
