// Tests of the rich-text bridge to QTextDocument and of the rendering as the page shows it.

#include "RichTextBridge.h"
#include "RichTextRender.h"

#include "RichTextFixtures.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString Data = QStringLiteral(VELMORA_TEST_DATA);

int OpaquePixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// A 2 x 3 table whose border and cell border differ in width, style and colour; the first row's first
// two cells are merged.
TRTTable BorderedTable(int spacing)
{
    TRTTable table;
    table.Rows = 2;
    table.Cols = 3;
    table.WidthPercent = 100;
    table.BorderWidth = 3;
    table.BorderStyle = TRTTableBorder::Lowered;
    table.BorderColor = 0xFF0000FFu;
    table.BorderLightColor = 0xFF00FFFFu;
    table.CellBorderWidth = 2;
    table.CellBorderStyle = TRTTableBorder::Raised;
    table.CellBorderColor = 0xFFFF0000u;
    table.CellBorderLightColor = 0xFFFFC000u;
    table.CellSpacing = spacing;
    table.CellPadding = 2;
    table.Cells.resize(6);
    for (int i = 0; i < 6; ++i)
        table.Cells[size_t(i)].Content.Blocks.emplace_back(
            FixtureParagraph(0, {TRTRun{0, QStringLiteral("c%1").arg(i), {}}}));
    table.Cells[0].ColSpan = 2;
    table.Cells[1].Content = {};
    return table;
}

struct TBorderSide
{
    int Width;
    QTextFrameFormat::BorderStyle Style;
    QRgb Color;
    bool operator==(const TBorderSide&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBorderSide& side)
{
    return out << side.Width << " style " << int(side.Style) << " #" << std::hex << side.Color << std::dec;
}

// Top, left, bottom and right side of a cell as QTextDocument holds them.
std::vector<TBorderSide> CellSides(const QTextTableCell& cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    return {{int(f.topBorder()), f.topBorderStyle(), f.topBorderBrush().color().rgba()},
            {int(f.leftBorder()), f.leftBorderStyle(), f.leftBorderBrush().color().rgba()},
            {int(f.bottomBorder()), f.bottomBorderStyle(), f.bottomBorderBrush().color().rgba()},
            {int(f.rightBorder()), f.rightBorderStyle(), f.rightBorderBrush().color().rgba()}};
}

} // namespace

TEST(RichTextBridge, EveryItemKindSurvivesTheWayThroughQTextDocument)
{
    const TRTDocument doc = FixtureDocument(Data);
    TRTStyleSheet styles = FixtureStyles();
    QTextDocument text;
    ToQTextDocument(doc, styles, text);
    EXPECT_EQ(FromQTextDocument(text, styles), doc);
    EXPECT_EQ(styles, FixtureStyles()) << "no style was added";

    // What QTextDocument shows: formats of the styles, links as anchors, pictures as resources.
    const QTextBlock first = text.begin();
    EXPECT_TRUE(first.text().startsWith(QStringLiteral("Plain bold red")));
    const QTextCharFormat link = (--first.end()).fragment().charFormat();
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://example.com/a?b=1&c=2"));
    EXPECT_EQ(link.property(RTPropHoverColor).toUInt(), 0xFFFF0000u);
    EXPECT_FALSE(text.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtimg:1"))).isNull());
    EXPECT_EQ(first.next().text(), QStringLiteral("  Centred   text  ") + QChar::LineSeparator + QStringLiteral("second line "));
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RichTextBridge, OverlineCapitalsSpacingAndBorderSidesTravelAsFormats)
{
    const TRTDocument doc = FixtureDocumentV2(Data);
    TRTStyleSheet styles = FixtureStylesV2();
    QTextDocument text;
    ToQTextDocument(doc, styles, text);
    EXPECT_EQ(FromQTextDocument(text, styles), doc);
    EXPECT_EQ(styles, FixtureStylesV2()) << "no style was added";

    const QTextBlock last = text.lastBlock();
    EXPECT_EQ(last.blockFormat().intProperty(RTPropBorderSides), RTSideTop | RTSideLeft);
    QTextCursor cursor(last);
    cursor.movePosition(QTextCursor::NextCharacter); // inside "overlined, spaced"
    const QTextCharFormat overlined = cursor.charFormat();
    EXPECT_TRUE(overlined.fontOverline());
    EXPECT_EQ(overlined.fontLetterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(overlined.fontLetterSpacing(), 3);
    cursor.setPosition(last.position() + int(QStringLiteral("overlined, spaced c").size()));
    EXPECT_EQ(cursor.charFormat().fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(cursor.charFormat().fontLetterSpacing(), -2);
    // A format without them is the plain style's.
    EXPECT_EQ(text.begin().begin().fragment().charFormat().fontLetterSpacingType(), QFont::PercentageSpacing);
}

TEST(RichTextBridge, EditedFormatsFindOrAddTheirStyles)
{
    TRTStyleSheet styles = TRTStyleSheet::Initial();
    TRTDocument doc;
    doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("one two"), {}}}));
    QTextDocument text;
    ToQTextDocument(doc, styles, text);
    QTextCursor cursor(&text);
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    const TRTDocument edited = FromQTextDocument(text, styles);
    ASSERT_EQ(styles.TextStyles.size(), 2u);
    EXPECT_TRUE(styles.TextStyles[1].Bold);
    EXPECT_FALSE(styles.TextStyles[1].Standard);
    const auto& items = std::get<TRTParagraph>(edited.Blocks[0]).Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::get<TRTRun>(items[0]), (TRTRun{0, QStringLiteral("one "), {}}));
    EXPECT_EQ(std::get<TRTRun>(items[1]), (TRTRun{1, QStringLiteral("two"), {}}));
}

