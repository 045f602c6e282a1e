// Screenshots of the text editor, its dialogs, tables and spelling marks under Xvfb.
//
// The text editor and its font and paragraph dialogs on a real X server (run under xvfb-run), with
// a formatted text and its link dialog; the editor with a table and marked misspellings, the table
// and table-properties dialogs, the size grid and the spelling dialog. The screenshots are kept
// beside the test as artefacts to look at.

#include "TextEditorSpellingFixture.h"
#include "WindowChecks.h"

#include "c_TableSizeGrid.h"
#include "f_FontEditor.h"
#include "f_HyperTextEditor.h"
#include "f_ParagraphEditor.h"
#include "f_SpellCheck.h"
#include "f_TableDialogs.h"
#include "u_IniFile.h"
#include "u_TableCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>

#ifndef VELMORA_SCREENSHOT_FOLDER
#error "VELMORA_SCREENSHOT_FOLDER names where the screenshots go"
#endif

namespace {

// Counts the distinct pixel values on every second row and every second column, so a quarter of
// the pixels. The tests use it as a rough sign that a window drew more than a flat background. An
// empty image gives 0.
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Keeps the widget's screenshot after checking that it shows its title and commands whole.
QImage Keep(QWidget& widget, const char* name)
{
    // The check runs before the grab. A failed expectation does not stop the helper, so the
    // screenshot is still saved and can be looked at.
    ExpectWindowWhole(widget, name);
    // The folder comes from the compile-time VELMORA_SCREENSHOT_FOLDER. mkpath also creates
    // missing parents and does nothing when the folder already exists.
    const QString folder = ScreenFolder(QStringLiteral(VELMORA_SCREENSHOT_FOLDER));
    QDir().mkpath(folder);
    const QImage image = widget.grab().toImage();
    // QImage picks the file format from the name's suffix (".png" here). The result of save is not
    // checked, so a failed write does not fail the test.
    image.save(folder + u'/' + QString::fromLatin1(name));
    return image;
}

using TextEditorScreenshot = TextEditorFixture;

TEST_F(TextEditorScreenshot, ShowsFormattedTextRulerToolBarsAndTheDialogs)
{
    // Only the xcb platform gives real window drawing to grab, so the test skips on any other
    // platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    // The runs below use text style 2 for the red style and 3 for the link. That numbering holds
    // only if Sheet() already has two text styles before these two are appended.
    TRTStyleSheet sheet = Sheet();
    TRTTextStyle red;
    red.Color = 0xFFCC0000u;
    red.Size = 16;
    red.Italic = true;
    red.Standard = false;
    sheet.TextStyles.push_back(red);
    TRTTextStyle link;
    link.Jump = true;
    link.Underline = true;
    link.Color = 0xFF0000FFu;
    link.Standard = false;
    sheet.TextStyles.push_back(link);
    sheet.ParaStyles[2].BackColor = 0xFFFFF2CCu;
    TRTDocument doc = MixedDocument(2);
    // The link run's target carries a "blank," prefix before the address. The hyper-text dialog
    // below must show only the part after it.
    doc.Blocks.emplace_back(TRTParagraph{0, {TRTRun{2, QStringLiteral("Large red italic, "), {}},
                                             TRTRun{3, QStringLiteral("a link"), QStringLiteral("blank,https://example.org/")},
                                             TRTRun{0, QStringLiteral(" and plain text that runs on to show the wrapping "
                                                                      "between the margins of the text."), {}}}});
    doc.Blocks.emplace_back(TRTParagraph{1, {TRTRun{1, QStringLiteral("Indented bold paragraph."), {}}}});
    Load(doc, sheet, true, 12);
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Collapses the caret at the start of the text before the window is grabbed.
    Select(0, 0);
    // Lets pending paint events run, so the grab shows the loaded text and not a half-drawn
    // window.
    QTest::qWait(100);
    const QImage editor = Keep(Window(), "text-editor.png");
    // Formatted, anti-aliased text in several colours gives far more shades than the 10 asked of
    // the dialogs.
    EXPECT_GT(DistinctColours(editor), 40);
    // The editor's inner window must hold exactly four tool bars, and each one must be showing.
    EXPECT_EQ(Window().Inner().findChildren<QToolBar*>().size(), 4);
    for (QToolBar* bar : Window().Inner().findChildren<QToolBar*>())
        EXPECT_TRUE(bar->isVisible());

    // Each dialog is parented to the editor window, set up from the style at a caret or selection,
    // grabbed, then closed before the next one opens.
    TfrmText font(&Window());
    Select(6, 10);
    font.SetUp(Editor().CurrentTextStyleNo(), Editor());
    font.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&font));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(font, "font-dialog.png")), 10);
    font.close();

    TfrmParagraph paragraph(&Window());
    Select(30, 30);
    paragraph.SetUp(Editor().CurrentParaStyleNo(), Editor());
    paragraph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&paragraph));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(paragraph, "paragraph-dialog.png")), 10);
    paragraph.close();

    TFormHyperTextEditor hyperText(&Window());
    // A copy of the link style with a hover colour, so the dialog has a second colour to show.
    TRTTextStyle linkStyle = link;
    linkStyle.HoverColor = 0xFFFF6600u;
    hyperText.SetUp(QStringLiteral("a link"), QStringLiteral("blank,https://example.org/"),
                    TKoHyperTextEditor::kohteHyperLink, linkStyle);
    hyperText.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hyperText));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(hyperText, "hyper-text-dialog.png")), 10);
    // The edit holds the address without the "blank," prefix the run's target began with, so SetUp
    // splits the kept target.
    EXPECT_EQ(hyperText.TargetEdit().text(), QStringLiteral("https://example.org/"));
}

