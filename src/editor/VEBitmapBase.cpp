// The 32-bit ARGB off-screen bitmap: its pixel memory, pictures and text drawn in, transfers out.

#include "VEBitmapBase.h"

#include "VEAssert.h"
#include "VEBitmapLowLevel.h"
#include "VEGraphic.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::align_val_t kAlignment{64};
// 96 dots per inch, the resolution font sizes in points are meant for.
constexpr int kDotsPerMeter = 3780;

QImage MakeView(const TArgb* bits, int width, int height, QImage::Format format)
{
    QImage view(reinterpret_cast<const uchar*>(bits), width, height, width * int(sizeof(TArgb)), format);
    view.setDotsPerMeterX(kDotsPerMeter);
    view.setDotsPerMeterY(kDotsPerMeter);
    return view;
}

} // namespace

void TVEBitmapBase::TAlignedFree::operator()(TArgb* p) const
{
    ::operator delete[](p, kAlignment);
}

bool TVEBitmapBase::SizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           size_t(width) * size_t(height) <= MaxPixels;
}

TVEBitmapBase::TVEBitmapBase(int width, int height)
    : m_Font(QStringLiteral("Arial"), 10)
{
    SetSize(width, height);
}

TVEBitmapBase::~TVEBitmapBase() = default;

void TVEBitmapBase::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0 || (width == m_Width && height == m_Height))
        return;
    FreeHandles();
    static const char* const kFailed = "Failed to create the Device Independant Bitmap (DIB)";
    if (!SizeAllowed(width, height))
        throw EVEError(kFailed);
    const size_t count = size_t(width) * size_t(height);
    TArgb* bits = static_cast<TArgb*>(::operator new[](count * sizeof(TArgb), kAlignment, std::nothrow));
    if (!bits)
        throw EVEError(kFailed);
    std::memset(bits, 0, count * sizeof(TArgb));
    m_Bits.reset(bits);
    m_Width = width;
    m_Height = height;
}

void TVEBitmapBase::FreeHandles()
{
    m_Bits.reset();
    m_Width = 0;
    m_Height = 0;
}

void TVEBitmapBase::Clear(TArgb color)
{
    if (!IsEmpty())
        FillPixelRun(m_Bits.get(), m_Width * m_Height, color);
}

void TVEBitmapBase::ResetAlpha(uint8_t alpha)
{
    const TArgb a = TArgb(alpha) << 24;
    TArgb* p = m_Bits.get();
    const int count = m_Width * m_Height;
    for (int i = 0; i < count; ++i)
        p[i] = (p[i] & 0x00FFFFFF) | a;
}

void TVEBitmapBase::Assign(const TVEBitmapBase* source)
{
    if (source == this)
        return;
    m_Blend = false;
    if (!source || source->IsEmpty())
        return;
    SetSize(source->m_Width, source->m_Height);
    std::memcpy(m_Bits.get(), source->m_Bits.get(), size_t(m_Width) * size_t(m_Height) * sizeof(TArgb));
    m_Blend = source->m_Blend;
}

void TVEBitmapBase::Assign(const QImage& bitmap)
{
    m_Blend = false;
    AssignImage(bitmap, false);
}

void TVEBitmapBase::Assign(const TVEGraphic& graphic)
{
    m_Blend = false;
    AssignImage(graphic.Image(), graphic.Kind() != TVEGraphicKind::Bitmap);
}

void TVEBitmapBase::Assign(const QClipboard& clipboard)
{
    m_Blend = false;
    const QImage image = clipboard.image();
    if (image.isNull())
        throw EVEError("Unsupported clipboard format");
    AssignImage(image, false);
}