TEST(RichTextBridge, TableCellsGetTheirOwnBorderSidesWhichFollowEditsAndReadBackUnchanged)
{
    // Sides in the colours the page's CSS gives them: lowered is dark (its colour) at the top and left,
    // raised the other way round; collapsed borders give the table's edge the table's border.
    const auto solid = QTextFrameFormat::BorderStyle_Solid;
    const TBorderSide tableTop{3, solid, 0xFF0000FFu};
    const TBorderSide tableBottom{3, solid, 0xFF00FFFFu};
    const TBorderSide cellTop{2, solid, 0xFFFFC000u};
    const TBorderSide cellBottom{2, solid, 0xFFFF0000u};
    struct TCase
    {
        int Spacing;
        bool Collapsed;
        // Top, left, bottom, right of the merged first cell, of the last cell of the first row and of
        // the last cell of the table.
        std::vector<TBorderSide> Merged, FirstRowLast, Last;
    };
    const TCase cases[] = {
        {0, true, {tableTop, tableTop, cellBottom, cellBottom}, {tableTop, cellTop, cellBottom, tableBottom},
         {cellTop, cellTop, tableBottom, tableBottom}},
        {4, false, {cellTop, cellTop, cellBottom, cellBottom}, {cellTop, cellTop, cellBottom, cellBottom},
         {cellTop, cellTop, cellBottom, cellBottom}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Spacing);
        TRTDocument doc;
        doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("before"), {}}}));
        doc.Blocks.emplace_back(BorderedTable(c.Spacing));
        doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("after"), {}}}));
        TRTStyleSheet styles = TRTStyleSheet::Initial();
        QTextDocument text;
        ToQTextDocument(doc, styles, text);
        QTextTable* table = QTextCursor(text.findBlockByNumber(1)).currentTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->format().borderCollapse(), c.Collapsed);
        EXPECT_EQ(CellSides(table->cellAt(0, 0)), c.Merged);
        EXPECT_EQ(CellSides(table->cellAt(0, 2)), c.FirstRowLast);
        EXPECT_EQ(CellSides(table->cellAt(1, 2)), c.Last);
        // The sides are drawn from the settings: the way back gives the same table and adds no style.
        EXPECT_EQ(FromQTextDocument(text, styles), doc);
        EXPECT_EQ(styles, TRTStyleSheet::Initial());

        // A row appended: the old last row's bottom now lies inside the table, the new one's on its edge.
        table->appendRows(1);
        SetCellBorders(*table);
        EXPECT_EQ(CellSides(table->cellAt(1, 2))[2], cellBottom);
        EXPECT_EQ(CellSides(table->cellAt(2, 2)), c.Last);
        EXPECT_EQ(CellSides(table->cellAt(2, 0))[1], c.Collapsed ? tableTop : cellTop);

        // New settings on the table's format reach every cell.
        TRTTable changed = TableSettings(*table);
        changed.CellBorderStyle = TRTTableBorder::Solid;
        changed.CellBorderWidth = 5;
        table->setFormat(TableFormat(changed));
        SetCellBorders(*table);
        const TBorderSide wide{5, solid, 0xFFFF0000u};
        EXPECT_EQ(CellSides(table->cellAt(1, 1)), std::vector<TBorderSide>(4, wide));
        changed.CellBorderWidth = 0;
        table->setFormat(TableFormat(changed));
        SetCellBorders(*table);
        EXPECT_EQ(CellSides(table->cellAt(1, 1))[0].Style, QTextFrameFormat::BorderStyle_None);
        EXPECT_EQ(CellSides(table->cellAt(1, 1))[0].Width, 0);
    }
}

