// The text editor with a table and marked misspellings, the table dialog, the size grid and the
// spelling dialog on a real X server (run under xvfb-run). The screenshots are kept as artefacts.

#include "TextEditorSpellingFixture.h"

#include "c_TableSizeGrid.h"
#include "f_SpellCheck.h"
#include "f_TableDialogs.h"
#include "u_TableCommands.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QSet>
#include <QTextTable>

#ifndef VELMORA_SCREENSHOT_FOLDER
#error "VELMORA_SCREENSHOT_FOLDER names where the screenshots go"
#endif

namespace {

// Samples every second pixel in each direction, so a 200 x 100 grab gives 5000 samples; a blank
// widget yields only a few colours, while a drawn one yields many.
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Grabs the widget's own rendering rather than the screen, saves it in the screenshot folder under
// the given file name and returns the image so the caller can count its colours; the save's result
// is not checked.
QImage Keep(QWidget& widget, const char* name)
{
    QDir().mkpath(QStringLiteral(VELMORA_SCREENSHOT_FOLDER));
    const QImage image = widget.grab().toImage();
    image.save(QStringLiteral(VELMORA_SCREENSHOT_FOLDER "/") + QString::fromLatin1(name));
    return image;
}

using TextEditorTablesScreenshot = TextEditorSpellingFixture;

TEST_F(TextEditorTablesScreenshot, ShowsATableMarksAndTheTableAndSpellingWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    // Skips rather than fails on any platform other than xcb, so an offscreen run reports the test
    // as skipped.
    Load(PlainText(QStringLiteral("Teh table below holds a fwe cells:")));
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // The caret goes to the end of the sentence so that the table is inserted after the text.
    QTextCursor end(Editor().document());
    end.movePosition(QTextCursor::End);
    Editor().setTextCursor(end);
    TRTTable settings = TTableCommands::DefaultSettings();
    settings.BorderWidth = 2;
    settings.CellBorderWidth = 1;
    Window().Tables().InsertTable(2, 3, settings, true);
    QTextTable* table = Editor().textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    // The words fill the table row by row: index i goes to row i / 3 and column i % 3, so "fiev"
    // (i = 4) lands in row 1, column 1.
    const char* words[] = {"one", "twoo", "three", "four", "fiev", "six"};
    for (int i = 0; i < 6; ++i)
        table->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString::fromLatin1(words[i]));
    // The highlighter is restarted once the cells hold their words, and the short wait gives it
    // time before the marks are counted.
    Window().Highlighter().Restart();
    QTest::qWait(100);
    EXPECT_EQ(Marks().size(), 2u);
    EXPECT_GT(DistinctColours(Keep(Window(), "text-editor-table.png")), 40);

    // The dialog is shown without exec so that the test can grab it and then close it itself.
    TfrmInsertTable insert(TTableCommands::DefaultSettings(), &Window());
    insert.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&insert));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(insert, "insert-table-dialog.png")), 10);
    insert.close();

    // The size grid is parented to a menu, and SetSize(3, 4) gives it a chosen size to draw.
    QMenu popup;
    auto* grid = new TTableSizeGrid(&popup);
    grid->SetSize(3, 4);
    grid->show();
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(*grid, "table-size-grid.png")), 4);

    TfrmSpellCheck spelling(Editor(), Window().Speller(), &Window());
    // Begin has to find a word for the dialog to have something to show; the first one is "Teh",
    // the document's opening word.
    ASSERT_TRUE(spelling.Begin());
    EXPECT_EQ(spelling.Word(), QStringLiteral("Teh"));
    spelling.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spelling));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(spelling, "spelling-dialog.png")), 10);
}

} // namespace