void TVEBitmapBase::AssignImage(const QImage& image, bool drawsItself)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    SetSize(image.width(), image.height());
    // A picture without alpha has its colours where the ARGB form has them (its alpha is set below):
    // its rows are copied as they are, without a converted copy of the whole picture first.
    const QImage argb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const size_t rowBytes = size_t(m_Width) * sizeof(TArgb);
    // An opaque picture drawn over the bitmap covers every pixel with its own: the same as a copy.
    if (!drawsItself || !image.hasAlphaChannel()) {
        for (int y = 0; y < m_Height; ++y)
            std::memcpy(GetScanLine(y), argb.constScanLine(y), rowBytes);
        if (!image.hasAlphaChannel())
            ResetAlpha(255);
        return;
    }
    // Qt paints through premultiplied pixels, which loses the colour of pixels whose alpha is 0; the
    // picture's fully transparent pixels are undrawn, so they get their previous value back.
    const std::vector<TArgb> before(m_Bits.get(), m_Bits.get() + size_t(m_Width) * size_t(m_Height));
    {
        QImage view = ArgbView();
        QPainter painter(&view);
        painter.drawImage(QPoint(0, 0), argb);
    }
    for (int y = 0; y < m_Height; ++y) {
        const TArgb* s = reinterpret_cast<const TArgb*>(argb.constScanLine(y));
        TArgb* d = GetScanLine(y);
        const TArgb* old = before.data() + size_t(y) * size_t(m_Width);
        for (int x = 0; x < m_Width; ++x)
            if ((s[x] >> 24) == 0)
                d[x] = old[x];
    }
    ResetAlpha(255);
}

void TVEBitmapBase::AssignTransparent(const TVEGraphic& graphic, TArgb color)
{
    // Opaque, so that the key survives Qt's premultiplied painting around it; the alpha of every
    // pixel is reset by the assignment anyway.
    Clear(color | 0xFF000000);
    Assign(graphic);
    if (!IsEmpty()) {
        const TArgb key = color & 0x00FFFFFF;
        TArgb* p = m_Bits.get();
        const int count = m_Width * m_Height;
        for (int i = 0; i < count; ++i)
            if ((p[i] & 0x00FFFFFF) == key)
                p[i] = key;
    }
    m_Blend = true;
}

void TVEBitmapBase::AssignWithAlphaMap(const TVEGraphic& graphic, const TVEBitmapBase& alphaMap)
{
    Assign(graphic);
    if (alphaMap.m_Width != m_Width || alphaMap.m_Height != m_Height)
        throw EVEError("Transparent Map must have the same size as the source.");
    TArgb* p = m_Bits.get();
    const TArgb* a = alphaMap.m_Bits.get();
    const int count = m_Width * m_Height;
    for (int i = 0; i < count; ++i)
        p[i] = (p[i] & 0x00FFFFFF) | (a[i] & 0xFF000000);
    m_Blend = true;
}

void TVEBitmapBase::DrawTo(TVEBitmapBase& dst) const
{
    DrawToPos(dst, 0, 0);
}

void TVEBitmapBase::DrawToPos(TVEBitmapBase& dst, int x, int y) const
{
    if (IsEmpty() || dst.IsEmpty())
        return;
    CopyBlock(&dst, x, y, m_Blend, GetBoundsRect(), this, dst.GetBoundsRect());
}

void TVEBitmapBase::DrawRectToPos(TVEBitmapBase& dst, int x, int y, const TRect& srcRect) const
{
    if (IsEmpty() || dst.IsEmpty())
        return;
    const TRect part = srcRect.Intersected(GetBoundsRect());
    if (part.IsEmpty())
        return;
    CopyBlock(&dst, x, y, m_Blend, part, this, dst.GetBoundsRect());
}

void TVEBitmapBase::StretchDrawTo(TVEBitmapBase& dst, const TRect& dstRect) const
{
    if (IsEmpty() || dst.IsEmpty())
        return;
    StretchBlock(&dst, dstRect, dst.GetBoundsRect(), m_Blend, GetBoundsRect(), this);
}

