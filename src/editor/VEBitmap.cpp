// The off-screen bitmap's clipped drawing primitives: fills, lines, dashed lines and frames.

#include "VEBitmap.h"

#include "VEBitmapLowLevel.h"

#include <cstdlib>
#include <utility>

void TVEBitmap::FillRectUnclipped(int x1, int y1, int x2, int y2, TArgb color)
{
    // When the rectangle spans whole rows, those rows lie back to back in memory and take one run;
    // e.g. width 100, rows 2..4 is a run of 300 pixels from row 2.
    if (x1 == 0 && x2 == Width() && y2 > y1) {
        // Whole rows lie back to back: one run.
        FillPixelRun(GetScanLine(y1), (y2 - y1) * Width(), color);
        return;
    }
    for (int y = y1; y < y2; ++y)
        FillPixelRun(GetPixelAddress(x1, y), x2 - x1, color);
}

void TVEBitmap::FillRect(int x1, int y1, int x2, int y2, TArgb color)
{
    // Clipping happens once here, so the unclipped fill gets only coordinates inside the bitmap; a
    // rectangle wholly outside it draws nothing.
    const TRect r = RectFromCoords(x1, y1, x2, y2).Intersected(GetBoundsRect());
    if (!r.IsEmpty())
        FillRectUnclipped(r.Left, r.Top, r.Right, r.Bottom, color);
}

void TVEBitmap::FillRectR(const TRect& rect, TArgb color)
{
    FillRect(rect.Left, rect.Top, rect.Right, rect.Bottom, color);
}

void TVEBitmap::HorzLineUnclipped(int x1, int y, int x2, TArgb color)
{
    FillPixelRun(GetPixelAddress(x1, y), x2 - x1, color);
}

void TVEBitmap::HorzLine(int x1, int y, int x2, TArgb color)
{
    if (y < 0 || y >= Height())
        return;
    // TestClip orders and clips the ends in place and reports whether anything is left to draw.
    if (TestClip(x1, x2, Width() - 1))
        HorzLineUnclipped(x1, y, x2, color);
}

void TVEBitmap::VertLineUnclipped(int x, int y1, int y2, TArgb color)
{
    // Callers may pass the ends in either order; both ends are drawn.
    SortPair(y1, y2);
    const int width = Width();
    TArgb* p = GetPixelAddress(x, y1);
    for (int y = y1; y <= y2; ++y, p += width)
        *p = color;
}

void TVEBitmap::VertLine(int x, int y1, int y2, TArgb color)
{
    if (x < 0 || x >= Width())
        return;
    if (TestClip(y1, y2, Height() - 1))
        VertLineUnclipped(x, y1, y2, color);
}

namespace {

// Colour of the pixel at distance K from the start of a dashed line.
TArgb DashColor(int64_t k, int dashLen, TArgb color1, TArgb color2)
{
    // With DashLen 3, k = 0..1 gives Color1, k = 2..4 Color2 and k = 5..7 Color1, so the first
    // dash is one pixel shorter than the rest.
    return ((k + 1) / dashLen) % 2 == 0 ? color1 : color2;
}

} // namespace

void TVEBitmap::HorzLineDashed(int x1, int y, int x2, TArgb color1, TArgb color2, int dashLen)
{
    if (dashLen == 0) {
        HorzLine(x1, y, x2, color1);
        return;
    }
    if (y < 0 || y >= Height())
        return;
    // The start is kept before clipping so that the dash pattern stays the same when the line's
    // start is clipped away.
    const int start = x1;
    if (!TestClip(x1, x2, Width() - 1))
        return;
    TArgb* p = GetScanLine(y);
    for (int x = x1; x < x2; ++x)
        p[x] = DashColor(int64_t(x) - start, dashLen, color1, color2);
}

void TVEBitmap::VertLineDashed(int x, int y1, int y2, TArgb color1, TArgb color2, int dashLen)
{
    if (dashLen == 0) {
        VertLine(x, y1, y2, color1);
        return;
    }
    if (x < 0 || x >= Width())
        return;
    const int start = y1;
    if (!TestClip(y1, y2, Height() - 1))
        return;
    // Unlike VertLine, Y2 itself is left out here.
    for (int y = y1; y < y2; ++y)
        *GetPixelAddress(x, y) = DashColor(int64_t(y) - start, dashLen, color1, color2);
}

