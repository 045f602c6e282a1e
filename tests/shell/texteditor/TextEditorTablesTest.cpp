// Tests of tables in the rich-text editor: the size grid, the context menu and every table command.

#include "TextEditorSpellingFixture.h"

#include "RichTextBridge.h"
#include "RichTextTables.h"
#include "RichTextWeb.h"
#include "c_TableSizeGrid.h"
#include "f_TableDialogs.h"
#include "u_TableCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextTable>

#include <array>
#include <set>
#include <ostream>
#include <stdexcept>
#include <tuple>

namespace {

using TextEditorTables = TextEditorSpellingFixture;

// Looks only at the document's own blocks, not inside cells. To reach a nested table, the test
// passes a cell's content. Returns null when the document holds no table.
const TRTTable* FirstTable(const TRTDocument& doc)
{
    for (const TRTBlock& block : doc.Blocks)
        if (const auto* table = std::get_if<TRTTable>(&block))
            return table;
    return nullptr;
}

// "Before" then a 3 x 3 table of the letters a to i, then "After". The table's border and the cells'
// differ in width and colour.
TRTDocument TableDocument(int mergedSpan = 1)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("Before"), {}}}});
    TRTTable settings = TTableCommands::DefaultSettings();
    settings.BorderWidth = 3;
    settings.BorderColor = 0xFF2040C0u;
    settings.CellBorderWidth = 1;
    settings.CellBorderColor = 0xFFC04020u;
    TRTTable table = MakeTable(3, 3, settings);
    // Cells are filled row-major, so i = 4 puts "e" in row 1, column 1, and i = 8 puts "i" in the
    // last cell.
    for (int i = 0; i < 9; ++i)
        table.Cells[size_t(i)].Content.Blocks.emplace_back(
            TRTParagraph{0, {TRTRun{0, QString(QChar(u'a' + i)), {}}}});
    // With a span above 1, the first cell reaches across that many columns of the first row.
    // NormalizeTableSpans is then run on the table, as ShapeDocument does after setting spans.
    if (mergedSpan > 1) {
        table.Cells[0].ColSpan = mergedSpan;
        NormalizeTableSpans(table);
    }
    doc.Blocks.emplace_back(std::move(table));
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("After"), {}}}});
    return doc;
}

