// Tests of the integer geometry: MulDiv, constraints, and clipping of lines and rectangles.

#include "VEMath.h"

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct TMulDivCase
{
    int A, B, C, Expected;
};

// Halves round away from zero on either sign: 5 * 3 / 2 = 7.5 gives 8 and -7 / 2 = -3.5 gives -4,
// while 4 / 3 gives 1 and 5 / 3 gives 2. A result that does not fit shows as -1. For example,
// 65536 * 32768 / 1 is 2^31 and too big, yet the same product over -1 is exactly -2^31 and comes
// back. -2^31 * 3 / 2 falls below the range. A zero divisor also gives -1.
TEST(VEMath, MulDivRoundsHalvesAwayFromZeroAndReportsOverflow)
{
    const TMulDivCase cases[] = {
        {5, 3, 2, 8},     {-5, 3, 2, -8},   {4, 1, 3, 1},      {5, 1, 3, 2},       {1, 1, 0, -1},
        {5, -3, 2, -8},   {5, 3, -2, -8},   {-5, -3, -2, -8},  {-5, -3, 2, 8},     {7, 1, 2, 4},
        {-7, 1, 2, -4},   {0, 123, 7, 0},   {100, 100, 3, 3333},
        // The product needs 64 bits, the quotient fits.
        {2000000000, 2000000000, 2000000000, 2000000000},
        // Positive quotients of 2^31 and more do not fit; -2^31 does, below it nothing.
        {65536, 32768, 1, -1},            {65536, 65536, 1, -1},             {2147483647, 2, 1, -1},
        {-2147483647 - 1, -1, 1, -1},     {2147483647, 1, 1, 2147483647},
        {-2147483647 - 1, 1, 1, -2147483647 - 1},  {-2147483647 - 1, 2, 2, -2147483647 - 1},
        {65536, 32768, -1, -2147483647 - 1},       {-65536, 65536, 2, -2147483647 - 1},
        {-65536, 32769, 1, -1},           {-2147483647 - 1, 3, 2, -1},
    };
    for (const TMulDivCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.A << " * " << c.B << " / " << c.C);
        EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected);
    }
}

TEST(VEMath, ConstrainMaxOfAndSortPair)
{
    EXPECT_EQ(Constrain(5, 10, 0), 10); // Min wins when Min > Max.
    EXPECT_EQ(Constrain(-3, 0, 9), 0);
    EXPECT_EQ(Constrain(12, 0, 9), 9);
    EXPECT_EQ(Constrain(4, 0, 9), 4);
    EXPECT_EQ(MaxOf(3, -2), 3);
    EXPECT_EQ(MaxOf(-2, 3), 3);
    // SortPair swaps the two into ascending order, and the second call shows that a pair already
    // in order is left as it is.
    int a = 7, b = 2;
    SortPair(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 7);
    SortPair(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 7);
}

TEST(VEMath, TestClipOrdersAndLimits)
{
    int a = 5, b = -3;
    EXPECT_TRUE(TestClip(a, b, 10));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);

    a = 12;
    b = 15;
    EXPECT_FALSE(TestClip(a, b, 10));

    a = -4;
    b = 20;
    EXPECT_TRUE(TestClip(a, b, 10));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 10);

    a = -5;
    b = -1;
    EXPECT_FALSE(TestClip(a, b, 10));
}

// One ClipLine case against the rectangle 0, 0 to 100, 100; the expected ends are compared only
// when Visible is true.
struct TClipCase
{
    int X1, Y1, X2, Y2;
    bool Visible;
    int EX1, EY1, EX2, EY2;
};

