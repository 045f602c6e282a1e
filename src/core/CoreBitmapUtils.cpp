// Drawing helpers that make page components look on the design surface as they will in the browser.

#include "CoreBitmapUtils.h"

#include "CoreUtils.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace CoreBitmapUtils {

namespace {

// Geometry is worked out in 64 bits: positions and sizes come from files and may be absurd, and
// sums like X + Width must not wrap.
using int64 = std::int64_t;

struct TRect64
{
    int64 Left = 0;
    int64 Top = 0;
    int64 Right = 0;
    int64 Bottom = 0;

    TRect64 Intersected(const TRect64& o) const
    {
        return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

TRect64 ToRect64(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

int Saturate(int64 v) { return int(std::clamp<int64>(v, INT_MIN, INT_MAX)); }

// The bitmap's lines and fills with the same end rules, restricted to a clip rectangle inside the
// bitmap, taking 64-bit coordinates.
class TClippedCanvas
{
public:
    TClippedCanvas(TVEBitmap& bitmap, const TRect64& clip)
        : m_Bitmap(bitmap), m_Clip(clip.Intersected({0, 0, bitmap.Width(), bitmap.Height()}))
    {
    }

    const TRect64& Clip() const { return m_Clip; }

    // X1..X2 - 1 of row Y after ordering the ends.
    void HorzLine(int64 x1, int64 y, int64 x2, TArgb color)
    {
        if (y < m_Clip.Top || y >= m_Clip.Bottom)
            return;
        if (x1 > x2)
            std::swap(x1, x2);
        x1 = std::max(x1, m_Clip.Left);
        x2 = std::min(x2, m_Clip.Right);
        // The bitmap keeps its own rule that a line never reaches its last column.
        if (x1 < x2)
            m_Bitmap.HorzLine(int(x1), int(y), int(x2), color);
    }

    // Y1..Y2 of column X after ordering the ends, both drawn.
    void VertLine(int64 x, int64 y1, int64 y2, TArgb color)
    {
        if (x < m_Clip.Left || x >= m_Clip.Right)
            return;
        if (y1 > y2)
            std::swap(y1, y2);
        y1 = std::max(y1, m_Clip.Top);
        y2 = std::min(y2, m_Clip.Bottom - 1);
        if (y1 <= y2)
            m_Bitmap.VertLine(int(x), int(y1), int(y2), color);
    }

    // The rectangle of the two corners, right and bottom edges excluded.
    void FillRect(int64 x1, int64 y1, int64 x2, int64 y2, TArgb color)
    {
        const TRect64 r =
            TRect64{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}.Intersected(m_Clip);
        if (!r.IsEmpty())
            m_Bitmap.FillRect(int(r.Left), int(r.Top), int(r.Right), int(r.Bottom), color);
    }

private:
    TVEBitmap& m_Bitmap;
    TRect64 m_Clip;
};

void DrawArrowOn(TClippedCanvas& canvas, TArrowKind kind, int64 l, int64 t, int64 r, int64 b)
{
    if (l > r || t > b)
        return;
    const bool vertical = kind == TArrowKind::Down || kind == TArrowKind::Up;
    const int64 maxWidth = vertical ? 7 : 4;
    const int64 maxHeight = vertical ? 4 : 7;
    if (r - l > maxWidth) {
        const int64 d = (r - l - maxWidth) / 2;
        l += d;
        r -= d;
    }
    if (b - t > maxHeight) {
        const int64 d = (b - t - maxHeight) / 2;
        t += d;
        b -= d;
    }
    switch (kind) {
    case TArrowKind::Down:
        for (int64 y = t; l <= r; ++y, ++l, --r)
            canvas.HorzLine(l, y, r, ArrowColor);
        break;
    case TArrowKind::Up:
        for (int64 y = b - 1; l <= r; --y, ++l, --r)
            canvas.HorzLine(l, y, r, ArrowColor);
        break;
    case TArrowKind::Right:
        for (int64 x = l; t <= b; ++x, ++t, --b)
            canvas.VertLine(x, t, b, ArrowColor);
        break;
    case TArrowKind::Left:
        for (int64 x = r - 1; t <= b; --x, ++t, --b)
            canvas.VertLine(x, t, b, ArrowColor);
        break;
    }
}

// A raised button face's edges with an arrow inside, kept inside the box and the outer clip; the
// caller fills the face first.
void Draw3DBox(TVEBitmap& buffer, const TRect64& outerClip, int64 l, int64 t, int64 r, int64 b, TArrowKind kind)
{
    TClippedCanvas canvas(buffer, TRect64{l, t, r, b}.Intersected(outerClip));
    if (canvas.Clip().IsEmpty())
        return;
    canvas.HorzLine(l, t, r - 1, LightColor);
    canvas.HorzLine(l + 1, t + 1, r - 2, WhiteColor);
    canvas.VertLine(l, t + 1, b - 1, LightColor);
    canvas.VertLine(l + 1, t + 1, b - 2, WhiteColor);
    canvas.HorzLine(l, b - 1, r, DarkColor);
    canvas.HorzLine(l + 1, b - 2, r - 1, GreyColor);
    canvas.VertLine(r - 1, t, b - 1, DarkColor);
    canvas.VertLine(r - 2, t + 1, b - 2, GreyColor);
    DrawArrowOn(canvas, kind, l + 2, t + 2, r - 2, b - 2);
}

// The two-pixel native edges: (a, b) outer and inner at the top and left, (c, d) at the bottom and right.
void DrawEdgePair(TClippedCanvas& canvas, int64 x, int64 y, int64 w, int64 h, TArgb a, TArgb b, TArgb c, TArgb d)
{
    canvas.HorzLine(x, y, x + w - 1, a);
    canvas.HorzLine(x + 1, y + 1, x + w - 2, b);
    canvas.VertLine(x, y + 1, y + h - 1, a);
    canvas.VertLine(x + 1, y + 1, y + h - 2, b);
    canvas.HorzLine(x, y + h - 1, x + w, c);
    canvas.HorzLine(x + 1, y + h - 2, x + w - 1, d);
    canvas.VertLine(x + w - 1, y, y + h - 1, c);
    canvas.VertLine(x + w - 2, y + 1, y + h - 2, d);
}

// N nested one-pixel rings, the top and left in one colour, the bottom and right in another.
// Rings never share a pixel (N is at most half the smaller side, or a single ring), so each edge
// runs only over the rings whose line can meet the clip, which keeps absurd widths cheap; the top
// and left edges go first so that the bottom and right ones own the corners they share.
void DrawRings(TClippedCanvas& canvas, int64 x, int64 y, int64 w, int64 h, int64 n, TArgb topLeft,
               TArgb bottomRight)
{
    const TRect64& clip = canvas.Clip();
    if (clip.IsEmpty())
        return;
    const auto rings = [n](int64 first, int64 last, const auto& draw) {
        for (int64 i = std::max<int64>(first, 0), end = std::min(last, n - 1); i <= end; ++i)
            draw(i);
    };
    rings(clip.Top - y, clip.Bottom - 1 - y, [&](int64 i) { canvas.HorzLine(x + i, y + i, x + w - i - 1, topLeft); });
    rings(clip.Left - x, clip.Right - 1 - x,
          [&](int64 i) { canvas.VertLine(x + i, y + i, y + h - i - 1, topLeft); });
    rings(y + h - clip.Bottom, y + h - 1 - clip.Top,
          [&](int64 i) { canvas.HorzLine(x + i, y + h - i - 1, x + w - i, bottomRight); });
    rings(x + w - clip.Right, x + w - 1 - clip.Left,
          [&](int64 i) { canvas.VertLine(x + w - i - 1, y + i, y + h - i - 1, bottomRight); });
}

TRect Shrunk(int64 x, int64 y, int64 w, int64 h, int64 by)
{
    return {Saturate(x + by), Saturate(y + by), Saturate(x + w - by), Saturate(y + h - by)};
}

// Modulo whose result has the divisor's sign, so that a tile always starts at or left of 0.
int64 FloorMod(int64 a, int64 b)
{
    const int64 m = a % b;
    return m < 0 ? m + b : m;
}

} // namespace

std::optional<TVEGraphicKind> GraphicClassFromExt(const QString& ext)
{
    if (ext == u".gif" || ext == u"gif")
        return TVEGraphicKind::Gif;
    if (ext == u".png" || ext == u"png")
        return TVEGraphicKind::Png;
    if (ext == u".jpg" || ext == u"jpg" || ext == u".jpeg" || ext == u"jpeg")
        return TVEGraphicKind::Jpeg;
    if (ext == u".bmp" || ext == u"bmp")
        return TVEGraphicKind::Bitmap;
    return std::nullopt;
}

QString ColorToHTML(TColor color)
{
    return ::ColorToHTML(std::uint32_t(color));
}

TColor HTMLToColor(const QString& text)
{
    return TColor(::HTMLToColor(text));
}

QString ArgbToHTML(TArgb color)
{
    return ::ColorToHTML(std::uint32_t(::ArgbToColor(color)));
}

TArgb HTMLToArgb(const QString& text)
{
    return ::ColorToArgb(CoreBitmapUtils::HTMLToColor(text), 255);
}

TArgb AdjustArgb(TArgb color, int delta)
{
    const auto channel = [delta](uint8_t c) { return uint8_t(std::clamp<int64>(int64(c) + delta, 0, 255)); };
    return MakeArgb(ArgbAlpha(color), channel(ArgbRed(color)), channel(ArgbGreen(color)), channel(ArgbBlue(color)));
}

void SetAlpha(TArgb& pixel, uint8_t alpha)
{
    pixel = (pixel & 0x00FFFFFF) | TArgb(alpha) << 24;
}

void MakeColorTransparent(TVEBitmapBase& bitmap, TArgb color)
{
    if (bitmap.IsEmpty())
        return;
    const TArgb key = color & 0x00FFFFFF;
    TArgb* p = bitmap.Bits();
    for (TArgb* end = p + size_t(bitmap.Width()) * size_t(bitmap.Height()); p != end; ++p)
        if ((*p & 0x00FFFFFF) == key)
            *p &= 0x00FFFFFF;
}

std::unique_ptr<TVEBitmap> MakeDesignerGlyph(int width, int height, const std::function<void(QPainter&)>& draw)
{
    constexpr QRgb Magenta = 0xFFFF00FF;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Magenta);
    {
        QPainter painter(&image);
        draw(painter);
    }
    auto bitmap = std::make_unique<TVEBitmap>();
    bitmap->Assign(image);
    MakeColorTransparent(*bitmap, Magenta);
    bitmap->SetBlend(true);
    return bitmap;
}

void InvertAlpha(TVEBitmapBase& bitmap)
{
    if (bitmap.IsEmpty())
        return;
    TArgb* p = bitmap.Bits();
    for (TArgb* end = p + size_t(bitmap.Width()) * size_t(bitmap.Height()); p != end; ++p)
        SetAlpha(*p, ArgbAlpha(*p) < 255 ? 255 : 0);
}

void DrawComponentBorder(TVEBitmap& buffer, TDefaultBorder defaultBorder, const QString& borderStyle, TRect& rect,
                         int height, int width, int x, int y, TArgb borderColor, int borderWidth)
{
    const int64 h = height;
    const int64 w = width;
    rect = Shrunk(x, y, w, h, 0);
    // A negative width is no border in the browser either (the declaration is dropped).
    if (borderWidth <= 0)
        return;
    TClippedCanvas canvas(buffer, {x, y, x + w, y + h});

    if (borderStyle == u"default") {
        if (defaultBorder == TDefaultBorder::Raised)
            DrawEdgePair(canvas, x, y, w, h, WhiteColor, LightColor, DarkColor, GreyColor);
        else if (defaultBorder == TDefaultBorder::Sunken)
            DrawEdgePair(canvas, x, y, w, h, GreyColor, DarkColor, WhiteColor, LightColor);
        else
            return;
        rect = Shrunk(x, y, w, h, 2);
        return;
    }

    TArgb topLeft;
    TArgb bottomRight;
    if (borderStyle == u"inset") {
        topLeft = AdjustArgb(borderColor, -60);
        bottomRight = AdjustArgb(borderColor, 60);
    } else if (borderStyle == u"outset") {
        topLeft = AdjustArgb(borderColor, 60);
        bottomRight = AdjustArgb(borderColor, -60);
    } else if (borderStyle == u"solid") {
        topLeft = borderColor;
        bottomRight = borderColor;
    } else {
        return;
    }
    int64 n = borderWidth;
    if (w < 2 * n || h < 2 * n)
        n = std::min(w, h) / 2;
    n = std::max<int64>(n, 1);
    DrawRings(canvas, x, y, w, h, n, topLeft, bottomRight);
    rect = Shrunk(x, y, w, h, n);
}

void DrawArrow(TVEBitmap& buffer, TArrowKind kind, int left, int top, int right, int bottom)
{
    TClippedCanvas canvas(buffer, {0, 0, buffer.Width(), buffer.Height()});
    DrawArrowOn(canvas, kind, left, top, right, bottom);
}

void DrawComboButton(TVEBitmap& buffer, const TRect& rect, TRect& content)
{
    content = rect;
    const TRect64 r = ToRect64(rect);
    const int64 bl = r.Right - r.Left > ButtonSize ? r.Right - ButtonSize : r.Left;
    TClippedCanvas canvas(buffer, r);
    canvas.FillRect(bl, r.Top, r.Right, r.Bottom, FaceColor);
    Draw3DBox(buffer, r, bl, r.Top, r.Right, r.Bottom, TArrowKind::Down);
    content.Right = int(bl);
}

void DrawVertScrollBar(TVEBitmap& buffer, const TRect& rect, TRect& content)
{
    content = rect;
    const TRect64 r = ToRect64(rect);
    const int64 height = r.Bottom - r.Top;
    if (height < 0)
        return;
    const int64 half = height / 2;
    const int64 middle = r.Top + half;
    const int64 bl = r.Right - r.Left > ButtonSize ? r.Right - ButtonSize : r.Left;
    const int64 upperEnd = half < ButtonSize + 1 ? middle : r.Top + ButtonSize;
    const int64 lowerStart = half < ButtonSize + 1 ? middle : r.Bottom - ButtonSize;
    TClippedCanvas canvas(buffer, r);
    canvas.FillRect(bl, r.Top, r.Right, r.Bottom, FaceColor);
    Draw3DBox(buffer, r, bl, r.Top, r.Right, upperEnd, TArrowKind::Up);
    Draw3DBox(buffer, r, bl, lowerStart, r.Right, r.Bottom, TArrowKind::Down);
    content.Right = int(bl);
}

void DrawScrollBars(TVEBitmap& buffer, const TRect& rect, TRect& content)
{
    content = rect;
    const TRect64 r = ToRect64(rect);
    TClippedCanvas canvas(buffer, r);

    const int64 half = (r.Bottom - r.Top - ButtonSize) / 2;
    const int64 middle = r.Top + half;
    if (half < 0 || middle > r.Bottom)
        return;
    const int64 bl = r.Right - r.Left > ButtonSize ? r.Right - ButtonSize : r.Left;
    const int64 upperEnd = half < ButtonSize + 1 ? middle : r.Top + ButtonSize;
    const int64 lowerStart = half < ButtonSize + 1 ? middle : r.Bottom - 2 * ButtonSize;
    canvas.FillRect(bl, r.Top, r.Right, r.Bottom, FaceColor);
    Draw3DBox(buffer, r, bl, r.Top, r.Right, upperEnd, TArrowKind::Up);
    Draw3DBox(buffer, r, bl, lowerStart, r.Right, r.Bottom - ButtonSize, TArrowKind::Down);
    content.Right = int(bl);

    const int64 halfWidth = (r.Right - r.Left - ButtonSize) / 2;
    const int64 centre = r.Left + halfWidth;
    if (centre > bl || halfWidth < 0)
        return;
    // Not higher than one button: the bar would have no rows, and nothing of it is drawn.
    const int64 bt = r.Bottom - r.Top > ButtonSize ? r.Bottom - ButtonSize : r.Bottom;
    const int64 leftEnd = halfWidth < ButtonSize + 1 ? centre : r.Left + ButtonSize;
    const int64 rightStart = halfWidth < ButtonSize + 1 ? centre : r.Right - 2 * ButtonSize;
    canvas.FillRect(r.Left, bt, r.Right - ButtonSize, r.Bottom, FaceColor);
    Draw3DBox(buffer, r, r.Left, bt, leftEnd, r.Bottom, TArrowKind::Left);
    Draw3DBox(buffer, r, rightStart, bt, r.Right - ButtonSize, r.Bottom, TArrowKind::Right);
    content.Bottom = int(bt);
}

void TileBackground(TVEBitmapBase* dst, const TVEBitmapBase* picture, const QString& attachment, int offY, int offX,
                    const QString& repeat)
{
    // An empty picture has no tile size to step by.
    if (dst == nullptr || picture == nullptr || dst->IsEmpty() || picture->IsEmpty())
        return;
    const int64 pw = picture->Width();
    const int64 ph = picture->Height();
    const int64 dw = dst->Width();
    const int64 dh = dst->Height();
    const bool fixed = attachment == u"fixed";
    // Where the picture's origin lies, and where the first tile of a repeated row or column starts.
    const int64 originX = fixed ? 0 : -int64(offX);
    const int64 originY = fixed ? 0 : -int64(offY);
    const int64 startX = fixed ? 0 : -FloorMod(offX, pw);
    const int64 startY = fixed ? 0 : -FloorMod(offY, ph);
    const int64 columns = (dw - 1) / pw + 2;
    const int64 rows = (dh - 1) / ph + 2;

    const auto draw = [&](int64 x, int64 y) {
        // Tiles that miss Dst are skipped, which also keeps far-off positions out of the transfer.
        if (x >= dw || y >= dh || x + pw <= 0 || y + ph <= 0)
            return;
        picture->DrawToPos(*dst, int(x), int(y));
    };

    if (repeat == u"no-repeat") {
        draw(originX, originY);
    } else if (repeat == u"repeat-x") {
        for (int64 i = 0; i < columns; ++i)
            draw(startX + i * pw, originY);
    } else if (repeat == u"repeat-y") {
        for (int64 j = 0; j < rows; ++j)
            draw(originX, startY + j * ph);
    } else {
        for (int64 i = 0; i < columns; ++i)
            for (int64 j = 0; j < rows; ++j)
                draw(startX + i * pw, startY + j * ph);
    }
}

} // namespace CoreBitmapUtils
