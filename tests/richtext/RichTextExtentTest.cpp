// Tests of what a text makes when laid out: the bound of its extent against Qt's layout, and texts
// large when laid out on the Text component, within the limits and past them.

#include "CoreComponentsText.h"
#include "RichTextBridge.h"
#include "RichTextExtent.h"
#include "RichTextFixtures.h"
#include "RichTextRender.h"
#include "RichTextShapes.h"
#include "VEBitmap.h"
#include "VEDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

const QString Data = QStringLiteral(VELMORA_TEST_DATA);

// Qt's layout pages a text taller than this, and does not end past it.
constexpr qreal QtPagedHeight = 8388607;
// The widths a Text may have.
constexpr int Widths[] = {1, 400, 32767};

struct TLaidOut
{
    qreal Height = 0;
    bool Empty = true;
};

// The text laid out at Width and drawn where a box at the top shows it, as the design surface does.
TLaidOut LayOut(const TRTDocument& document, const TRTStyleSheet& styles, int width)
{
    const auto text = LayoutRichText(document, styles, 5);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(RTDotsPerMeter);
    image.setDotsPerMeterY(RTDotsPerMeter);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintRichText(*text, painter, width, QRectF(image.rect()));
    }
    return {text->documentLayout()->documentSize().height(), text->toPlainText().trimmed().isEmpty()};
}

TVEDocument& Surface()
{
    static TVEDocument document;
    return document;
}

// A Text of 1000 x 3000 holding the stream (a letter of the largest font fits), painted as the
// design surface paints it: whether it drew any pixel.
bool PaintedText(const QByteArray& stream, bool* readable = nullptr)
{
    RegisterTextKinds();
    TVEComponentText text(&Surface());
    text.SetWidth(1000);
    text.SetHeight(3000);
    text.ReplaceRichText(stream);
    if (readable)
        *readable = text.RichTextReadable();
    TVEBitmap buffer;
    buffer.SetSize(1000, 3000);
    buffer.Clear(0xFFFFFFFF);
    text.Paint(buffer, TVERect{0, 0, 1000, 3000}, 0, 0);
    EXPECT_FALSE(text.NeedsRender());
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (*buffer.GetPixelAddress(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

} // namespace

TEST(RichTextExtent, QtsLayoutOfATextStaysWithinItsBoundAtAnyWidth)
{
    TRTWatchdog watchdog("laying out the texts", 300);
    struct TCase
    {
        std::string What;
        TRTDocument Document;
        TRTStyleSheet Styles;
    };
    std::vector<TCase> cases = {
        {"the fixture", FixtureDocument(Data), FixtureStyles()},
        {"the tables", FixtureTablesDocument(Data), FixtureStyles()},
        {"the bulk", FixtureBulkDocument(Data), FixtureStyles()},
        {"the hostile text", HostileDocument(), HostileStyles()},
    };
    for (const TRTShape& shape : LargeShapes())
        cases.push_back({std::string("the most ") + shape.Name, shape.Make(LargestFitting(shape)), shape.Styles});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TRTExtent extent = MeasureRichTextExtent(c.Document, c.Styles);
        ASSERT_TRUE(ExtentFits(extent));
        for (const int width : Widths) {
            SCOPED_TRACE(testing::Message() << "at the width " << width);
            const TLaidOut laidOut = LayOut(c.Document, c.Styles, width);
            EXPECT_FALSE(laidOut.Empty);
            // The margins on top and below.
            EXPECT_LE(laidOut.Height, qreal(extent.Height + 10));
        }
    }
    // The bound does not waste the room: the tallest text in the largest font is millions of pixels
    // high, half Qt's range at most.
    for (const TRTShape& shape : LargeShapes()) {
        if (shape.Styles.TextStyles[0].Size != RTMaxFontSize)
            continue;
        SCOPED_TRACE(shape.Name);
        const qreal height = LayOut(shape.Make(LargestFitting(shape)), shape.Styles, 400).Height;
        EXPECT_GE(height, 2000000);
        EXPECT_LE(height, QtPagedHeight / 2);
    }
}

TEST(RichTextExtent, ATextJustWithinTheLimitsPaintsOnTheTextAndOneJustPastThemIsNotLaidOut)
{
    TRTWatchdog watchdog("painting the texts", 300);
    for (const TRTShape& shape : LargeShapes()) {
        SCOPED_TRACE(shape.Name);
        const int largest = LargestFitting(shape);
        bool readable = false;
        EXPECT_TRUE(PaintedText(WriteRichTextStream(shape.Make(largest), &shape.Styles), &readable));
        EXPECT_TRUE(readable);
        // A stream another program wrote past the limits is kept as it is and shows nothing: one
        // just past them, and one ten times the largest, whose layout Qt would never end.
        for (const int extra : {1, 9 * largest}) {
            EXPECT_FALSE(PaintedText(OnePast(shape, largest, extra), &readable)) << extra << " past";
            EXPECT_FALSE(readable);
        }
        // A text that reaches the layout without the reader (a prepared stream shown with the first
        // styles) is laid out empty.
        for (const int width : Widths)
            EXPECT_TRUE(LayOut(shape.Make(largest + 1), shape.Styles, width).Empty) << "at the width " << width;
    }
}