TEST(VEMath, ClipLineCases)
{
    // Both edges of the rectangle count as inside, since the horizontal line stops at exactly 0
    // and 100. In the last case the slope is 1/2, so cutting x from -20 to 0 lifts y from 10 to
    // 20.
    const TClipCase cases[] = {
        {-10, 5, 5, -10, false, 0, 0, 0, 0},       // passes by the top-left corner
        {10, 20, 30, 40, true, 10, 20, 30, 40},    // inside: unchanged
        {-10, 50, 110, 50, true, 0, 50, 100, 50},  // horizontal through both sides
        {50, 110, 50, -10, true, 50, 100, 50, 0},  // vertical, ends keep their order
        {-50, -50, 150, 150, true, 0, 0, 100, 100}, // diagonal through two corners
        {-10, 0, -1, 100, false, 0, 0, 0, 0},      // left of the rectangle
        {0, 120, 100, 101, false, 0, 0, 0, 0},     // below
        {-100, 50, 50, 200, false, 0, 0, 0, 0},    // crosses the corner region outside
        {-20, 10, 20, 30, true, 0, 20, 20, 30},    // only the first end clipped, on the left
    };
    for (const TClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.X1 << ", " << c.Y1 << ")-(" << c.X2 << ", " << c.Y2 << ")");
        int x1 = c.X1, y1 = c.Y1, x2 = c.X2, y2 = c.Y2;
        // ASSERT rather than EXPECT, so a wrong visibility stops the test before stale ends are
        // compared.
        ASSERT_EQ(ClipLine(x1, y1, x2, y2, 0, 0, 100, 100), c.Visible);
        if (c.Visible) {
            EXPECT_EQ(x1, c.EX1);
            EXPECT_EQ(y1, c.EY1);
            EXPECT_EQ(x2, c.EX2);
            EXPECT_EQ(y2, c.EY2);
        }
    }
}

// Distance of (X, Y) from the infinite line through the two points.
double DistanceToLine(double x, double y, double x1, double y1, double x2, double y2)
{
    // The cross product of the direction with the offset from the first point, divided by the
    // direction's length, is the perpendicular distance; the two points must differ or hypot is 0.
    const double dx = x2 - x1, dy = y2 - y1;
    return std::abs(dy * (x - x1) - dx * (y - y1)) / std::hypot(dx, dy);
}

TEST(VEMath, ClipLineKeepsEndsInsideAndOnTheLine)
{
    // A fixed seed gives the same 20000 segments on every run, and the coordinates reach well past
    // the rectangle 10, 20 to 110, 90 on all four sides.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> coord(-300, 400);
    int visible = 0;
    for (int n = 0; n < 20000; ++n) {
        const int ox1 = coord(rng), oy1 = coord(rng), ox2 = coord(rng), oy2 = coord(rng);
        // A segment of one point has no direction, and DistanceToLine would divide by zero on it.
        if (ox1 == ox2 && oy1 == oy2)
            continue;
        int x1 = ox1, y1 = oy1, x2 = ox2, y2 = oy2;
        SCOPED_TRACE(testing::Message() << "(" << ox1 << ", " << oy1 << ")-(" << ox2 << ", " << oy2 << ")");
        if (ClipLine(x1, y1, x2, y2, 10, 20, 110, 90)) {
            ++visible;
            ASSERT_TRUE(x1 >= 10 && x1 <= 110 && y1 >= 20 && y1 <= 90);
            ASSERT_TRUE(x2 >= 10 && x2 <= 110 && y2 >= 20 && y2 <= 90);
            // Clipped ends are whole numbers, so rounding may put them slightly off the true line;
            // 1.5 allows for that.
            ASSERT_LE(DistanceToLine(x1, y1, ox1, oy1, ox2, oy2), 1.5);
            ASSERT_LE(DistanceToLine(x2, y2, ox1, oy1, ox2, oy2), 1.5);
            // The ends keep their order along the line.
            ASSERT_GE((x2 - x1) * (ox2 - ox1) + (y2 - y1) * (oy2 - oy1), 0);
        } else {
            // Nothing of the segment lies well inside the rectangle.
            for (int k = 0; k <= 200; ++k) {
                // The test checks 201 evenly spaced points along the segment. The one-unit margin
                // inside the border lets a segment that only grazes an edge, and is dropped by
                // rounding, still pass.
                const double t = k / 200.0;
                const double x = ox1 + t * (ox2 - ox1), y = oy1 + t * (oy2 - oy1);
                ASSERT_FALSE(x > 11 && x < 109 && y > 21 && y < 89) << "point " << x << ", " << y;
            }
        }
    }
    // Without this check, a ClipLine that rejected every segment would pass all the checks above.
    EXPECT_GT(visible, 1000);
}

TEST(VEMath, ClipLineSurvivesExtremeCoordinates)
{
    // The spans from -2^31 to 2^31 - 1 are 2^32 - 1 long, too large for int. Even so, the diagonal
    // must land exactly on the rectangle's corners 0, 0 and 99, 99.
    int x1 = -2147483647 - 1, y1 = -2147483647 - 1, x2 = 2147483647, y2 = 2147483647;
    ASSERT_TRUE(ClipLine(x1, y1, x2, y2, 0, 0, 99, 99));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 99);
    EXPECT_EQ(y2, 99);
}