void TVEBitmapBase::DrawToDC(QPainter& painter, int x, int y) const
{
    if (IsEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image &&
        static_cast<const QImage*>(device)->format() == QImage::Format_RGB32) {
        // An RGB32 target ignores the alpha bytes: the pixels go as they are.
        painter.drawImage(QPoint(x, y), RgbView());
    } else {
        // Other targets (premultiplied window buffers among them) would take the alpha bytes over,
        // so the rows go through a small buffer with alpha 255.
        constexpr int kStripRows = 32;
        QImage strip(m_Width, std::min(kStripRows, m_Height), QImage::Format_RGB32);
        for (int top = 0; top < m_Height; top += kStripRows) {
            const int rows = std::min(kStripRows, m_Height - top);
            for (int k = 0; k < rows; ++k) {
                const TArgb* s = GetScanLine(top + k);
                TArgb* d = reinterpret_cast<TArgb*>(strip.scanLine(k));
                for (int i = 0; i < m_Width; ++i)
                    d[i] = s[i] | 0xFF000000;
            }
            painter.drawImage(QPoint(x, y + top), strip, QRect(0, 0, m_Width, rows));
        }
    }
    painter.restore();
}

namespace {

Qt::Alignment AlignmentOf(uint32_t format)
{
    Qt::Alignment align = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical placement applies to single lines only, as with the platform call.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        align |= Qt::AlignVCenter;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        align |= Qt::AlignBottom;
    else
        align |= Qt::AlignTop;
    return align;
}

// Length characters of Text from From, moved inward so that no surrogate pair is split.
QString WholeCharacters(QStringView text, qsizetype from, qsizetype length)
{
    if (from > 0 && text.at(from).isLowSurrogate()) {
        ++from;
        --length;
    }
    if (length > 0 && text.at(from + length - 1).isHighSurrogate())
        --length;
    return text.mid(from, std::max<qsizetype>(length, 0)).toString();
}

// The characters of one line that its alignment shows when it holds more than Kept: the first,
// the middle or the last ones.
QString LineForBox(QStringView line, Qt::Alignment alignment, qsizetype kept)
{
    if (line.size() <= kept)
        return line.toString();
    qsizetype from = 0;
    if (alignment & Qt::AlignRight)
        from = line.size() - kept;
    else if (alignment & Qt::AlignHCenter)
        from = (line.size() - kept) / 2;
    // Only the kept characters are copied: a line may be the whole of a very long text.
    return WholeCharacters(line, from, kept);
}

// What of Text can show in a box Width pixels wide holding Lines lines. A character that shows
// takes at least a pixel of its line, so a line shows at most Width + 1 of them; twice as many are
// kept per line for the pairs that draw as one ("\r\n", "&&"). A line of its own (a single line, or
// each line of a text that is not wrapped) keeps what its alignment shows; a wrapped text keeps its
// beginning. Qt lays out the whole of a text it is given, so a text of any length is cut to this
// before it is drawn; a text that fits is drawn whole.
QString TextForBox(const QString& text, bool singleLine, bool wrapped, Qt::Alignment alignment, qint64 width,
                   qint64 lines)
{
    const qsizetype perLine = 2 * (std::max<qint64>(width, 0) + 1);
    lines = std::max<qint64>(lines, 1);
    if (singleLine)
        return LineForBox(text, alignment, perLine);
    if (wrapped) {
        // Without overflow: boxes as large as the coordinates allow keep the whole of any text.
        const qsizetype kept = lines > text.size() / perLine ? text.size() : perLine * lines;
        return text.size() <= kept ? text : WholeCharacters(text, 0, kept);
    }
    if (text.size() <= perLine)
        return text;
    // Each line shows as a single line would, and the lines below the box do not show.
    QString shown;
    const QStringView all(text);
    qsizetype start = 0;
    for (qint64 line = 0; line < lines; ++line) {
        qsizetype end = all.indexOf(u'\n', start);
        const qsizetype cr = all.first(end < 0 ? all.size() : end).indexOf(u'\r', start);
        if (cr >= 0)
            end = cr;
        const QStringView part = end < 0 ? all.sliced(start) : all.sliced(start, end - start);
        shown += LineForBox(part, alignment, perLine);
        if (end < 0)
            break;
        shown += QLatin1Char('\n');
        start = end + (all.sliced(end).startsWith(u"\r\n") ? 2 : 1);
    }
    return shown;
}

} // namespace