void TVEBitmap::LineUnclipped(int x1, int y1, int x2, int y2, TArgb color, bool includeLast)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    // In both directions the start is drawn and (X2, Y2) is left out; the end point is added below
    // only with IncludeLast.
    if (dx == 0) {
        if (dy > 0)
            for (int y = y1; y < y2; ++y)
                SetPixel(x1, y, color);
        else if (dy < 0)
            for (int y = y2 + 1; y <= y1; ++y)
                SetPixel(x1, y, color);
    } else if (dy == 0) {
        if (dx > 0)
            HorzLineUnclipped(x1, y1, x2, color);
        else
            HorzLineUnclipped(x2 + 1, y1, x1 + 1, color);
    } else {
        const int sx = dx > 0 ? 1 : -1;
        const int sy = dy > 0 ? 1 : -1;
        dx = std::abs(dx);
        dy = std::abs(dy);
        int x = x1;
        int y = y1;
        // The error term starts at half the major length and is tested with a strict >. Example:
        // (0,0) to (4,2) plots (0,0), (1,0), (2,1), (3,1) and stops at (4,2).
        if (dx > dy) {
            int e = dx / 2;
            for (int i = 0; i < dx; ++i) {
                SetPixel(x, y, color);
                x += sx;
                e += dy;
                if (e > dx) {
                    y += sy;
                    e -= dx;
                }
            }
        } else {
            int e = dy / 2;
            for (int i = 0; i < dy; ++i) {
                SetPixel(x, y, color);
                y += sy;
                e += dx;
                if (e > dy) {
                    x += sx;
                    e -= dy;
                }
            }
        }
        // The IncludeLast pixel is the point where the walk stopped.
        x2 = x;
        y2 = y;
    }
    if (includeLast)
        SetPixel(x2, y2, color);
}

void TVEBitmap::Line(int x1, int y1, int x2, int y2, TArgb color, bool includeLast)
{
    // An empty bitmap would make the clip bounds negative.
    if (IsEmpty())
        return;
    // Nothing is drawn when ClipLine reports that no part of the line lies inside the bitmap.
    if (ClipLine(x1, y1, x2, y2, 0, 0, Width() - 1, Height() - 1))
        LineUnclipped(x1, y1, x2, y2, color, includeLast);
}

void TVEBitmap::FrameRect(int x1, int y1, int x2, int y2, int thickness, TArgb fillColor, TArgb frameColor)
{
    const TRect r = RectFromCoords(x1, y1, x2, y2);
    const int t = thickness;
    // The top and bottom bands span the full width; the side bands cover only the rows between
    // them, so no frame pixel is painted twice.
    FillRect(r.Left, r.Top, r.Right, r.Top + t, frameColor);
    FillRect(r.Left, r.Top + t, r.Left + t, r.Bottom - t, frameColor);
    FillRect(r.Right - t, r.Top + t, r.Right, r.Bottom - t, frameColor);
    FillRect(r.Left, r.Bottom - t, r.Right, r.Bottom, frameColor);
    // The fill covers only the inside of the frame.
    if (fillColor != 0)
        FillRect(r.Left + t, r.Top + t, r.Right - t, r.Bottom - t, fillColor);
}

void TVEBitmap::FrameRectDashed(const TRect& rect, TArgb color1, TArgb color2, int dashLen)
{
    // Right - 1 and Bottom - 1 are passed as ends that the dashed lines leave out, so each edge
    // stops one pixel short of them.
    HorzLineDashed(rect.Left, rect.Top, rect.Right - 1, color1, color2, dashLen);
    HorzLineDashed(rect.Left, rect.Bottom - 1, rect.Right - 1, color1, color2, dashLen);
    VertLineDashed(rect.Left, rect.Top, rect.Bottom - 1, color1, color2, dashLen);
    VertLineDashed(rect.Right - 1, rect.Top, rect.Bottom - 1, color1, color2, dashLen);
}