TEST(RichTextBridge, EmptyCellsBeforeMergedOnesKeepTheirParagraphStyle)
{
    // Every cell an empty paragraph of its own style (the styles of the fixture, in turn), with merged
    // cells of each shape: a cell just before a covered one, in the text's order, keeps its style.
    const TRTStyleSheet styles = FixtureStyles();
    const int paraStyles = int(styles.ParaStyles.size());
    struct TCase
    {
        const char* Name;
        int Row, Col, RowSpan, ColSpan;
    };
    const TCase cases[] = {{"across", 1, 1, 1, 2}, {"down", 0, 1, 3, 1}, {"a block", 1, 1, 2, 2}, {"a whole row", 2, 0, 1, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTTable table = MakeTable(4, 4, TRTTable{});
        for (int i = 0; i < 16; ++i)
            table.Cells[size_t(i)].Content.Blocks.emplace_back(
                FixtureParagraph(1 + i % (paraStyles - 1), {TRTRun{i % 3, QString(), {}}}));
        table.Cells[size_t(c.Row * 4 + c.Col)].RowSpan = c.RowSpan;
        table.Cells[size_t(c.Row * 4 + c.Col)].ColSpan = c.ColSpan;
        NormalizeTableSpans(table);
        TRTDocument doc;
        doc.Blocks.emplace_back(std::move(table));
        QTextDocument text;
        ToQTextDocument(doc, styles, text);
        TRTStyleSheet read = styles;
        EXPECT_EQ(FromQTextDocument(text, read), doc);
        EXPECT_EQ(read, styles);
    }
}

TEST(RichTextRender, TransparentImageAt96DpiWithTextInsideTheMarginsAndParagraphBorders)
{
    TRTStyleSheet styles = FixtureStyles();
    TRTDocument doc;
    doc.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("Text1"), {}}}));
    const QImage image = RenderRichText(doc, styles, QSize(100, 25), 5);
    ASSERT_EQ(image.size(), QSize(100, 25));
    EXPECT_EQ(image.dotsPerMeterX(), RTDotsPerMeter);
    EXPECT_GT(OpaquePixels(image, QRect(5, 5, 90, 15)), 20);
    EXPECT_EQ(OpaquePixels(image, QRect(0, 0, 100, 5)), 0);
    EXPECT_EQ(OpaquePixels(image, QRect(0, 0, 5, 25)), 0);
    EXPECT_EQ(OpaquePixels(image, QRect(60, 0, 40, 25)), 0) << "Arial 10 'Text1' is about 30 pixels wide";

    // A bordered paragraph: its blue frame encloses the text, padding and border inside the margins.
    TRTDocument boxed;
    boxed.Blocks.emplace_back(FixtureParagraph(2, {TRTRun{0, QStringLiteral("Boxed"), {}}}));
    const QImage framed = RenderRichText(boxed, styles, QSize(120, 60), 5);
    // SpaceBefore 4 below the margin of 5: the frame's top edge is row 9 and 10 (width 2).
    const QRgb top = framed.pixel(60, 9);
    EXPECT_EQ(qAlpha(top), 255);
    EXPECT_EQ(qBlue(top), 255);
    EXPECT_EQ(qRed(top), 0);
    EXPECT_EQ(qAlpha(framed.pixel(60, 8)), 0);
    EXPECT_EQ(qBlue(framed.pixel(5, 30)), 255) << "left edge at the margin";
    EXPECT_EQ(qBlue(framed.pixel(114, 30)), 255) << "right edge at the margin";

    // Border drawn on the top and left only: the other sides keep their room but show no line.
    TRTStyleSheet sides = FixtureStylesV2();
    TRTDocument twoSides;
    twoSides.Blocks.emplace_back(FixtureParagraph(4, {TRTRun{0, QStringLiteral("Sides"), {}}}));
    const QImage partly = RenderRichText(twoSides, sides, QSize(120, 60), 5);
    EXPECT_EQ(qAlpha(partly.pixel(60, 5)), 255) << "top edge";
    EXPECT_EQ(qAlpha(partly.pixel(5, 12)), 255) << "left edge";
    EXPECT_EQ(OpaquePixels(partly, QRect(112, 5, 3, 30)), 0) << "no right edge";
    EXPECT_GT(OpaquePixels(partly, QRect(10, 10, 40, 15)), 20) << "the text inside the room";

    // A table whose cells have a border of their own: blue table edge, red lines between the cells.
    TRTTable table;
    table.Rows = 1;
    table.Cols = 2;
    table.WidthPercent = 100;
    table.BorderWidth = 4;
    table.BorderColor = 0xFF0000FFu;
    table.CellBorderWidth = 2;
    table.CellBorderColor = 0xFFFF0000u;
    table.Cells.resize(2);
    TRTDocument grid;
    grid.Blocks.emplace_back(table);
    const QImage cells = RenderRichText(grid, styles, QSize(200, 60), 5);
    const auto blue = [](QRgb p) { return qAlpha(p) == 255 && qBlue(p) > 200 && qRed(p) < 50; };
    const auto red = [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > 200 && qBlue(p) < 50; };
    int edge = 0;
    while (edge < 60 && !blue(cells.pixel(100, edge)))
        ++edge;
    ASSERT_LT(edge, 20) << "the table's top edge";
    const int middle = edge + 8;
    int left = 0;
    while (left < 100 && !blue(cells.pixel(left, middle)))
        ++left;
    int right = 199;
    while (right > 100 && !blue(cells.pixel(right, middle)))
        --right;
    EXPECT_TRUE(left >= 5 && left < 15 && right > 185 && right < 195) << left << " " << right;
    for (int x = left; x < left + 4; ++x)
        EXPECT_TRUE(blue(cells.pixel(x, middle)) && blue(cells.pixel(right - (x - left), middle))) << "edges 4 wide";
    int redInside = 0;
    int blueInside = 0;
    for (int x = left + 4; x <= right - 4; ++x) {
        redInside += red(cells.pixel(x, middle));
        blueInside += blue(cells.pixel(x, middle));
    }
    EXPECT_EQ(redInside, 2) << "one line of the cells' width between them";
    EXPECT_EQ(blueInside, 0) << "the table's border stays on its edge";

    // Nothing to draw in an empty text or a zero size.
    EXPECT_EQ(OpaquePixels(RenderRichText(TRTDocument{}, styles, QSize(20, 20), 5), QRect(0, 0, 20, 20)), 0);
    EXPECT_TRUE(RenderRichText(doc, styles, QSize(0, 0), 5).isNull());
}

