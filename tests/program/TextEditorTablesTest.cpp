/*
 * Checks the text editor's tables through the window: inserting from the size grid or the dialog,
 * the context menu built for each kind of caret or cell selection, the table commands with their
 * undo, OK-saving and export, and the fill colour and properties commands. Each case loads a model
 * document through the fixture, selects cells in the editor's QTextTable, triggers the command
 * from the Table menu or the window's actions, and then reads the result back with Saved(). The
 * export is checked with RichTextBodyHTML, and the borders with a QTextDocument rebuilt from the
 * saved model. Dialogs and the colour chooser are answered through the window's OnExecDialog and
 * OnChooseFillColor hooks, so no modal window waits for input.
 */
#include "TextEditorSpellingFixture.h"

#include "RichTextBridge.h"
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

namespace {

using TextEditorTables = TextEditorSpellingFixture;

// Searches only the document's top-level blocks and returns the first table in order, or nullptr
// when there is none.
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
    // Cells are filled in row-major order with the letters 'a' + i, so cell 4 (row 1, column 1)
    // holds "e" and cell 6 (row 2, column 0) holds "g".
    for (int i = 0; i < 9; ++i)
        table.Cells[size_t(i)].Content.Blocks.emplace_back(
            TRTParagraph{0, {TRTRun{0, QString(QChar(u'a' + i)), {}}}});
    // Only the first cell's ColSpan is set; NormalizeTableSpans is left to bring the rest of the
    // table into line with it. Span 3 is the value the split case loads.
    if (mergedSpan > 1) {
        table.Cells[0].ColSpan = mergedSpan;
        NormalizeTableSpans(table);
    }
    doc.Blocks.emplace_back(std::move(table));
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, QStringLiteral("After"), {}}}});
    return doc;
}