// Searches only the direct children of the root frame. A table nested in a cell is not found here;
// the nested-table test looks into this table's own child frames for it.
QTextTable* EditorTable(TRichTextEdit& editor)
{
    for (QTextFrame* frame : editor.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

// Selects the cells from (r0, c0) to (r1, c1), or puts the caret in (r0, c0) when they are equal.
void SelectCells(TRichTextEdit& editor, int r0, int c0, int r1, int c1)
{
    QTextTable* table = EditorTable(editor);
    ASSERT_NE(table, nullptr);
    // The anchor sits at the start of the first corner cell and the position at the end of the
    // second. Qt turns a selection spanning cells like this into a rectangular cell selection.
    QTextCursor cursor = table->cellAt(r0, c0).firstCursorPosition();
    if (r1 != r0 || c1 != c0)
        cursor.setPosition(table->cellAt(r1, c1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// The border sides of every cell, row by row: width, style and colour of the top, left, bottom and right.
std::vector<QList<QVariant>> CellBorderSides(const QTextTable& table)
{
    // Four sides (top, left, bottom, right), each with its width, style and brush: twelve
    // properties per cell.
    static const int properties[] = {
        QTextFormat::TableCellTopBorder,         QTextFormat::TableCellTopBorderStyle,
        QTextFormat::TableCellTopBorderBrush,    QTextFormat::TableCellLeftBorder,
        QTextFormat::TableCellLeftBorderStyle,   QTextFormat::TableCellLeftBorderBrush,
        QTextFormat::TableCellBottomBorder,      QTextFormat::TableCellBottomBorderStyle,
        QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorder,
        QTextFormat::TableCellRightBorderStyle,  QTextFormat::TableCellRightBorderBrush};
    std::vector<QList<QVariant>> sides;
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A position covered by a merged cell returns that cell, whose row and column are its
            // top-left. Skipping those lists each merged cell only once.
            if (cell.row() != r || cell.column() != c)
                continue;
            QList<QVariant> values;
            for (int property : properties)
                values << cell.format().property(property);
            sides.push_back(values);
        }
    return sides;
}

// The menu title is compared with its ampersand, as in "T&able". Only the direct items of each
// menu-bar menu are searched, and null means no match.
QAction* MenuCommand(TfrmTextEditor& window, const char* menuTitle, const char* name)
{
    for (QAction* menu : window.Inner().menuBar()->actions())
        if (menu->menu() && menu->text() == QString::fromUtf8(menuTitle))
            for (QAction* action : menu->menu()->actions())
                if (action->objectName() == QLatin1String(name))
                    return action;
    return nullptr;
}

TEST_F(TextEditorTables, SizeGridSharesTheWidthAndTheDialogKeepsItsWidths)
{
    TRTTable noSpacing = TTableCommands::DefaultSettings();
    EXPECT_EQ(noSpacing.CellSpacing, 0);
    EXPECT_EQ(noSpacing.BorderStyle, TRTTableBorder::Lowered);
    EXPECT_EQ(noSpacing.CellBorderStyle, TRTTableBorder::Raised);
    // With no borders and no spacing, three columns share 100 as -33, the integer part of 100 / 3.
    // The grid case below expects a saved cell width of 33.
    EXPECT_EQ(TTableCommands::GridCellWidth(noSpacing, 3), -33);
    // With borders and spacing the cells take a little more than the whole.
    TRTTable bordered = noSpacing;
    bordered.BorderWidth = bordered.CellBorderWidth = 1;
    EXPECT_EQ(TTableCommands::GridCellWidth(bordered, 3), -36);
    bordered.CellSpacing = 2;
    // With spacing 2 the expected value is -(100 + 4 + 6 + 6) / 3 = -116 / 3, which is -38 in
    // integer division.
    EXPECT_EQ(TTableCommands::GridCellWidth(bordered, 3), -(100 + 4 + 6 + 6) / 3);

    struct TCase
    {
        const char* Name;
        bool Grid;
        int TableWidth;
        int CellWidth;
    };
    // The size grid gives a 100% table with 33% cells. The dialog, with its width set to 80, gives
    // an 80% table whose cells carry no width.
    for (const TCase& c : {TCase{"size grid", true, 100, 33}, TCase{"dialog", false, 80, 0}}) {
        SCOPED_TRACE(c.Name);
        Load({});
        Window().show();
        if (c.Grid) {
            Window().TablePopup();
            // SizeTableFromGrid is true once the grid popup is open, and false again after a size
            // is chosen in it.
            EXPECT_TRUE(Window().SizeTableFromGrid());
            // Two rows of three columns, matching the Rows and Cols checked below.
            Window().SizeGrid().Choose(2, 3);
            EXPECT_FALSE(Window().SizeTableFromGrid());
        } else {
            // The hook receives the dialog, fills its fields and answers Accepted, so the insert
            // command goes on as if OK had been pressed.
            Window().OnExecDialog = [](QDialog& dialog) {
                auto& insert = dynamic_cast<TfrmInsertTable&>(dialog);
                insert.RowsBox().setValue(2);
                insert.ColsBox().setValue(3);
                insert.Panel().Width().setValue(80);
                return int(QDialog::Accepted);
            };
            QAction* command = MenuCommand(Window(), "T&able", "rvActionInsertTable");
            ASSERT_NE(command, nullptr);
            command->trigger();
        }
        const TRTStream saved = Saved();
        const TRTTable* table = FirstTable(saved.Document);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Rows, 2);
        EXPECT_EQ(table->Cols, 3);
        EXPECT_EQ(table->WidthPercent, c.TableWidth);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(table->Cells[size_t(i)].WidthPercent, c.CellWidth);
            // Only the first cell of each row, indices 0 and 3, carries TableFirstCellHeight.
            // Every other cell's height is 0.
            EXPECT_EQ(table->Cells[size_t(i)].Height, i % 3 == 0 ? TableFirstCellHeight : 0);
        }
        // Qt has no row height: the first cell's first line is at least that high, so is each row.
        QAbstractTextDocumentLayout* layout = Editor().document()->documentLayout();
        // Asking for the document size makes the layout lay out the document, so the block
        // rectangles read below are current.
        layout->documentSize();
        QTextTable* qtable = EditorTable(Editor());
        ASSERT_NE(qtable, nullptr);
        const auto top = [layout](const QTextBlock& block) { return layout->blockBoundingRect(block).top(); };
        const QTextBlock row0 = qtable->cellAt(0, 0).firstCursorPosition().block();
        const QTextBlock row1 = qtable->cellAt(1, 0).firstCursorPosition().block();
        // Row 1's first block must start at least 23 pixels below row 0's, and the frame must hold
        // at least two such rows.
        EXPECT_GE(top(row1) - top(row0), 23.0);
        EXPECT_GE(layout->frameBoundingRect(qtable).height(), 2 * 23.0);
        // The export gives the cells their width and the first ones their height.
        const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
        // Two occurrences, one for the first cell of each of the two rows.
        EXPECT_EQ(html.count(QStringLiteral("height: 23px")), 2);
        if (c.Grid) {
            // Only the grid case gives the cells a width, so the dialog case has no count to
            // check.
            EXPECT_EQ(html.count(QStringLiteral("width: 33%")), 6);
        }
    }
}

TEST_F(TextEditorTables, ContextMenuHoldsExactlyTheItemsOfTheSituation)
{
    // Every menu starts with these items and ends with `tail`. Only the table part between them
    // changes with the caret or selection.
    const QStringList base = {"ActionCut", "ActionCopy", "ActionPaste", "-", "ActionParagr", "ActionFont", "-"};
    const QStringList tail = {"-", "ActionHyperText"};
    struct TCase
    {
        const char* Name;
        std::function<void()> Place;
        QStringList Table;
    };
    // Whole columns add Delete Columns, whole rows add Delete Rows, and a selection of every cell
    // adds both. A lone caret in a cell gets Split instead of the insert, delete and merge items.
    const std::vector<TCase> cases = {
        {"caret outside a table", [this] { Select(2, 2); }, {}},
        {"caret in a cell", [this] { SelectCells(Editor(), 1, 1, 1, 1); },
         {"rvActionFillColor", "rvActionTableSplitCells", "-", "rvActionTableProperties"}},
        {"a column: every row", [this] { SelectCells(Editor(), 0, 1, 2, 1); },
         {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "-", "rvActionTableInsertColLeft",
          "rvActionTableInsertColRight", "rvActionFillColor", "-", "rvActionTableDeleteCols",
          "rvActionTableMergeCells", "-", "rvActionTableProperties"}},
        {"a row: every column", [this] { SelectCells(Editor(), 1, 0, 1, 2); },
         {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "-", "rvActionTableInsertColLeft",
          "rvActionTableInsertColRight", "rvActionFillColor", "-", "rvActionTableDeleteRows",
          "rvActionTableMergeCells", "-", "rvActionTableProperties"}},
        {"every cell", [this] { SelectCells(Editor(), 0, 0, 2, 2); },
         {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "-", "rvActionTableInsertColLeft",
          "rvActionTableInsertColRight", "rvActionFillColor", "-", "rvActionTableDeleteCols",
          "rvActionTableDeleteRows", "rvActionTableMergeCells", "-", "rvActionTableProperties"}},
        {"a block inside", [this] { SelectCells(Editor(), 0, 0, 1, 1); },
         {"rvActionTableInsertRowsAbove", "rvActionTableInsertRowsBelow", "-", "rvActionTableInsertColLeft",
          "rvActionTableInsertColRight", "rvActionFillColor", "-", "rvActionTableMergeCells", "-",
          "rvActionTableProperties"}},
    };
    Load(TableDocument());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Place();
        Window().PopupMenuPopup();
        EXPECT_EQ(MenuItems(), base + c.Table + tail);
        // Twice gives the same menu.
        Window().PopupMenuPopup();
        EXPECT_EQ(MenuItems(), base + c.Table + tail);
    }
    // A misspelled word under the caret in a cell: the spelling items come first, the table ones after.
    Load(TableDocument());
    Window().show();
    QTextTable* table = EditorTable(Editor());
    QTextCursor cell = table->cellAt(1, 1).firstCursorPosition();
    // Cell (1, 1) held "e", so its text becomes "tehe". The caret is then put back at the cell's
    // start, on that word.
    cell.insertText(QStringLiteral("teh"));
    Editor().setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    Window().PopupMenuPopup();
    const QStringList items = MenuItems();
    // The guard keeps the mid() calls below meaningful. The nine suggestions plus the spelling
    // items and the table menu need more than 13 entries.
    ASSERT_GT(items.size(), 13);
    EXPECT_EQ(items.mid(0, 9), QStringList(9, QStringLiteral("Suggestion")));
    const QStringList rest = QStringList{"-", "IgnoreAll", "AddToDictionary", "-"} + base +
                             QStringList{"rvActionFillColor", "rvActionTableSplitCells", "-", "rvActionTableProperties"} +
                             tail;
    EXPECT_EQ(items.mid(9), rest);
}

TEST_F(TextEditorTables, EachCommandIsOneUndoStepAndSurvivesOkLoadingAndExport)
{
    struct TCase
    {
        const char* Name;
        const char* Action;
        int Span;               // a merged first cell of this span in the loaded table
        int R0, C0, R1, C1;     // the cells selected
        int Rows, Cols;         // after the command
        int TdCount;            // cells written by the export
        const char* Html;       // a piece of the export
    };
    // Worked cases on the 3 x 3 table: two selected rows inserted below give 5 rows and 15 cells.
    // Deleting rows 0 and 1 leaves the row "g h i". Merging the 2 x 2 corner leaves 9 - 4 + 1 = 6
    // cells.
    const std::vector<TCase> cases = {
        {"rows above", "rvActionTableInsertRowsAbove", 1, 1, 0, 1, 0, 4, 3, 12, "<tr>"},
        {"rows below", "rvActionTableInsertRowsBelow", 1, 0, 0, 1, 0, 5, 3, 15, "<tr>"},
        {"column left", "rvActionTableInsertColLeft", 1, 0, 1, 0, 1, 3, 4, 12, "<td"},
        {"column right", "rvActionTableInsertColRight", 1, 0, 0, 0, 0, 3, 4, 12, "<td"},
        {"delete rows", "rvActionTableDeleteRows", 1, 0, 0, 1, 2, 1, 3, 3, ">g</span>"},
        {"delete columns", "rvActionTableDeleteCols", 1, 0, 0, 2, 1, 3, 1, 3, ">c</span>"},
        {"merge", "rvActionTableMergeCells", 1, 0, 0, 1, 1, 3, 3, 6, "colspan=\"2\" rowspan=\"2\""},
        {"split", "rvActionTableSplitCells", 3, 0, 0, 0, 0, 3, 3, 9, ">a</span>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // For "split", a span of 3 makes the whole first row one cell. Splitting it brings back 9
        // cells with "a" in the first.
        const TRTDocument original = TableDocument(c.Span);
        Load(original);
        // The bytes before the command, compared after the undo below.
        const QByteArray before = Editor().SaveStream();
        SelectCells(Editor(), c.R0, c.C0, c.R1, c.C1);
        QAction* command = MenuCommand(Window(), "T&able", c.Action);
        ASSERT_NE(command, nullptr);
        // The action must be enabled for this selection before it is triggered.
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        const TRTStream saved = Saved();
        const TRTTable* table = FirstTable(saved.Document);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Rows, c.Rows);
        EXPECT_EQ(table->Cols, c.Cols);
        EXPECT_EQ(table->BorderStyle, TRTTableBorder::Lowered);
        const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
        EXPECT_EQ(html.count(QStringLiteral("<td")), c.TdCount);
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.Html))) << html.toStdString();
        // The cells show the borders the same table shows when loaded: those now on the table's edge
        // take its border.
        QTextDocument loaded;
        // The saved model is turned into a new Qt document, so the live table's borders can be
        // compared with those of a freshly loaded one.
        ToQTextDocument(saved.Document, saved.Styles, loaded);
        QTextTable* fresh = nullptr;
        for (QTextFrame* frame : loaded.rootFrame()->childFrames())
            fresh = fresh ? fresh : qobject_cast<QTextTable*>(frame);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(CellBorderSides(*EditorTable(Editor())), CellBorderSides(*fresh));

        // OK writes the stream; loading it again gives the same text and the same bytes.
        Window().OKButton().click();
        const QByteArray written = m_Stream.data();
        LoadBytes(written);
        EXPECT_EQ(Editor().SaveStream(), written);
        const TRTStream again = Saved();
        EXPECT_EQ(RichTextBodyHTML(again.Document, again.Styles, {}), html);

        // Undo takes the command back whole.
        Load(original);
        SelectCells(Editor(), c.R0, c.C0, c.R1, c.C1);
        command->trigger();
        Window().Action(QStringLiteral("ActionUndo"))->trigger();
        EXPECT_EQ(Editor().SaveStream(), before);
        // No undo left after one undo means the command pushed exactly one step and loading left
        // no undo history behind.
        EXPECT_FALSE(Editor().document()->isUndoAvailable());
    }
}