TEST(VEMath, RectangleConstruction)
{
    // Both builders order each axis, whichever point or corner is given first.
    EXPECT_EQ(RectFromPoints({5, 1}, {2, 8}), (TRect{2, 1, 5, 8}));
    EXPECT_EQ(RectFromCoords(5, 8, 2, 1), (TRect{2, 1, 5, 8}));

    TRect r;
    bool fx = false, fy = false;
    // The flags tell which axis had its first point past the second. x 5 > 2 sets fx, equal points
    // set neither, and y 9 > 2 sets fy.
    RectFromPointsFlipped({5, 1}, {2, 8}, r, fx, fy);
    EXPECT_EQ(r, (TRect{2, 1, 5, 8}));
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    RectFromPointsFlipped({3, 3}, {3, 3}, r, fx, fy);
    EXPECT_FALSE(fx);
    EXPECT_FALSE(fy);
    RectFromPointsFlipped({3, 9}, {4, 2}, r, fx, fy);
    EXPECT_FALSE(fx);
    EXPECT_TRUE(fy);

    // Intersected keeps the overlap. Rectangles that only share the edge x = 10 give the empty
    // TRect, so a rectangle's Right edge is not part of it.
    EXPECT_EQ((TRect{0, 0, 10, 10}.Intersected({5, -5, 20, 5})), (TRect{5, 0, 10, 5}));
    EXPECT_EQ((TRect{0, 0, 10, 10}.Intersected({10, 0, 20, 5})), TRect{});
}

TEST(VEMath, ConstrainPosInRectUsesZeroAsLowerLimit)
{
    struct TCase
    {
        int X, Y, W, H;
        TRect Bounds;
        int EX, EY, EW, EH;
    };
    // Each case is X, Y, Width, Height. The size is cut to the bounds first, so 300 by 80 becomes
    // 100 by 50, and then the position is pushed in: 95 + 10 runs past 100, so X moves to 90.
    const TCase cases[] = {
        {-5, -5, 10, 10, {0, 0, 100, 50}, 0, 0, 10, 10},
        {95, 45, 10, 10, {0, 0, 100, 50}, 90, 40, 10, 10},
        {10, 10, 300, 80, {0, 0, 100, 50}, 0, 0, 100, 50},
        // The lower limit is 0, not the bounds' corner.
        {5, 5, 10, 10, {20, 20, 100, 100}, 5, 5, 10, 10},
    };
    for (const TCase& c : cases) {
        int x = c.X, y = c.Y, w = c.W, h = c.H;
        ConstrainPosInRect(x, y, w, h, c.Bounds);
        // TRect only packs the four results for one comparison; here its fields hold a width and
        // height, not a right and bottom.
        EXPECT_EQ((TRect{x, y, w, h}), (TRect{c.EX, c.EY, c.EW, c.EH}));
    }
}

TEST(VEMath, FitRectIntoCutsThenShifts)
{
    struct TCase
    {
        TRect R, Bounds, Expected;
    };
    // Unlike ConstrainPosInRect, the bounds' own corner counts here: a rectangle larger than 20,
    // 30 to 60, 70 becomes exactly those bounds. 90..110 by 95..105 keeps its 20 by 10 size and
    // shifts to end at 100 on both axes.
    const TCase cases[] = {
        {{-5, 10, 15, 20}, {0, 0, 100, 100}, {0, 10, 20, 20}},
        {{90, 95, 110, 105}, {0, 0, 100, 100}, {80, 90, 100, 100}},
        {{10, 10, 300, 20}, {0, 0, 100, 100}, {0, 10, 100, 20}}, // cut to the width, then shifted left
        {{-50, -50, 300, 300}, {20, 30, 60, 70}, {20, 30, 60, 70}},
        {{30, 40, 40, 50}, {20, 30, 60, 70}, {30, 40, 40, 50}},
    };
    for (const TCase& c : cases) {
        TRect r = c.R;
        FitRectInto(r, c.Bounds);
        EXPECT_EQ(r, c.Expected);
    }
}

} // namespace