namespace {

// A picture of one colour, as the bytes of Format.
QByteArray PictureBytes(QSize size, QRgb color, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The images the text's pictures are drawn from, in their order.
// The image each picture shows, in order (equal pictures side by side make one fragment).
std::vector<QImage> PictureImages(const QTextDocument& text)
{
    std::vector<QImage> images;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    images.push_back(
                        text.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>());
    return images;
}

TRTDocument PicturesText(const std::vector<TRTPicture>& pictures)
{
    TRTDocument doc;
    std::vector<TRTItem> items(pictures.begin(), pictures.end());
    doc.Blocks.emplace_back(FixtureParagraph(0, std::move(items)));
    return doc;
}

} // namespace

TEST(RichTextBridge, PicturesAreDecodedAtTheSizeTheyAreShownWithinOneBudgetPerText)
{
    // Shown smaller: decoded at the shown size; shown larger: at their own, which the drawing
    // stretches; a side shown 0: not decoded.
    const QByteArray png = PictureBytes(QSize(400, 300), 0xFF00FF00u);
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        QSize Shown;
        QSize Decoded;
    };
    const TCase cases[] = {
        {"PNG shown smaller", png, {40, 30}, {40, 30}},
        {"JPEG shown smaller", PictureBytes(QSize(400, 300), 0xFF0000FFu, "JPEG"), {40, 30}, {40, 30}},
        {"shown narrower and higher", png, {100, 600}, {100, 300}},
        {"shown larger", RichTextFixtureFile(Data, QStringLiteral("red.png")), {120, 80}, {12, 8}},
        {"shown without height", png, {40, 0}, {1, 1}},
    };
    for (const TCase& c : cases) {
        QTextDocument text;
        ToQTextDocument(PicturesText({TRTPicture{c.Bytes, c.Shown.width(), c.Shown.height(), {}, false}}),
                        FixtureStyles(), text);
        const auto images = PictureImages(text);
        ASSERT_EQ(images.size(), 1u) << c.Name;
        EXPECT_EQ(images[0].size(), c.Decoded) << c.Name;
    }

