// Tests of the structural edits of rich-text tables: new cells, merging, deleting around merged cells.

#include "RichTextTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TRTDocument Text(const QString& text)
{
    TRTDocument doc;
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{0, text, {}}}});
    return doc;
}

// A 3 x 3 table whose cells hold their number and differ in colour by column and in height by row;
// the middle cell of the first row is merged with the one below it.
TRTTable NumberedTable()
{
    TRTTable table = MakeTable(3, 3, TRTTable{});
    for (int i = 0; i < 9; ++i) {
        TRTCell& cell = table.Cells[size_t(i)];
        cell.Content = Text(QString::number(i));
        cell.BackColor = 0xFF000000u | TRTColor(0x10 * (i % 3 + 1));
        cell.Height = 10 * (i / 3 + 1);
        cell.VAlign = TRTCellVAlign(i % 3);
    }
    table.Cells[1].RowSpan = 2;
    NormalizeTableSpans(table);
    return table;
}

bool SameSettings(const TRTCell& a, const TRTCell& b)
{
    return a.BackColor == b.BackColor && a.WidthPercent == b.WidthPercent && a.Height == b.Height && a.VAlign == b.VAlign;
}

TEST(RichTextTables, NewCellsTakeTheSettingsOfTheirNeighbourAndTheGivenContent)
{
    const TRTTable original = NumberedTable();
    const TRTDocument fresh = Text(QString());

    // A row below the first: the merged cell grows over it, the other two are new and like row 0.
    TRTTable table = original;
    InsertTableRows(table, 1, 1, 0, fresh);
    ASSERT_EQ(table.Rows, 4);
    EXPECT_EQ(table.Cells[1].RowSpan, 3);
    for (int c : {0, 2}) {
        EXPECT_TRUE(SameSettings(table.Cells[size_t(3 + c)], original.Cells[size_t(c)])) << c;
        EXPECT_EQ(table.Cells[size_t(3 + c)].Content, fresh);
    }
    EXPECT_EQ(table.Cells[4], TRTCell{});
    EXPECT_EQ(table.Cells[6].Content, Text(QStringLiteral("3")));

    // A column right of the last, like it in every row.
    table = original;
    InsertTableCols(table, 3, 1, 2, fresh);
    ASSERT_EQ(table.Cols, 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(SameSettings(table.Cells[size_t(r * 4 + 3)], original.Cells[size_t(r * 3 + 2)])) << r;
        EXPECT_EQ(table.Cells[size_t(r * 4 + 2)].Content, original.Cells[size_t(r * 3 + 2)].Content);
    }

    // Split: the merged cell keeps its content, the one it covered takes its settings.
    table = original;
    SplitTableCells(table, 0, 1, 2, 1, fresh);
    EXPECT_EQ(table.Cells[1].RowSpan, 1);
    EXPECT_EQ(table.Cells[1].Content, original.Cells[1].Content);
    EXPECT_TRUE(SameSettings(table.Cells[4], original.Cells[1]));
    EXPECT_EQ(table.Cells[4].Content, fresh);
}

TEST(RichTextTables, MergingJoinsTheCellsThatHoldSomethingAndDeletingKeepsWhatIsLeftOfAMergedCell)
{
    const TRTTable original = NumberedTable();

    // The first two rows: the content of 0, 1, 2, 3 and 5 in row order, the settings of cell 0.
    TRTTable table = original;
    table.Cells[3].Content = Text(QString());
    MergeTableCells(table, 0, 0, 2, 3);
    EXPECT_EQ(table.Cells[0].RowSpan, 2);
    EXPECT_EQ(table.Cells[0].ColSpan, 3);
    EXPECT_TRUE(SameSettings(table.Cells[0], original.Cells[0]));
    TRTDocument joined;
    for (const char* text : {"0", "1", "2", "5"})
        joined.Blocks.push_back(Text(QString::fromLatin1(text)).Blocks.front());
    EXPECT_EQ(table.Cells[0].Content, joined);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(table.Cells[size_t(i)], TRTCell{}) << i;

    // The first row: the merged cell starts in the second one, with its content and settings.
    table = original;
    DeleteTableRows(table, 0, 1);
    ASSERT_EQ(table.Rows, 2);
    EXPECT_EQ(table.Cells[0].Content, Text(QStringLiteral("3")));
    EXPECT_EQ(table.Cells[1].Content, original.Cells[1].Content);
    EXPECT_TRUE(SameSettings(table.Cells[1], original.Cells[1]));
    EXPECT_EQ(table.Cells[1].RowSpan, 1);
    EXPECT_EQ(table.Cells[2].Content, Text(QStringLiteral("5")));

    // Both rows of the merged cell: it goes. Every column: no table is left.
    table = original;
    DeleteTableRows(table, 0, 2);
    ASSERT_EQ(table.Rows, 1);
    EXPECT_EQ(table.Cells[1].Content, Text(QStringLiteral("7")));
    DeleteTableCols(table, 0, 3);
    EXPECT_EQ(table.Rows, 0);
    EXPECT_EQ(table.Cols, 0);
    EXPECT_TRUE(table.Cells.empty());
}