TEST_F(TextEditorScreenshot, AKeptArrangementOfTheToolBarsOpensWholeAndOneOfTheEarlierVersionIsLeft)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    QMainWindow& inner = Window().Inner();
    QToolBar* spell = inner.findChild<QToolBar*>(QStringLiteral("tbSpell"));
    QToolBar* formats = inner.findChild<QToolBar*>(QStringLiteral("tbFontPara"));
    ASSERT_NE(spell, nullptr);
    ASSERT_NE(formats, nullptr);
    // The spelling bar moved down beside the formats, and kept so.
    inner.addToolBar(spell);
    TIniFile kept;
    // The arrangement is kept in an in-memory ini file and never written to disk.
    Window().SaveSettings(kept);
    {
        // A second editor window is built from the kept settings. The block ends its lifetime
        // before the earlier-version part begins.
        TfrmTextEditor arranged;
        arranged.LoadSettings(kept);
        arranged.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&arranged));
        QTest::qWait(100);
        Keep(arranged, "text-editor-arranged.png");
        const auto* movedSpell = arranged.Inner().findChild<QToolBar*>(QStringLiteral("tbSpell"));
        // Equal y means the two bars were restored side by side in one row.
        EXPECT_EQ(movedSpell->y(), arranged.Inner().findChild<QToolBar*>(QStringLiteral("tbFontPara"))->y());
    }

    // An earlier version kept all the bars in one row, wider than the screen: that is not restored.
    inner.removeToolBarBreak(formats);
    TIniFile earlier;
    // Writes the inner window's state, saved as version 1 and base64-encoded, under the section
    // and key the editor reads.
    earlier.WriteString(QStringLiteral("TBTextEdt"), QStringLiteral("State"),
                        QString::fromLatin1(inner.saveState(1).toBase64()));
    TfrmTextEditor opened;
    opened.LoadSettings(earlier);
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    QTest::qWait(100);
    Keep(opened, "text-editor-earlier.png");
    // A smaller y puts the spelling bar in a row above the formats bar. The one-row arrangement
    // written above was not taken over.
    EXPECT_LT(opened.Inner().findChild<QToolBar*>(QStringLiteral("tbSpell"))->y(),
              opened.Inner().findChild<QToolBar*>(QStringLiteral("tbFontPara"))->y());
}

using TextEditorTablesScreenshot = TextEditorSpellingFixture;

