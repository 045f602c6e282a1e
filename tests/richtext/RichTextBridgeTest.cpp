#include "RichTextBridge.h"
#include "RichTextRender.h"

#include "RichTextFixtures.h"

#include <QTextBlock>
#include <QTextDocument>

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

    // Nothing to draw in an empty text or a zero size.
    EXPECT_EQ(OpaquePixels(RenderRichText(TRTDocument{}, styles, QSize(20, 20), 5), QRect(0, 0, 20, 20)), 0);
    EXPECT_TRUE(RenderRichText(doc, styles, QSize(0, 0), 5).isNull());
}