TEST_F(TextEditorTables, TheTableCommandsFollowTheTableAfterACommandThatKeepsTheCaretWhereItWas)
{
    // The caret stays in the first cell, at the same place of the text, after each of these.
    Load(TableDocument(3));
    for (const char* name : {"rvActionTableInsertRowsBelow", "rvActionTableInsertColRight",
                             "rvActionTableSplitCells", "rvActionTableInsertRowsBelow"}) {
        SCOPED_TRACE(name);
        // The caret is put back in cell (0, 0) before each command. Each command must leave it
        // there, so the next one applies to the same cell.
        SelectCells(Editor(), 0, 0, 0, 0);
        QAction* command = MenuCommand(Window(), "T&able", name);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
    }
    const TRTStream saved = Saved();
    ASSERT_NE(FirstTable(saved.Document), nullptr);
    EXPECT_EQ(FirstTable(saved.Document)->Rows, 5);
    EXPECT_EQ(FirstTable(saved.Document)->Cols, 6);
}

TEST_F(TextEditorTables, FillColorAndPropertiesChangeTheCellsAndTheTableInOneStep)
{
    Load(TableDocument());
    // Cells (0, 0) and (0, 1), indices 0 and 1 of the saved table.
    SelectCells(Editor(), 0, 0, 0, 1);
    // The hook stands for the colour chooser: it sets the colour and returns true, as if a colour
    // had been chosen.
    Window().OnChooseFillColor = [](TRTColor& color) {
        color = 0xFFFFE0A0u;
        return true;
    };
    const QByteArray before = Editor().SaveStream();
    Window().Action(QStringLiteral("rvActionFillColor"))->trigger();
    TRTStream saved = Saved();
    const TRTTable* table = FirstTable(saved.Document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Cells[0].BackColor, 0xFFFFE0A0u);
    EXPECT_EQ(table->Cells[1].BackColor, 0xFFFFE0A0u);
    // The third cell of the row was not selected, so it keeps no colour.
    EXPECT_EQ(table->Cells[2].BackColor, RTNoColor);

    // Caret only, in cell (1, 1), which is index 4 of the saved cells.
    SelectCells(Editor(), 1, 1, 1, 1);
    Window().OnExecDialog = [](QDialog& dialog) {
        auto& properties = dynamic_cast<TfrmTableProperties&>(dialog);
        properties.Panel().Width().setValue(70);
        properties.Panel().BorderWidth().setValue(2);
        properties.Panel().CellBorderWidth().setValue(1);
        properties.Panel().CellSpacing().setValue(3);
        // Index 2 of the vertical-alignment box must give Bottom, as checked on cell 4.
        properties.VAlign().setCurrentIndex(2);
        properties.CellWidth().setValue(40);
        return int(QDialog::Accepted);
    };
    const QByteArray filled = Editor().SaveStream();
    Window().Action(QStringLiteral("rvActionTableProperties"))->trigger();
    saved = Saved();
    table = FirstTable(saved.Document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->WidthPercent, 70);
    EXPECT_EQ(table->BorderWidth, 2);
    EXPECT_EQ(table->CellBorderWidth, 1);
    EXPECT_EQ(table->CellSpacing, 3);
    EXPECT_EQ(table->Cells[4].VAlign, TRTCellVAlign::Bottom);
    EXPECT_EQ(table->Cells[4].WidthPercent, 40);
    // The cell to the left, not under the caret, keeps its Top alignment and is not changed by the
    // dialog.
    EXPECT_EQ(table->Cells[3].VAlign, TRTCellVAlign::Top);
    const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
    // The table's Lowered style is exported as "inset" and the cells' Raised style as "outset",
    // with the widths set in the dialog.
    EXPECT_TRUE(html.contains(QStringLiteral("border: 2px inset"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("border: 1px outset")));
    EXPECT_TRUE(html.contains(QStringLiteral("border-spacing: 3px")));
    EXPECT_TRUE(html.contains(QStringLiteral("vertical-align: bottom")));
    // Each of the two commands is one undo step.
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    // The first undo takes back only the properties change, the second only the fill.
    EXPECT_EQ(Editor().SaveStream(), filled);
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    EXPECT_EQ(Editor().SaveStream(), before);
    EXPECT_FALSE(Editor().document()->isUndoAvailable());
}

// ---------------------------------------------------------------------------------------------
// Table shapes x commands x carets

// A cell of a table as the tests see it: its place, spans and text (paragraphs joined by "|").
struct TCellPlace
{
    int Row = 0;
    int Col = 0;
    int Rows = 1;
    int Cols = 1;
    QString Text;
    bool operator==(const TCellPlace&) const = default;
    // Orders by place only; spans and text are ignored. This is the row-major order GridOf
    // produces.
    bool operator<(const TCellPlace& other) const { return std::tie(Row, Col) < std::tie(other.Row, other.Col); }
};

std::ostream& operator<<(std::ostream& out, const TCellPlace& cell)
{
    return out << "(" << cell.Row << "," << cell.Col << " " << cell.Rows << "x" << cell.Cols << " \""
               << cell.Text.toStdString() << "\")";
}

struct TGrid
{
    int Rows = 0;
    int Cols = 0;
    std::vector<TCellPlace> Cells;   // sorted by place
    bool operator==(const TGrid&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TGrid& grid)
{
    out << grid.Rows << "x" << grid.Cols << ":";
    for (const TCellPlace& cell : grid.Cells)
        out << " " << cell;
    return out;
}

// Concatenates the run texts of each paragraph of the content. Pictures and nested tables add
// nothing, and empty paragraphs are dropped. For example, paragraphs "a", "" and "b" give "a|b",
// and an empty cell gives an empty string.
QString ContentText(const TRTDocument& content)
{
    QStringList paragraphs;
    for (const TRTBlock& block : content.Blocks)
        if (const auto* paragraph = std::get_if<TRTParagraph>(&block)) {
            QString text;
            for (const TRTItem& item : paragraph->Items)
                if (const auto* run = std::get_if<TRTRun>(&item))
                    text += run->Text;
            paragraphs << text;
        }
    paragraphs.removeAll(QString());
    return paragraphs.join(QLatin1Char('|'));
}

TGrid GridOf(const TRTTable& table)
{
    // TableCellOwners gives, for each grid position, the index of the cell covering it. Only
    // positions that own themselves are cells of their own, taken in row-major order, so the list
    // stays sorted.
    TGrid grid{table.Rows, table.Cols, {}};
    const std::vector<int> owners = TableCellOwners(table);
    for (int i = 0; i < int(table.Cells.size()); ++i)
        if (owners[size_t(i)] == i) {
            const TRTCell& cell = table.Cells[size_t(i)];
            // Place from the index: in a 5-column table, index 12 is row 2, column 2.
            grid.Cells.push_back({i / table.Cols, i % table.Cols, cell.RowSpan, cell.ColSpan, ContentText(cell.Content)});
        }
    return grid;
}

struct TShape
{
    const char* Name;
    int Rows;
    int Cols;
    std::vector<TCellPlace> Blocks;   // merged cells: place and spans
};

const std::vector<TShape>& Shapes()
{
    // Each entry of Blocks is a merged cell given as row, column, rows and columns. For example,
    // {2, 3, 2, 2} in the 6 x 5 table covers rows 2–3 and columns 3–4, up to the right edge.
    static const std::vector<TShape> shapes = {
        {"a 2x2 block inside", 6, 5, {{2, 3, 2, 2, {}}}},
        {"a row of three", 4, 4, {{1, 0, 1, 3, {}}}},
        {"a column of three", 4, 4, {{0, 2, 3, 1, {}}}},
        {"three blocks", 5, 5, {{0, 0, 2, 2, {}}, {2, 2, 3, 3, {}}, {3, 0, 2, 1, {}}}},
        {"a whole row and a whole column", 4, 4, {{0, 0, 1, 4, {}}, {1, 3, 3, 1, {}}}},
    };
    return shapes;
}

// "Before" centred, the shape's table with its position as text in every cell ("2.3"), paragraph
// styles and text styles varying from cell to cell, then "After" indented.
TRTDocument ShapeDocument(const TShape& shape)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{2, {TRTRun{0, QStringLiteral("Before"), {}}}});
    TRTTable table = MakeTable(shape.Rows, shape.Cols, TTableCommands::DefaultSettings());
    // Every cell holds its place as text, with a paragraph style of (r + c) % 4 and a text style
    // of (r * c) % 2. For example, cell (2, 3) holds "2.3" in paragraph style 1 and text style 0.
    for (int r = 0; r < shape.Rows; ++r)
        for (int c = 0; c < shape.Cols; ++c)
            table.Cells[size_t(r * shape.Cols + c)].Content.Blocks.emplace_back(
                TRTParagraph{(r + c) % 4, {TRTRun{(r * c) % 2, QStringLiteral("%1.%2").arg(r).arg(c), {}}}});
    for (const TCellPlace& block : shape.Blocks) {
        TRTCell& cell = table.Cells[size_t(block.Row * shape.Cols + block.Col)];
        cell.RowSpan = block.Rows;
        cell.ColSpan = block.Cols;
    }
    // Normalized after all the spans are set, as TableDocument does after setting its span.
    NormalizeTableSpans(table);
    doc.Blocks.emplace_back(std::move(table));
    doc.Blocks.emplace_back(TRTParagraph{3, {TRTRun{1, QStringLiteral("After"), {}}}});
    return doc;
}

