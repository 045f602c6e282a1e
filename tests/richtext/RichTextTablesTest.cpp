#include "RichTextTables.h"

#include <gtest/gtest.h>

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

} // namespace