void TVEBitmapBase::DrawText(const TRect& rect, uint32_t format, const QString& text)
{
    if (IsEmpty() || text.isEmpty())
        return;
    int flags = int(AlignmentOf(format));
    QImage view = ArgbView();
    // Where the text can show: its rectangle, or unclipped anywhere on the bitmap, however far
    // from the rectangle.
    qint64 boxWidth = qint64(rect.Right) - rect.Left;
    qint64 boxHeight = qint64(rect.Bottom) - rect.Top;
    if (format & DT_NOCLIP) {
        boxWidth = 2 * (std::max<qint64>(rect.Right, m_Width) - std::min<qint64>(rect.Left, 0));
        boxHeight = 2 * (std::max<qint64>(rect.Bottom, m_Height) - std::min<qint64>(rect.Top, 0));
    }
    // The lines the box holds, as close as the font allows, and one begun below.
    const QFontMetrics metrics(m_Font, &view);
    const int lineHeight = std::max(std::min(metrics.height(), metrics.lineSpacing()), 1);
    const qint64 lines = std::max<qint64>(boxHeight, 0) / lineHeight + 2;
    QString shown =
        TextForBox(text, format & DT_SINGLELINE, format & DT_WORDBREAK, Qt::Alignment(flags), boxWidth, lines);
    if (format & DT_SINGLELINE) {
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
        shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    } else {
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
        // Lines below the box do not show: a text of many short lines ends with the box.
        qsizetype end = -1;
        for (qint64 line = 0; line < lines; ++line) {
            end = shown.indexOf(QLatin1Char('\n'), end + 1);
            if (end < 0)
                break;
        }
        if (end >= 0)
            shown.truncate(end);
    }
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;

    QPainter painter(&view);
    PrepareFont(painter);
    const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
    // Qt cuts only text that overflows its rectangle, and not every glyph edge; the clip makes the
    // rectangle a hard limit.
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    else
        painter.setClipRect(r);
    painter.drawText(r, flags, shown);
}

void TVEBitmapBase::PrepareFont(QPainter& painter) const
{
    const TArgb color = ColorToArgb(m_FontColor, 255);
    painter.setPen(QColor(ArgbRed(color), ArgbGreen(color), ArgbBlue(color)));
    painter.setFont(m_Font);
    painter.setBackgroundMode(Qt::TransparentMode);
}

int TVEBitmapBase::TextWidth(const QString& text) const
{
    if (IsEmpty())
        return 0;
    const QImage view = ArgbView();
    return QFontMetrics(m_Font, &view).horizontalAdvance(text);
}

QImage TVEBitmapBase::ArgbView()
{
    if (IsEmpty())
        return QImage();
    QImage view(reinterpret_cast<uchar*>(m_Bits.get()), m_Width, m_Height, m_Width * int(sizeof(TArgb)),
                QImage::Format_ARGB32);
    view.setDotsPerMeterX(kDotsPerMeter);
    view.setDotsPerMeterY(kDotsPerMeter);
    return view;
}

QImage TVEBitmapBase::ArgbView() const
{
    return IsEmpty() ? QImage() : MakeView(m_Bits.get(), m_Width, m_Height, QImage::Format_ARGB32);
}

QImage TVEBitmapBase::RgbView() const
{
    return IsEmpty() ? QImage() : MakeView(m_Bits.get(), m_Width, m_Height, QImage::Format_RGB32);
}