bool Contains(const TCellPlace& outer, const TCellPlace& inner)
{
    // Rectangles are half-open: a cell of 2 rows starting at row 1 covers rows 1 and 2, so its
    // bottom edge is 3.
    return inner.Row >= outer.Row && inner.Col >= outer.Col && inner.Row + inner.Rows <= outer.Row + outer.Rows &&
           inner.Col + inner.Cols <= outer.Col + outer.Cols;
}

bool Overlaps(const TCellPlace& a, const TCellPlace& b)
{
    return a.Row < b.Row + b.Rows && b.Row < a.Row + a.Rows && a.Col < b.Col + b.Cols && b.Col < a.Col + a.Cols;
}

// Returns a reference into grid.Cells, so the grid must outlive it. Throws when no cell covers the
// place.
const TCellPlace& CellAt(const TGrid& grid, int row, int col)
{
    for (const TCellPlace& cell : grid.Cells)
        if (Contains(cell, {row, col, 1, 1, {}}))
            return cell;
    throw std::logic_error("no cell");
}

// The cells a command works on: the rectangle of the two corner cells, grown until no merged cell
// crosses its edge.
TCellPlace CommandRange(const TGrid& grid, int r0, int c0, int r1, int c1)
{
    const TCellPlace& a = CellAt(grid, r0, c0);
    const TCellPlace& b = CellAt(grid, r1, c1);
    TCellPlace range{std::min(a.Row, b.Row), std::min(a.Col, b.Col), 0, 0, {}};
    range.Rows = std::max(a.Row + a.Rows, b.Row + b.Rows) - range.Row;
    range.Cols = std::max(a.Col + a.Cols, b.Col + b.Cols) - range.Col;
    // Each growth can reach further merged cells, so the scan repeats until a pass grows nothing.
    // For example, on "a 2x2 block inside", corners (1, 3) and (2, 2) start as rows 1–2 and
    // columns 2–3. The block at (2, 3) crosses that edge, so the range grows to rows 1–3 and
    // columns 2–4.
    for (bool grown = true; grown;) {
        grown = false;
        for (const TCellPlace& cell : grid.Cells)
            if (Overlaps(cell, range) && !Contains(range, cell)) {
                const int bottom = std::max(range.Row + range.Rows, cell.Row + cell.Rows);
                const int right = std::max(range.Col + range.Cols, cell.Col + cell.Cols);
                range.Row = std::min(range.Row, cell.Row);
                range.Col = std::min(range.Col, cell.Col);
                range.Rows = bottom - range.Row;
                range.Cols = right - range.Col;
                grown = true;
            }
    }
    return range;
}

