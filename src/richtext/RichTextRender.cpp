// Draws a rich-text document as the page shows it, into a transparent image at 96 dpi.

#include "RichTextRender.h"

#include "RichTextBridge.h"
#include "RichTextExtent.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegion>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

void DrawBorder(QPainter& painter, const QRectF& outer, TRTBorderStyle style, int width, TRTColor color, int sides)
{
    if (width <= 0 || style == TRTBorderStyle::None || (sides & RTAllSides) == 0)
        return;
    painter.save();
    // A hidden side keeps its room; its strip is left out of the frame.
    if ((sides & RTAllSides) != RTAllSides) {
        QRegion visible(outer.toAlignedRect());
        const QRect r = outer.toAlignedRect();
        if (!(sides & RTSideTop))
            visible -= QRect(r.left(), r.top(), r.width(), width);
        if (!(sides & RTSideBottom))
            visible -= QRect(r.left(), r.bottom() + 1 - width, r.width(), width);
        if (!(sides & RTSideLeft))
            visible -= QRect(r.left(), r.top(), width, r.height());
        if (!(sides & RTSideRight))
            visible -= QRect(r.right() + 1 - width, r.top(), width, r.height());
        painter.setClipRegion(visible, Qt::IntersectClip);
    }
    const QColor c = QColor::fromRgba(color);
    auto frame = [&](const QRectF& r, qreal w, Qt::PenStyle penStyle) {
        QPen pen(c, w, penStyle, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    };
    switch (style) {
    case TRTBorderStyle::Double: {
        const qreal line = qMax(1, width / 3);
        frame(outer, line, Qt::SolidLine);
        if (width >= 3)
            frame(outer.adjusted(width - line, width - line, line - width, line - width), line, Qt::SolidLine);
        break;
    }
    case TRTBorderStyle::Dashed: frame(outer, width, Qt::DashLine); break;
    case TRTBorderStyle::Dotted: frame(outer, width, Qt::DotLine); break;
    default: frame(outer, width, Qt::SolidLine);
    }
    painter.restore();
}

// The border box of a bordered paragraph: its line boxes grown by padding and border width.
void DrawParagraphBorders(QTextDocument& document, QPainter& painter)
{
    auto* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const auto style = TRTBorderStyle(format.intProperty(RTPropBorderStyle));
        if (style == TRTBorderStyle::None)
            continue;
        const QTextLayout* text = block.layout();
        if (!text || text->lineCount() == 0)
            continue;
        // The block's bounding rectangle starts at its layout's position in the document.
        const QPointF offset = layout->blockBoundingRect(block).topLeft();
        const QTextLine first = text->lineAt(0);
        const QTextLine last = text->lineAt(text->lineCount() - 1);
        const qreal left = first.x() - format.textIndent();
        const QRectF lines(QPointF(left, first.y()), QPointF(first.x() + first.width(), last.y() + last.height()));
        const int width = format.intProperty(RTPropBorderWidth);
        const int padding = format.intProperty(RTPropBorderPadding);
        const QRectF box = lines.translated(offset).adjusted(-padding, -padding, padding, padding);
        // The background fills the padding too, as in the browser; QTextDocument fills only the lines.
        if (format.background().style() != Qt::NoBrush)
            painter.fillRect(box, format.background());
        const int sides = format.hasProperty(RTPropBorderSides) ? format.intProperty(RTPropBorderSides) : RTAllSides;
        DrawBorder(painter, box.adjusted(-width, -width, width, width), style, width,
                   format.property(RTPropBorderColor).toUInt(), sides);
    }
}

} // namespace

void SetPageMargins(QTextDocument& document, int margins)
{
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setMargin(qMax(0, margins));
    // QTextDocument drops the top margin of a frame's first block; the browser keeps it.
    const QTextBlock first = document.begin();
    if (first.isValid() && document.frameAt(first.position()) == document.rootFrame())
        format.setTopMargin(qMax(0, margins) + first.blockFormat().topMargin());
    document.rootFrame()->setFrameFormat(format);
}

void PaintRichText(QTextDocument& document, QPainter& painter, int width, const QRectF& clip)
{
    document.setTextWidth(width);
    DrawParagraphBorders(document, painter);
    document.drawContents(&painter, clip);
}

namespace {

// The device every text is laid out for: fonts measured at 96 dpi.
QPaintDevice& LayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(RTDotsPerMeter);
        image.setDotsPerMeterY(RTDotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

std::unique_ptr<QTextDocument> LayoutRichText(const TRTDocument& document, const TRTStyleSheet& styles, int margins)
{
    auto text = std::make_unique<QTextDocument>();
    text->setUndoRedoEnabled(false);
    // No page size, no layout: the text is laid out once, when it is drawn at its width.
    text->setPageSize(QSizeF(0, 0));
    text->documentLayout()->setPaintDevice(&LayoutDevice());
    // As in the page: a word longer than the line overflows it. Breaking it anywhere would also have
    // Qt look for a word boundary through the rest of the paragraph on every line it makes.
    QTextOption option = text->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    text->setDefaultTextOption(option);
    // The stream's reader refuses a text past the extent; one that reaches here another way (a
    // prepared stream shown with the first styles) is laid out empty: Qt's layout would not end.
    if (ExtentFits(MeasureRichTextExtent(document, styles)))
        ToQTextDocument(document, styles, *text);
    else
        ToQTextDocument(TRTDocument{}, styles, *text);
    SetPageMargins(*text, margins);
    return text;
}

QImage RenderRichText(QTextDocument& text, QSize size)
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(RTDotsPerMeter);
    image.setDotsPerMeterY(RTDotsPerMeter);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Only what the image shows is drawn: a long text or a large table costs its layout alone.
    PaintRichText(text, painter, size.width(), QRectF(image.rect()));
    return image;
}

QImage RenderRichText(const TRTDocument& document, const TRTStyleSheet& styles, QSize size, int margins)
{
    if (size.isEmpty())
        return QImage(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    const auto text = LayoutRichText(document, styles, margins);
    return RenderRichText(*text, size);
}