    // Three pictures of 4096 x 4096, each within the limit of one: shown at about that size the
    // first takes the whole budget of the text and the others show the placeholder; shown at about
    // 100 x 100 they all fit.
    static const QByteArray large = PictureBytes(QSize(4096, 4096), 0xFF00FF00u);
    ASSERT_EQ(qint64(4096) * 4096, RTMaxTextPicturePixels);
    const auto three = [](int side) {
        return PicturesText({TRTPicture{large, side, side, {}, false}, TRTPicture{large, side, side - 1, {}, false},
                             TRTPicture{large, side - 1, side, {}, false}});
    };
    QTextDocument full;
    ToQTextDocument(three(4096), FixtureStyles(), full);
    const auto fullImages = PictureImages(full);
    ASSERT_EQ(fullImages.size(), 3u);
    EXPECT_EQ(fullImages[0].size(), QSize(4096, 4096));
    EXPECT_EQ(fullImages[1], PicturePlaceholder());
    EXPECT_EQ(fullImages[2], PicturePlaceholder());
    QTextDocument small;
    ToQTextDocument(three(100), FixtureStyles(), small);
    const auto smallImages = PictureImages(small);
    ASSERT_EQ(smallImages.size(), 3u);
    EXPECT_EQ(smallImages[0].size(), QSize(100, 100));
    EXPECT_EQ(smallImages[1].size(), QSize(100, 99));
    EXPECT_EQ(smallImages[2].size(), QSize(99, 100));

    // The same picture at the same size is one resource, decoded once: three of the whole budget
    // all show it, and a picture written into the text again takes the resource it has.
    QTextDocument same;
    TRTPictureResources pictures(same);
    ToQTextDocument(PicturesText(std::vector<TRTPicture>(3, TRTPicture{large, 4096, 4096, {}, false})),
                    FixtureStyles(), same, pictures);
    EXPECT_EQ(pictures.Count(), 1);
    const auto sameImages = PictureImages(same);
    ASSERT_EQ(sameImages.size(), 3u);
    for (const QImage& image : sameImages)
        EXPECT_EQ(image.size(), QSize(4096, 4096));
    const QTextImageFormat again = pictures.Format(TRTPicture{large, 4096, 4096, QStringLiteral("self,x"), true});
    EXPECT_EQ(pictures.Count(), 1);
    EXPECT_EQ(same.resource(QTextDocument::ImageResource, QUrl(again.name())).value<QImage>().size(), QSize(4096, 4096));
    EXPECT_EQ(again.stringProperty(RTPropTag), QStringLiteral("self,x"));
    EXPECT_TRUE(again.boolProperty(RTPropClickable));
}

TEST(RichTextRender, APicturePastTheBudgetIsDrawnAsThePlaceholder)
{
    // A small red picture first: the large green one in the paragraph after it no longer fits the
    // budget.
    static const QByteArray large = PictureBytes(QSize(4096, 4096), 0xFF00FF00u);
    TRTDocument doc = PicturesText({TRTPicture{RichTextFixtureFile(Data, QStringLiteral("red.png")), 12, 8, {}, false}});
    doc.Blocks.emplace_back(FixtureParagraph(0, {TRTPicture{large, 4096, 4096, {}, false}}));
    const QImage image = RenderRichText(doc, FixtureStyles(), QSize(100, 60), 5);
    EXPECT_TRUE(qRed(image.pixel(8, 8)) > 200 && qGreen(image.pixel(8, 8)) < 100) << "the red picture";
    EXPECT_EQ(image.pixel(60, 40), PicturePlaceholder().pixel(0, 0)) << std::hex << image.pixel(60, 40);
}

TEST(RichTextRender, AWordLongerThanTheLineOverflowsItAsInThePage)
{
    // Whole on a line of its own, as the browser shows it.
    TRTDocument word;
    word.Blocks.emplace_back(FixtureParagraph(0, {TRTRun{0, QStringLiteral("short ") + QString(300, u'x'), {}}}));
    const auto text = LayoutRichText(word, FixtureStyles(), 5);
    text->setTextWidth(100);
    ASSERT_TRUE(text->begin().layout());
    EXPECT_EQ(text->begin().layout()->lineCount(), 2);
}