struct TCommand
{
    const char* Action;
    // What the command does to the table as the document's model, on the range; Selected: whether the
    // range is a selection of cells.
    std::function<void(TRTTable&, const TCellPlace&, bool selected)> Change;
};

const std::vector<TCommand>& Commands()
{
    // What new cells hold does not show in the grid: their styles are checked apart.
    static const TRTDocument fresh;
    // Inserts add as many rows or columns as the range spans. The row or column given last is the
    // range's first one for above or left, and its last one for below or right.
    static const std::vector<TCommand> commands = {
        {"rvActionTableInsertRowsAbove",
         [](TRTTable& t, const TCellPlace& r, bool) { InsertTableRows(t, r.Row, r.Rows, r.Row, fresh); }},
        {"rvActionTableInsertRowsBelow",
         [](TRTTable& t, const TCellPlace& r, bool) {
             InsertTableRows(t, r.Row + r.Rows, r.Rows, r.Row + r.Rows - 1, fresh);
         }},
        {"rvActionTableInsertColLeft",
         [](TRTTable& t, const TCellPlace& r, bool) { InsertTableCols(t, r.Col, r.Cols, r.Col, fresh); }},
        {"rvActionTableInsertColRight",
         [](TRTTable& t, const TCellPlace& r, bool) {
             InsertTableCols(t, r.Col + r.Cols, r.Cols, r.Col + r.Cols - 1, fresh);
         }},
        {"rvActionTableDeleteRows", [](TRTTable& t, const TCellPlace& r, bool) { DeleteTableRows(t, r.Row, r.Rows); }},
        {"rvActionTableDeleteCols", [](TRTTable& t, const TCellPlace& r, bool) { DeleteTableCols(t, r.Col, r.Cols); }},
        {"rvActionTableMergeCells",
         [](TRTTable& t, const TCellPlace& r, bool selected) {
             // Only a selection of more than one cell merges.
             int cells = 0;
             // Counts the grid cells lying wholly inside the range. A caret alone, or one merged
             // cell selected on its own, leaves the model unchanged.
             for (const TCellPlace& cell : GridOf(t).Cells)
                 cells += Contains(r, cell) ? 1 : 0;
             if (selected && cells > 1)
                 MergeTableCells(t, r.Row, r.Col, r.Rows, r.Cols);
         }},
        {"rvActionTableSplitCells",
         [](TRTTable& t, const TCellPlace& r, bool) { SplitTableCells(t, r.Row, r.Col, r.Rows, r.Cols, fresh); }},
    };
    return commands;
}