QTextTable* EditorTable(TRichTextEdit& editor)
{
    // Looks only at the root frame's direct children and returns the first table found.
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
    QTextCursor cursor = table->cellAt(r0, c0).firstCursorPosition();
    // The anchor stays at the start of the first cell and the position moves to the end of the
    // last one with KeepAnchor, which makes the selection span those cells.
    if (r1 != r0 || c1 != c0)
        cursor.setPosition(table->cellAt(r1, c1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// The border sides of every cell, row by row: width, style and colour of the top, left, bottom and right.
std::vector<QList<QVariant>> CellBorderSides(const QTextTable& table)
{
    // Twelve properties: width, style and brush for each of the top, left, bottom and right sides,
    // in that order.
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
            // For a position covered by a merged cell, cellAt returns the spanning cell, whose row
            // or column differs from (r, c); skipping those positions lists each cell once.
            if (cell.row() != r || cell.column() != c)
                continue;
            QList<QVariant> values;
            for (int property : properties)
                values << cell.format().property(property);
            sides.push_back(values);
        }
    return sides;
}

QAction* MenuCommand(TfrmTextEditor& window, const char* menuTitle, const char* name)
{
    // The menu title is compared with its ampersand, as in "T&able", and the command is matched by
    // its objectName.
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
    // With no borders and no spacing, three columns give 100 / 3, truncated to 33, with the sign
    // that GridCellWidth returns.
    EXPECT_EQ(TTableCommands::GridCellWidth(noSpacing, 3), -33);
    // With borders and spacing the cells take a little more than the whole.
    TRTTable bordered = noSpacing;
    bordered.BorderWidth = bordered.CellBorderWidth = 1;
    EXPECT_EQ(TTableCommands::GridCellWidth(bordered, 3), -36);
    bordered.CellSpacing = 2;
    // 116 / 3 truncates to 38, so the expected value is -38, compared with -36 when the spacing is
    // zero.
    EXPECT_EQ(TTableCommands::GridCellWidth(bordered, 3), -(100 + 4 + 6 + 6) / 3);

    struct TCase
    {
        const char* Name;
        bool Grid;
        int TableWidth;
        int CellWidth;
    };
    // The grid gives a full-width table whose cells each take 33; the dialog, set to width 80,
    // leaves the cells' widths at 0.
    for (const TCase& c : {TCase{"size grid", true, 100, 33}, TCase{"dialog", false, 80, 0}}) {
        SCOPED_TRACE(c.Name);
        Load({});
        Window().show();
        if (c.Grid) {
            Window().TablePopup();
            // The flag reads true while the grid popup is open and false once Choose(2, 3) has
            // made the table.
            EXPECT_TRUE(Window().SizeTableFromGrid());
            Window().SizeGrid().Choose(2, 3);
            EXPECT_FALSE(Window().SizeTableFromGrid());
        } else {
            // The hook stands in for the dialog's exec: it sets 2 rows, 3 columns and width 80,
            // then answers Accepted.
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
            // Only the first cell of each row (cells 0 and 3) carries TableFirstCellHeight; every
            // other cell keeps height 0.
            EXPECT_EQ(table->Cells[size_t(i)].Height, i % 3 == 0 ? TableFirstCellHeight : 0);
        }
        // Qt has no row height: the first cell's first line is at least that high, so is each row.
        QAbstractTextDocumentLayout* layout = Editor().document()->documentLayout();
        // Asking for the document size makes the layout run before the block and frame rectangles
        // are read.
        layout->documentSize();
        QTextTable* qtable = EditorTable(Editor());
        ASSERT_NE(qtable, nullptr);
        const auto top = [layout](const QTextBlock& block) { return layout->blockBoundingRect(block).top(); };
        const QTextBlock row0 = qtable->cellAt(0, 0).firstCursorPosition().block();
        const QTextBlock row1 = qtable->cellAt(1, 0).firstCursorPosition().block();
        // The gap between the first lines of row 0 and row 1 is at least 23, the same height the
        // export writes for the two first cells.
        EXPECT_GE(top(row1) - top(row0), 23.0);
        EXPECT_GE(layout->frameBoundingRect(qtable).height(), 2 * 23.0);
        // The export gives the cells their width and the first ones their height.
        const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
        EXPECT_EQ(html.count(QStringLiteral("height: 23px")), 2);
        // Only the grid case gives the cells a width; in the dialog case the width is 0, so no
        // "width: 33%" is expected there.
        if (c.Grid) {
            EXPECT_EQ(html.count(QStringLiteral("width: 33%")), 6);
        }
    }
}

TEST_F(TextEditorTables, ContextMenuHoldsExactlyTheItemsOfTheSituation)
{
    // Every menu starts with the editing and format items and ends with the hyperlink item; the
    // table items of each situation sit between them, with "-" as separators.
    const QStringList base = {"ActionCut", "ActionCopy", "ActionPaste", "-", "ActionParagr", "ActionFont", "-"};
    const QStringList tail = {"-", "ActionHyperText"};
    struct TCase
    {
        const char* Name;
        std::function<void()> Place;
        QStringList Table;
    };
    // A single cell offers split, a whole column offers delete columns, a whole row offers delete
    // rows, all nine cells offer both, and a 2 x 2 block inside the table offers neither; every
    // cell selection offers merge.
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
    cell.insertText(QStringLiteral("teh"));
    Editor().setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    Window().PopupMenuPopup();
    const QStringList items = MenuItems();
    ASSERT_GT(items.size(), 13);
    // The first nine items are suggestions; after them come the ignore and dictionary items, then
    // the same items as for a caret in a cell.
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
    // For example, "rows above" on row 1 gives 4 x 3 = 12 cells, "rows below" with rows 0 and 1
    // selected adds two rows for 15 cells, and merging a 2 x 2 block leaves 9 - 4 + 1 = 6 cells.
    // Splitting the first row's span of 3 brings the table back to 9 cells.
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
        const TRTDocument original = TableDocument(c.Span);
        Load(original);
        // The bytes before the command are what the single undo must bring back.
        const QByteArray before = Editor().SaveStream();
        SelectCells(Editor(), c.R0, c.C0, c.R1, c.C1);
        QAction* command = MenuCommand(Window(), "T&able", c.Action);
        ASSERT_NE(command, nullptr);
        // The command must be enabled for this selection, or the trigger would test nothing.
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
        // The saved model is rebuilt into a separate QTextDocument, and its cell borders must
        // match the edited table's, side by side.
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
        // With no undo left, the command and all its cell changes made exactly one step.
        EXPECT_FALSE(Editor().document()->isUndoAvailable());
    }
}

TEST_F(TextEditorTables, FillColorAndPropertiesChangeTheCellsAndTheTableInOneStep)
{
    Load(TableDocument());
    SelectCells(Editor(), 0, 0, 0, 1);
    // The hook stands in for the colour chooser: it sets the colour and returns true, as if the
    // user accepted.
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
    // Only the two selected cells of row 0 take the colour; cell 2 keeps RTNoColor.
    EXPECT_EQ(table->Cells[2].BackColor, RTNoColor);

    // The caret goes into cell (1, 1), which is model cell 4; the dialog's cell settings apply to
    // it and its table settings apply to the whole table.
    SelectCells(Editor(), 1, 1, 1, 1);
    Window().OnExecDialog = [](QDialog& dialog) {
        auto& properties = dynamic_cast<TfrmTableProperties&>(dialog);
        properties.Panel().Width().setValue(70);
        properties.Panel().BorderWidth().setValue(2);
        properties.Panel().CellBorderWidth().setValue(1);
        properties.Panel().CellSpacing().setValue(3);
        // Index 2 of the vertical alignment box is the one the test expects to read back as
        // Bottom; cell 3 keeps Top.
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
    EXPECT_EQ(table->Cells[3].VAlign, TRTCellVAlign::Top);
    const QString html = RichTextBodyHTML(saved.Document, saved.Styles, {});
    // The table's border is Lowered by default and its cells' borders Raised, so the export writes
    // them as inset and outset.
    EXPECT_TRUE(html.contains(QStringLiteral("border: 2px inset"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("border: 1px outset")));
    EXPECT_TRUE(html.contains(QStringLiteral("border-spacing: 3px")));
    EXPECT_TRUE(html.contains(QStringLiteral("vertical-align: bottom")));
    // Each of the two commands is one undo step.
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    EXPECT_EQ(Editor().SaveStream(), filled);
    Window().Action(QStringLiteral("ActionUndo"))->trigger();
    EXPECT_EQ(Editor().SaveStream(), before);
    EXPECT_FALSE(Editor().document()->isUndoAvailable());
}

} // namespace