// A 6 x 5 table whose cells hold their place ("2.3"), with the 2 x 2 block at row 2, column 3 merged.
TRTTable BlockTable()
{
    TRTTable table = MakeTable(6, 5, TRTTable{});
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            table.Cells[size_t(r * 5 + c)].Content = Text(QStringLiteral("%1.%2").arg(r).arg(c));
    table.Cells[2 * 5 + 3].RowSpan = 2;
    table.Cells[2 * 5 + 3].ColSpan = 2;
    NormalizeTableSpans(table);
    return table;
}

// The table row by row: each cell's text ("_" when empty; its paragraphs joined by "|") with its
// spans when merged ("2.3:2x2"), "-" where a merged cell covers the place ("!" when that place holds
// anything).
QStringList Rows(const TRTTable& table)
{
    const std::vector<int> owners = TableCellOwners(table);
    QStringList rows;
    for (int r = 0; r < table.Rows; ++r) {
        QStringList cells;
        for (int c = 0; c < table.Cols; ++c) {
            const int index = r * table.Cols + c;
            const TRTCell& cell = table.Cells[size_t(index)];
            if (owners[size_t(index)] != index) {
                cells << (cell == TRTCell{} ? QStringLiteral("-") : QStringLiteral("!"));
                continue;
            }
            QStringList paragraphs;
            for (const TRTBlock& block : cell.Content.Blocks)
                for (const TRTItem& item : std::get<TRTParagraph>(block).Items)
                    if (const auto* run = std::get_if<TRTRun>(&item); run && !run->Text.isEmpty())
                        paragraphs << run->Text;
            QString text = paragraphs.isEmpty() ? QStringLiteral("_") : paragraphs.join(QLatin1Char('|'));
            if (cell.RowSpan > 1 || cell.ColSpan > 1)
                text += QStringLiteral(":%1x%2").arg(cell.RowSpan).arg(cell.ColSpan);
            cells << text;
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

TEST(RichTextTables, EveryEditKeepsEveryOtherCellInItsRowAndColumnAroundAMergedBlock)
{
    const TRTDocument fresh = Text(QString());
    struct TCase
    {
        const char* Name;
        std::function<void(TRTTable&)> Edit;
        QStringList Rows;
    };
    const TCase cases[] = {
        {"the block's first row deleted (the caret in row 2, column 0)", [](TRTTable& t) { DeleteTableRows(t, 2, 1); },
         {"0.0 0.1 0.2 0.3 0.4", "1.0 1.1 1.2 1.3 1.4", "3.0 3.1 3.2 2.3:1x2 -", "4.0 4.1 4.2 4.3 4.4",
          "5.0 5.1 5.2 5.3 5.4"}},
        {"the block's last row deleted", [](TRTTable& t) { DeleteTableRows(t, 3, 1); },
         {"0.0 0.1 0.2 0.3 0.4", "1.0 1.1 1.2 1.3 1.4", "2.0 2.1 2.2 2.3:1x2 -", "4.0 4.1 4.2 4.3 4.4",
          "5.0 5.1 5.2 5.3 5.4"}},
        {"the block's rows and the one above deleted", [](TRTTable& t) { DeleteTableRows(t, 1, 3); },
         {"0.0 0.1 0.2 0.3 0.4", "4.0 4.1 4.2 4.3 4.4", "5.0 5.1 5.2 5.3 5.4"}},
        {"the block's last column deleted", [](TRTTable& t) { DeleteTableCols(t, 4, 1); },
         {"0.0 0.1 0.2 0.3", "1.0 1.1 1.2 1.3", "2.0 2.1 2.2 2.3:2x1", "3.0 3.1 3.2 -", "4.0 4.1 4.2 4.3",
          "5.0 5.1 5.2 5.3"}},
        {"the first two columns deleted", [](TRTTable& t) { DeleteTableCols(t, 0, 2); },
         {"0.2 0.3 0.4", "1.2 1.3 1.4", "2.2 2.3:2x2 -", "3.2 - -", "4.2 4.3 4.4", "5.2 5.3 5.4"}},
        {"a row inside the block", [&](TRTTable& t) { InsertTableRows(t, 3, 1, 2, fresh); },
         {"0.0 0.1 0.2 0.3 0.4", "1.0 1.1 1.2 1.3 1.4", "2.0 2.1 2.2 2.3:3x2 -", "_ _ _ - -", "3.0 3.1 3.2 - -",
          "4.0 4.1 4.2 4.3 4.4", "5.0 5.1 5.2 5.3 5.4"}},
        {"two rows above the block", [&](TRTTable& t) { InsertTableRows(t, 2, 2, 2, fresh); },
         {"0.0 0.1 0.2 0.3 0.4", "1.0 1.1 1.2 1.3 1.4", "_ _ _ _ _", "_ _ _ _ _", "2.0 2.1 2.2 2.3:2x2 -",
          "3.0 3.1 3.2 - -", "4.0 4.1 4.2 4.3 4.4", "5.0 5.1 5.2 5.3 5.4"}},
        {"a column left of the table", [&](TRTTable& t) { InsertTableCols(t, 0, 1, 0, fresh); },
         {"_ 0.0 0.1 0.2 0.3 0.4", "_ 1.0 1.1 1.2 1.3 1.4", "_ 2.0 2.1 2.2 2.3:2x2 -", "_ 3.0 3.1 3.2 - -",
          "_ 4.0 4.1 4.2 4.3 4.4", "_ 5.0 5.1 5.2 5.3 5.4"}},
        {"a column inside the block", [&](TRTTable& t) { InsertTableCols(t, 4, 1, 3, fresh); },
         {"0.0 0.1 0.2 0.3 _ 0.4", "1.0 1.1 1.2 1.3 _ 1.4", "2.0 2.1 2.2 2.3:2x3 - -", "3.0 3.1 3.2 - - -",
          "4.0 4.1 4.2 4.3 _ 4.4", "5.0 5.1 5.2 5.3 _ 5.4"}},
        {"a block of four merged", [](TRTTable& t) { MergeTableCells(t, 0, 0, 2, 2); },
         {"0.0|0.1|1.0|1.1:2x2 - 0.2 0.3 0.4", "- - 1.2 1.3 1.4", "2.0 2.1 2.2 2.3:2x2 -", "3.0 3.1 3.2 - -",
          "4.0 4.1 4.2 4.3 4.4", "5.0 5.1 5.2 5.3 5.4"}},
        {"the block split", [&](TRTTable& t) { SplitTableCells(t, 2, 3, 2, 2, fresh); },
         {"0.0 0.1 0.2 0.3 0.4", "1.0 1.1 1.2 1.3 1.4", "2.0 2.1 2.2 2.3 _", "3.0 3.1 3.2 _ _", "4.0 4.1 4.2 4.3 4.4",
          "5.0 5.1 5.2 5.3 5.4"}},
        {"every row deleted", [](TRTTable& t) { DeleteTableRows(t, 0, 6); }, {}},
        {"every column deleted", [](TRTTable& t) { DeleteTableCols(t, 0, 5); }, {}},
        {"more columns than there are deleted", [](TRTTable& t) { DeleteTableCols(t, 0, 9); }, {}},
        {"the columns from the second to past the end deleted", [](TRTTable& t) { DeleteTableCols(t, 1, 9); },
         {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTTable table = BlockTable();
        c.Edit(table);
        EXPECT_EQ(Rows(table).join(u'\n').toStdString(), c.Rows.join(u'\n').toStdString());
        EXPECT_EQ(table.Cells.size(), size_t(table.Rows) * size_t(table.Cols));
        if (c.Rows.isEmpty()) {
            EXPECT_EQ(table.Cols, 0);
        }
    }
}

} // namespace