// The carets and selections tried on a shape: the caret in every cell, and every cell selected with
// the cell diagonally after it.
std::vector<std::array<int, 4>> Placings(const TGrid& grid)
{
    std::vector<std::array<int, 4>> placings;
    for (const TCellPlace& cell : grid.Cells) {
        placings.push_back({cell.Row, cell.Col, cell.Row, cell.Col});
        // The corner diagonally past the cell's bottom-right is clamped to the last row and
        // column. When the clamped corner still falls in the same cell, as for the bottom-right
        // cell, only the caret placing is kept.
        const int r1 = std::min(cell.Row + cell.Rows, grid.Rows - 1);
        const int c1 = std::min(cell.Col + cell.Cols, grid.Cols - 1);
        if (!Contains(cell, {r1, c1, 1, 1, {}}))
            placings.push_back({cell.Row, cell.Col, r1, c1});
    }
    return placings;
}

} // namespace

// A text editor with the tables of every shape, on which each command runs from every placing.
class TextEditorTableShapes : public TextEditorSpellingFixture
{
protected:
    // What a check gets: the grid the command should leave, the stream loaded before it and the
    // styles of the caret's paragraph and text, which new cells take.
    struct TOutcome
    {
        TGrid Grid;
        QByteArray Before;
        TRTParaStyle NewParaStyle;
        TRTTextStyle NewTextStyle;
    };

