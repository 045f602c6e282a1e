// Integer geometry shared by the pixel engine, the component tree and the design surface.

#include "VEMath.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TRect TRect::Intersected(const TRect& other) const
{
    TRect r{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
            std::min(Bottom, other.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

int Constrain(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int MaxOf(int a, int b)
{
    return a > b ? a : b;
}

void SortPair(int& a, int& b)
{
    if (a > b)
        std::swap(a, b);
}

namespace {

uint64_t Magnitude(int64_t v)
{
    return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
}

// a * b / c rounded half away from zero, in 128 bits so that no 32-bit input can overflow.
int64_t MulDivWide(int64_t a, int64_t b, int64_t c)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(Magnitude(a)) * Magnitude(b);
    const uint64_t divisor = Magnitude(c);
    unsigned __int128 q = product / divisor;
    const unsigned __int128 r = product % divisor;
    if (divisor - r <= r)
        ++q;
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

} // namespace

int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1, the same value as a true result of -1.
    if (c == 0)
        return -1;
    // Both magnitudes are at most 2^31, so the product fits in 64 bits.
    const uint64_t product = Magnitude(a) * Magnitude(b);
    const uint64_t divisor = Magnitude(c);
    uint64_t q = product / divisor;
    const uint64_t r = product % divisor;
    // The quotient is rounded half away from zero: for 7 * 1 / 2, q = 3 and r = 1; divisor - r = 1
    // <= 1, so q becomes 4; with a = -7 the result is -4.
    if (divisor - r <= r)
        ++q;
    // A negative quotient reaches -2^31, a positive one 2^31 - 1; beyond that it would wrap.
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    // For 65536 * 65536 / 2, q = 2^31 is one more than a positive result allows, so -1 is
    // returned; with one negative input, -2^31 is still returned.
    if (q > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

namespace {

// Bit 1 means left of MinX, 2 right of MaxX, 4 above MinY, 8 below MaxY; a point has at most one
// bit of each pair.
int OutCode(int64_t x, int64_t y, int minX, int minY, int maxX, int maxY)
{
    int code = 0;
    if (x < minX)
        code |= 1;
    else if (x > maxX)
        code |= 2;
    if (y < minY)
        code |= 4;
    else if (y > maxY)
        code |= 8;
    return code;
}

// After a vertical move the point lies on a horizontal edge, so only the horizontal bits are
// recomputed.
int XCode(int64_t x, int minX, int maxX)
{
    return x < minX ? 1 : (x > maxX ? 2 : 0);
}

} // namespace

// The clipping takes at most two steps. First each end outside vertically is moved along the line
// onto the top or bottom edge. Then each end still outside horizontally is moved onto the left or
// right edge.
bool ClipLine(int& x1, int& y1, int& x2, int& y2, int minX, int minY, int maxX, int maxY)
{
    // Differences of two 32-bit coordinates need 33 bits: work in 64 bits throughout.
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    int c1 = OutCode(ax, ay, minX, minY, maxX, maxY);
    int c2 = OutCode(bx, by, minX, minY, maxX, maxY);
    // Both ends lie beyond the same side, so no part of the line can cross the rectangle.
    if (c1 & c2)
        return false;
    if ((c1 | c2) == 0)
        return true;

    if (c1 & (4 | 8)) {
        // Codes below 8 hold bit 4, the end above: for 4 | 2 = 6 the end moves to MinY, for 8 | 1
        // = 9 to MaxY.
        const int64_t yc = c1 < 8 ? minY : maxY;
        // Here by != ay: with equal y both ends would share the vertical bit and the line would
        // have been refused above.
        ax += MulDivWide(yc - ay, bx - ax, by - ay);
        ay = yc;
        c1 = XCode(ax, minX, maxX);
    }
    if (c2 & (4 | 8)) {
        const int64_t yc = c2 < 8 ? minY : maxY;
        // Ax and ay may already have moved at the step above; they still lie on the line, so they
        // give its slope.
        bx += MulDivWide(yc - by, bx - ax, by - ay);
        by = yc;
        c2 = XCode(bx, minX, maxX);
    }
    // Both ends now lie beyond the same left or right edge, so the line misses the rectangle.
    if (c1 & c2)
        return false;
    if ((c1 | c2) != 0) {
        if (c1 != 0) {
            const int64_t xc = c1 == 1 ? minX : maxX;
            // Here bx != ax, for the same reason as for the y difference above.
            ay += MulDivWide(xc - ax, by - ay, bx - ax);
            ax = xc;
        }
        if (c2 != 0) {
            const int64_t xc = c2 == 1 ? minX : maxX;
            by += MulDivWide(xc - bx, by - ay, bx - ax);
            bx = xc;
        }
    }
    x1 = static_cast<int>(ax);
    y1 = static_cast<int>(ay);
    x2 = static_cast<int>(bx);
    y2 = static_cast<int>(by);
    return true;
}

// With Max 10: (12, -3) becomes (0, 10) and gives true; (11, 15) becomes (11, 10) and gives false.
bool TestClip(int& a, int& b, int max)
{
    SortPair(a, b);
    if (a < 0)
        a = 0;
    if (b > max)
        b = max;
    return b >= a;
}

TRect RectFromPoints(const TPoint& p1, const TPoint& p2)
{
    return RectFromCoords(p1.X, p1.Y, p2.X, p2.Y);
}

// The rectangle is normalised: (5, 5, 2, 8) gives (2, 5, 5, 8).
TRect RectFromCoords(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void RectFromPointsFlipped(const TPoint& p1, const TPoint& p2, TRect& r, bool& flippedX, bool& flippedY)
{
    r = RectFromPoints(p1, p2);
    flippedX = p2.X < p1.X;
    flippedY = p2.Y < p1.Y;
}

// With bounds (0, 0, 100, 50), x = 90 and w = 20, x moves to 80. The upper limits come after the
// lower ones, so a rectangle as wide as Bounds is placed at its right edge.
void ConstrainPosInRect(int& x, int& y, int& w, int& h, const TRect& bounds)
{
    w = std::min(w, bounds.Width());
    h = std::min(h, bounds.Height());
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x > bounds.Right - w)
        x = bounds.Right - w;
    if (y > bounds.Bottom - h)
        y = bounds.Bottom - h;
}

void FitRectInto(TRect& r, const TRect& bounds)
{
    if (r.Width() > bounds.Width())
        r.Right = r.Left + bounds.Width();
    if (r.Height() > bounds.Height())
        r.Bottom = r.Top + bounds.Height();
    // After the cut the rectangle is no larger than Bounds, so one shift is enough: (-5, 0, 10,
    // 10) in (0, 0, 100, 100) moves by 5 to (0, 0, 15, 10).
    if (r.Left < bounds.Left)
        r = r.Translated(bounds.Left - r.Left, 0);
    else if (r.Right > bounds.Right)
        r = r.Translated(bounds.Right - r.Right, 0);
    if (r.Top < bounds.Top)
        r = r.Translated(0, bounds.Top - r.Top);
    else if (r.Bottom > bounds.Bottom)
        r = r.Translated(0, bounds.Bottom - r.Bottom);
}
