#pragma once

// The table commands of the rich-text editor over QTextTable: inserting a table (from the size grid
// or the dialog), rows and columns, deleting them, merging and splitting cells, the fill colour and
// the table properties. Each command is one undo step of the editor. Rows, columns, merging and
// splitting change the table as a document table (RichTextTables) and write it back whole.

#include "RichTextDocument.h"

#include <QColor>

#include <functional>

class QTextTable;
class QTextTableCell;
class TRichTextEdit;

// A block of cells: the selected cells with every merged cell they touch, or the caret's cell
// without a selection of cells.
struct TCellRange
{
    int Row = 0;
    int Col = 0;
    int Rows = 0;
    int Cols = 0;
};

// A place in a table: a cell's row and column, and a distance into its text.
struct TTablePlace
{
    int Row = 0;
    int Col = 0;
    int Offset = 0;
};

// The first cell of every new row is at least this high.
constexpr int TableFirstCellHeight = 23;

class TTableCommands
{
public:
    explicit TTableCommands(TRichTextEdit& editor) : m_Editor(editor) {}

    // The settings a new table starts with: as wide as the window, a lowered border with raised
    // cells, window-text light colours, no spacing.
    static TRTTable DefaultSettings();
    // The width of each of Cols cells of a table sized from the grid, as a negative percentage.
    static int GridCellWidth(const TRTTable& settings, int cols);

    // Inserts a table at the caret. From the grid the table spans the window and its cells share it
    // (GridCellWidth); from the dialog it keeps the dialog's widths.
    void InsertTable(int rows, int cols, const TRTTable& settings, bool fromGrid);

    // The table of the caret, or none.
    QTextTable* CurrentTable() const;
    // Whether whole cells are selected (a selection that spans cells).
    bool HasSelectedCells() const;
    TCellRange SelectedCells() const;
    // The smallest range holding Range that no merged cell crosses.
    static TCellRange WholeCells(const QTextTable& table, TCellRange range);
    bool SelectionSpansEveryRow() const;
    bool SelectionSpansEveryColumn() const;
    bool CanMergeCells() const;
    bool CanSplitCells() const;

    void InsertRowsAbove();
    void InsertRowsBelow();
    void InsertColLeft();
    void InsertColRight();
    void DeleteRows();
    void DeleteCols();
    void MergeCells();
    void SplitCells();
    // The background of the selected cells (the caret's cell without a selection); no colour clears it.
    void FillColor(TRTColor color);
    // The table's settings and, for the selected cells, their colour, width and alignment.
    void ApplyProperties(const TRTTable& settings, const TRTCell& cells);

private:
    // Runs Change on the caret's table and the selected cells as one undo step; false without a table.
    bool OnSelectedCells(const std::function<void(QTextTable&, const TCellRange&)>& change);
    // Runs Change on the caret's table as a document table and puts the result in its place, as one
    // undo step; Moved tells where a place of the table is then. False without a table.
    bool Restructure(const std::function<void(TRTTable&, const TCellRange&)>& change,
                     const std::function<TTablePlace(TTablePlace, const TCellRange&)>& moved);
    // Puts Table in the place of Old, or only takes Old out when Table has no cells (null then). At:
    // where Old began.
    QTextTable* ReplaceTable(QTextTable& old, const TRTTable& table, int& at);
    // The content of a new cell.
    TRTDocument NewCellContent() const;

    TRichTextEdit& m_Editor;
};