    // Each placing starts from a fresh load of the original document. The expected grid comes from
    // applying the model function to a copy of the table, and the check runs after the editor's
    // action.
    void ForEveryCommandOnEveryShape(const std::function<void(const TOutcome&)>& check)
    {
        for (const TShape& shape : Shapes()) {
            SCOPED_TRACE(shape.Name);
            const TRTDocument original = ShapeDocument(shape);
            const TRTTable& table = *FirstTable(original);
            const TGrid grid = GridOf(table);
            for (const TCommand& command : Commands()) {
                SCOPED_TRACE(command.Action);
                QAction* action = MenuCommand(Window(), "T&able", command.Action);
                ASSERT_NE(action, nullptr);
                for (const auto& [r0, c0, r1, c1] : Placings(grid)) {
                    SCOPED_TRACE(testing::Message() << "cells " << r0 << "," << c0 << " to " << r1 << "," << c1);
                    Load(original);
                    const QByteArray before = Editor().SaveStream();
                    SelectCells(Editor(), r0, c0, r1, c1);
                    // Compared by address within the grid, so two corners inside the same merged
                    // cell count as a caret, not as a selection.
                    const bool selected = &CellAt(grid, r0, c0) != &CellAt(grid, r1, c1);
                    const TCellPlace range = CommandRange(grid, r0, c0, r1, c1);
                    // The caret is in the last cell selected.
                    const TCellPlace& caret = CellAt(grid, r1, c1);
                    // Styles are read from the original table's caret cell, whose first block
                    // ShapeDocument makes a paragraph with one run.
                    const auto& paragraph = std::get<TRTParagraph>(
                        table.Cells[size_t(caret.Row * table.Cols + caret.Col)].Content.Blocks.front());
                    // The command changes the table as the model's functions do; the editor then shows it.
                    TRTTable expected = table;
                    command.Change(expected, range, selected);
                    action->trigger();
                    check({GridOf(expected), before, Sheet().Para(paragraph.Style),
                           Sheet().Text(std::get<TRTRun>(paragraph.Items.front()).Style)});
                    // An ASSERT inside the check only returns from that lambda, so a fatal failure
                    // is looked for here to stop all the loops.
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
};

namespace {

TEST_F(TextEditorTableShapes, EveryCommandKeepsEveryOtherCellInItsRowAndColumn)
{
    ForEveryCommandOnEveryShape([this](const TOutcome& outcome) {
        const TRTStream saved = Saved();
        // When the table loses all its rows or columns, only the paragraphs before and after it
        // remain.
        ASSERT_EQ(saved.Document.Blocks.size(), outcome.Grid.Rows == 0 ? 2u : 3u);
        // The paragraphs around the table keep their text and style.
        const auto& before = std::get<TRTParagraph>(saved.Document.Blocks.front());
        const auto& after = std::get<TRTParagraph>(saved.Document.Blocks.back());
        // The paragraph is wrapped in a document so ContentText can read it.
        EXPECT_EQ(ContentText(TRTDocument{{before}}), QStringLiteral("Before"));
        EXPECT_EQ(saved.Styles.Para(before.Style), Sheet().Para(2));
        EXPECT_EQ(ContentText(TRTDocument{{after}}), QStringLiteral("After"));
        EXPECT_EQ(saved.Styles.Para(after.Style), Sheet().Para(3));
        if (outcome.Grid.Rows > 0) {
            const TRTTable* table = FirstTable(saved.Document);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(GridOf(*table), outcome.Grid);
            // New cells hold an empty paragraph in the caret's styles.
            const std::vector<int> owners = TableCellOwners(*table);
            for (size_t i = 0; i < table->Cells.size(); ++i) {
                const TRTDocument& content = table->Cells[i].Content;
                // Every original cell holds its "r.c" text, so an owner cell with no text is one
                // the command created.
                if (owners[i] != int(i) || !ContentText(content).isEmpty())
                    continue;
                SCOPED_TRACE(i);
                ASSERT_EQ(content.Blocks.size(), 1u);
                const auto& paragraph = std::get<TRTParagraph>(content.Blocks.front());
                EXPECT_EQ(saved.Styles.Para(paragraph.Style), outcome.NewParaStyle);
                ASSERT_EQ(paragraph.Items.size(), 1u);
                EXPECT_EQ(saved.Styles.Text(std::get<TRTRun>(paragraph.Items.front()).Style), outcome.NewTextStyle);
            }
        }
        // One undo step takes it back.
        Window().Action(QStringLiteral("ActionUndo"))->trigger();
        // The outcome's bytes were saved right after loading, so one undo must give them back.
        EXPECT_EQ(Editor().SaveStream(), outcome.Before);
    });
}

TEST_F(TextEditorTableShapes, StoreReloadStoreGivesTheSameBytesAfterEveryCommand)
{
    ForEveryCommandOnEveryShape([this](const TOutcome&) {
        // Saving, loading those bytes and saving again must give the same bytes for each command,
        // shape and placing.
        Window().OKButton().click();
        const QByteArray written = m_Stream.data();
        LoadBytes(written);
        Window().OKButton().click();
        EXPECT_EQ(m_Stream.data(), written);
    });
}

TEST_F(TextEditorTables, ANestedTableChangesAloneAndEveryPictureKeepsItsOwn)
{
    // First in the text, a 2 x 2 table whose first cell holds a GIF and a 2 x 2 table with a merged
    // first row and a PNG; then "After", centred.
    TRTTable inner = MakeTable(2, 2, TTableCommands::DefaultSettings());
    // The first cell spans both columns of the inner table's first row, so Cells[1] is covered and
    // stays empty.
    inner.Cells[0].ColSpan = 2;
    inner.Cells[0].Content.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("in"), {}}}});
    inner.Cells[2].Content.Blocks.emplace_back(TRTParagraph{0, {TextEditorPicture("red.png", 4, 3)}});
    inner.Cells[3].Content.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("x"), {}}}});
    TRTTable outer = MakeTable(2, 2, TTableCommands::DefaultSettings());
    outer.Cells[0].Content.Blocks.emplace_back(TRTParagraph{0, {TextEditorPicture("green.gif", 7, 5)}});
    outer.Cells[0].Content.Blocks.emplace_back(inner);
    for (int i = 1; i < 4; ++i)
        outer.Cells[size_t(i)].Content.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QString::number(i), {}}}});
    TRTDocument doc;
    doc.Blocks.emplace_back(outer);
    doc.Blocks.emplace_back(TRTParagraph{2, {TRTRun{0, QStringLiteral("After"), {}}}});
    Load(doc);

    const auto innerTable = [this]() -> QTextTable* {
        QTextTable* table = EditorTable(Editor());
        // The first child frame of the outer table, which here is the inner table in its first
        // cell.
        return table && !table->childFrames().isEmpty() ? qobject_cast<QTextTable*>(table->childFrames().front())
                                                         : nullptr;
    };
    // Every picture shows its own bytes.
    const auto picturesShowTheirOwn = [this] {
        int pictures = 0;
        // Iterating the document's blocks also walks the blocks inside table cells, nested ones
        // included, so both pictures are reached.
        for (QTextBlock block = Editor().document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                const QTextImageFormat image = format.toImageFormat();
                // The image shown is the document resource named by the image format.
                const QImage shown = Editor().document()->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                // Decoded at the size it is shown: the same size and colour as its own bytes give there.
                const QImage own = DecodePicture(image.property(RTPropPictureBytes).toByteArray(),
                                                 QSize(qRound(image.width()), qRound(image.height())));
                EXPECT_EQ(shown.size(), own.size());
                EXPECT_EQ(shown.pixelColor(0, 0), own.pixelColor(0, 0));
                ++pictures;
            }
        EXPECT_EQ(pictures, 2);
    };
    const auto storedIsStable = [this] {
        Window().OKButton().click();
        const QByteArray written = m_Stream.data();
        LoadBytes(written);
        Window().OKButton().click();
        EXPECT_EQ(m_Stream.data(), written);
    };

    // A column left of the inner table's last cell: the inner table grows, the outer one stays.
    QTextTable* table = innerTable();
    ASSERT_NE(table, nullptr);
    // Inserting a column left of the inner cell (1, 1) gives the inner table 3 columns. Its
    // first-row cell grows to span 3, the old (1, 0) moves to index 3, the new cell takes index 4
    // and the old (1, 1) is at index 5.
    Editor().setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    MenuCommand(Window(), "T&able", "rvActionTableInsertColLeft")->trigger();
    TRTStream saved = Saved();
    // Only the outer table and "After": the column went into the nested table, not into the outer
    // one.
    ASSERT_EQ(saved.Document.Blocks.size(), 2u);
    const TRTTable* outerSaved = FirstTable(saved.Document);
    ASSERT_NE(outerSaved, nullptr);
    EXPECT_EQ(outerSaved->Rows, 2);
    EXPECT_EQ(outerSaved->Cols, 2);
    const TRTTable* innerSaved = FirstTable(outerSaved->Cells[0].Content);
    ASSERT_NE(innerSaved, nullptr);
    EXPECT_EQ(innerSaved->Cols, 3);
    EXPECT_EQ(innerSaved->Cells[0].ColSpan, 3);
    EXPECT_EQ(innerSaved->Cells[3].Content, inner.Cells[2].Content);
    EXPECT_EQ(innerSaved->Cells[5].Content, inner.Cells[3].Content);
    EXPECT_EQ(saved.Styles.Para(std::get<TRTParagraph>(saved.Document.Blocks.back()).Style), Sheet().Para(2));
    picturesShowTheirOwn();
    storedIsStable();

    // Both rows of the inner table: it goes, the outer cell keeps its picture.
    table = innerTable();
    ASSERT_NE(table, nullptr);
    // Selects from the inner table's first cell to its last, now column 2, so both of its rows are
    // chosen.
    QTextCursor rows = table->cellAt(0, 0).firstCursorPosition();
    rows.setPosition(table->cellAt(1, 2).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    Editor().setTextCursor(rows);
    MenuCommand(Window(), "T&able", "rvActionTableDeleteRows")->trigger();
    saved = Saved();
    ASSERT_EQ(saved.Document.Blocks.size(), 2u);
    outerSaved = FirstTable(saved.Document);
    ASSERT_NE(outerSaved, nullptr);
    EXPECT_EQ(FirstTable(outerSaved->Cells[0].Content), nullptr);
    // The picture paragraph that preceded the inner table is kept unchanged in the outer cell.
    EXPECT_EQ(outerSaved->Cells[0].Content.Blocks.front(), outer.Cells[0].Content.Blocks.front());
    storedIsStable();

    // Every row of the outer table: the text is the paragraph after it, in its style.
    SelectCells(Editor(), 0, 0, 1, 1);
    MenuCommand(Window(), "T&able", "rvActionTableDeleteRows")->trigger();
    saved = Saved();
    ASSERT_EQ(saved.Document.Blocks.size(), 1u);
    const auto& after = std::get<TRTParagraph>(saved.Document.Blocks.front());
    EXPECT_EQ(ContentText(TRTDocument{{after}}), QStringLiteral("After"));
    EXPECT_EQ(saved.Styles.Para(after.Style), Sheet().Para(2));
    storedIsStable();
}