TEST_F(TextEditorTablesScreenshot, ShowsATableMarksAndTheTableAndSpellingWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Load(PlainText(QStringLiteral("Teh table below holds a fwe cells:")));
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Moves the caret to the end of the text, so the table is inserted after the sentence.
    QTextCursor end(Editor().document());
    end.movePosition(QTextCursor::End);
    Editor().setTextCursor(end);
    // The table's border and the cells' differ in width, style and colour, as the page shows them.
    TRTTable settings = TTableCommands::DefaultSettings();
    settings.BorderWidth = 3;
    settings.BorderStyle = TRTTableBorder::Solid;
    settings.BorderColor = 0xFF0000FFu;
    settings.CellBorderWidth = 2;
    settings.CellBorderStyle = TRTTableBorder::Solid;
    settings.CellBorderColor = 0xFFFF0000u;
    // Two rows of three cells. The next lines rely on the caret ending up inside the new table.
    Window().Tables().InsertTable(2, 3, settings, true);
    QTextTable* table = Editor().textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    const char* words[] = {"one", "twoo", "three", "four", "fiev", "six"};
    for (int i = 0; i < 6; ++i)
        table->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString::fromLatin1(words[i]));
    // Restarted so the words typed into the cells are checked before the marks are counted and the
    // window is grabbed.
    Window().Highlighter().Restart();
    QTest::qWait(100);
    EXPECT_EQ(Marks().size(), 2u);
    const QImage shown = Keep(Window(), "text-editor-table.png");
    EXPECT_GT(DistinctColours(shown), 40);
    // Across the first row above its text and marks: blue only at the table's two edges,
    // 3 pixels each, and red lines of 2 pixels between the cells.
    const QRect area = Editor().document()->documentLayout()->frameBoundingRect(table).toRect();
    // The frame's rectangle is mapped from the viewport into the window, because the grab covers
    // the whole window. Five pixels down stays on the vertical border lines, above the text.
    const int y = Editor().viewport()->mapTo(&Window(), area.topLeft()).y() + 5;
    QString seen;   // the coloured pixels from left to right
    for (int x = 0; x < shown.width(); ++x) {
        const QColor pixel = shown.pixelColor(x, y);
        // Strong blue with little red counts as the table border, and strong red with little blue
        // as a cell border. Text, background and blended pixels are skipped, so `seen` holds only
        // the border colours in order.
        if (pixel.blue() > 200 && pixel.red() < 60)
            seen += u'B';
        else if (pixel.red() > 200 && pixel.blue() < 60)
            seen += u'R';
    }
    // Three blue pixels at the left edge, two red cell lines of 2 pixels each, then three blue
    // pixels at the right edge: "BBB" + "RR" + "RR" + "BBB".
    EXPECT_EQ(seen, QStringLiteral("BBBRRRRBBB"));

    // The insert dialog starts from the default settings, not the coloured ones used for the table
    // above.
    TfrmInsertTable insert(TTableCommands::DefaultSettings(), &Window());
    insert.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&insert));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(insert, "insert-table-dialog.png")), 10);
    insert.close();

    // A cell with a pale background, so the properties dialog has a cell colour to show.
    TRTCell cell;
    cell.BackColor = 0xFFFFF2CCu;
    TfrmTableProperties properties(settings, cell, &Window());
    properties.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&properties));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(properties, "table-properties-dialog.png")), 10);
    properties.close();

    QMenu popup;
    // The grid is parented to the menu, which deletes it. Its simpler drawing only has to show
    // more than 4 colours.
    auto* grid = new TTableSizeGrid(&popup);
    grid->SetSize(3, 4);
    grid->show();
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(*grid, "table-size-grid.png")), 4);

    TfrmSpellCheck spelling(Editor(), Window().Speller(), &Window());
    // Begin must find a misspelled word. The first one in document order is "Teh", at the very
    // start of the text.
    ASSERT_TRUE(spelling.Begin());
    EXPECT_EQ(spelling.Word(), QStringLiteral("Teh"));
    spelling.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spelling));
    QTest::qWait(50);
    EXPECT_GT(DistinctColours(Keep(spelling, "spelling-dialog.png")), 10);
}

} // namespace