TEST_F(TextEditorTables, TableCommandsShowThePicturesOfTheTableWithoutDecodingThemAgain)
{
    // A 2 x 2 table of four pictures, each shown at half its size, then "After".
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    TRTTable table = MakeTable(2, 2, TTableCommands::DefaultSettings());
    for (int i = 0; i < 4; ++i)
        table.Cells[size_t(i)].Content.Blocks.emplace_back(
            TRTParagraph{0, {TRTPicture{TextEditorPng(QSize(60, 40), colors[i]), 30, 20, {}, false}}});
    TRTDocument doc;
    doc.Blocks.emplace_back(table);
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("After"), {}}}});
    Load(doc);
    // Each 60 x 40 picture is shown at 30 x 20. The editor holds four pictures, and their resource
    // names are recorded below.
    ASSERT_EQ(Editor().Pictures().Count(), 4);
    std::set<QString> loaded;
    for (const TShownPicture& picture : ShownPictures(*Editor().document()))
        loaded.insert(picture.Name);
    ASSERT_EQ(loaded.size(), 4u);

    // After each command every picture shows its own bytes at the size it is shown, through the
    // resource it had: nothing is decoded or added again.
    const auto picturesKeepTheirResources = [&] {
        const std::vector<TShownPicture> pictures = ShownPictures(*Editor().document());
        EXPECT_EQ(pictures.size(), 4u);
        for (const TShownPicture& picture : pictures) {
            SCOPED_TRACE(picture.Name.toStdString());
            EXPECT_TRUE(loaded.count(picture.Name));
            const QImage own = DecodePicture(picture.Bytes, picture.Shown);
            EXPECT_EQ(picture.Image.size(), QSize(30, 20));
            EXPECT_EQ(picture.Image.size(), own.size());
            EXPECT_EQ(picture.Image.pixelColor(0, 0), own.pixelColor(0, 0));
        }
        EXPECT_EQ(Editor().Pictures().Count(), 4);
    };
    struct TStep
    {
        const char* Action;
        int R0, C0, R1, C1;
    };
    // Each selection applies to the table as the steps before left it: 2 x 2 becomes 3 x 2, then 4
    // x 2, then 5 x 2, then 5 x 3, then 5 x 4. The merge and split act inside, and the last two
    // deletions take a row and a column the steps added.
    const TStep steps[] = {
        {"rvActionTableInsertRowsBelow", 0, 0, 0, 0}, {"rvActionTableInsertRowsBelow", 0, 0, 0, 0},
        {"rvActionTableInsertRowsAbove", 1, 1, 1, 1}, {"rvActionTableInsertColRight", 0, 1, 0, 1},
        {"rvActionTableInsertColLeft", 0, 0, 0, 0},   {"rvActionTableMergeCells", 0, 1, 1, 2},
        {"rvActionTableSplitCells", 0, 1, 0, 1},      {"rvActionTableDeleteRows", 1, 0, 1, 0},
        {"rvActionTableDeleteCols", 0, 0, 0, 0},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Action);
        SelectCells(Editor(), step.R0, step.C0, step.R1, step.C1);
        QAction* command = MenuCommand(Window(), "T&able", step.Action);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        // After each step all four pictures must still show through their first resource names, at
        // 30 x 20, and the editor's picture count must stay 4.
        picturesKeepTheirResources();
    }
    // Undoing them all shows the pictures as loaded, still through their resources.
    while (Editor().document()->isUndoAvailable())
        Window().Action(QStringLiteral("ActionUndo"))->trigger();
    picturesKeepTheirResources();
    const TRTStream saved = Saved();
    const TRTTable* undone = FirstTable(saved.Document);
    ASSERT_NE(undone, nullptr);
    // The model after all the undos must equal the table that was loaded.
    EXPECT_EQ(*undone, table);
}

} // namespace
