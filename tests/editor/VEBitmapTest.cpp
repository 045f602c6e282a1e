// Tests of the bitmap's drawing primitives: lines, rectangles, dashes and frames.

#include "VEBitmap.h"

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

namespace {

constexpr TArgb A = 0xFFAA0000;
constexpr TArgb B = 0xFF0000BB;
const std::map<TArgb, char> kLegend = {{0, '.'}, {A, 'a'}, {B, 'b'}};

// A small bitmap with a blank (transparent black) background.
class VEBitmapDrawing : public testing::Test
{
protected:
    std::vector<std::string> Map() const { return PixelMap(m_Bmp, kLegend); }

    TVEBitmap m_Bmp{10, 10};
};

using TRows = std::vector<std::string>;

TEST_F(VEBitmapDrawing, HorizontalLinesExcludeTheirEndVerticalOnesInclude)
{
    m_Bmp.HorzLine(0, 0, 10, A);  // clipped to 9: columns 0..8
    m_Bmp.VertLine(9, 0, 10, B);  // clipped to 9: rows 0..9
    m_Bmp.HorzLine(7, 2, 3, A);   // reversed ends: columns 3..6
    m_Bmp.VertLine(0, 5, 3, B);   // reversed ends: rows 3..5
    m_Bmp.HorzLine(-5, 10, 5, A); // below the bitmap
    m_Bmp.VertLine(-1, 0, 9, B);  // left of it
    m_Bmp.HorzLine(4, 4, 4, A);   // zero length
    EXPECT_EQ(Map(), (TRows{
                         "aaaaaaaaab",
                         ".........b",
                         "...aaaa..b",
                         "b........b",
                         "b........b",
                         "b........b",
                         ".........b",
                         ".........b",
                         ".........b",
                         ".........b",
                     }));
}

TEST_F(VEBitmapDrawing, FillRectOrdersCornersAndClips)
{
    m_Bmp.FillRect(5, 5, 2, 2, A);      // columns and rows 2..4
    m_Bmp.FillRect(8, -3, 20, 2, B);    // clipped to columns 8..9, rows 0..1
    m_Bmp.FillRectR({-4, 8, 1, 30}, B); // clipped to column 0, rows 8..9
    m_Bmp.FillRect(12, 12, 20, 20, A);  // outside
    EXPECT_EQ(Map(), (TRows{
                         "........bb",
                         "........bb",
                         "..aaa.....",
                         "..aaa.....",
                         "..aaa.....",
                         "..........",
                         "..........",
                         "..........",
                         "b.........",
                         "b.........",
                     }));
}

TEST_F(VEBitmapDrawing, DashesStayAnchoredToTheStartAsPassed)
{
    m_Bmp.HorzLineDashed(-2, 0, 9, A, B, 3); // counted from -2
    m_Bmp.HorzLineDashed(0, 1, 10, A, B, 3); // two of the first colour, then three of each
    m_Bmp.HorzLineDashed(2, 2, 6, A, B, 0);  // solid, end excluded
    m_Bmp.VertLineDashed(9, -4, 20, A, B, 2); // counted from -4, last row never drawn
    m_Bmp.VertLineDashed(0, 4, 6, A, B, 0);  // solid, end included
    EXPECT_EQ(Map(), (TRows{
                         "bbbaaabbba",
                         "aabbbaaabb",
                         "..aaaa...b",
                         ".........a",
                         "a........a",
                         "a........b",
                         "a........b",
                         ".........a",
                         ".........a",
                         "..........",
                     }));
}

TEST_F(VEBitmapDrawing, FramesAndDashedFrames)
{
    m_Bmp.Clear(B);
    m_Bmp.FrameRect(1, 1, 6, 5, 1, 0, A); // no fill: the inside keeps its colour
    m_Bmp.FrameRect(9, 9, 6, 6, 1, A, 0); // corners in any order; 0 as the frame colour is drawn
    EXPECT_EQ(Map(), (TRows{
                         "bbbbbbbbbb",
                         "baaaaabbbb",
                         "babbbabbbb",
                         "babbbabbbb",
                         "baaaaabbbb",
                         "bbbbbbbbbb",
                         "bbbbbb...b",
                         "bbbbbb.a.b",
                         "bbbbbb...b",
                         "bbbbbbbbbb",
                     }));

    m_Bmp.Clear(0);
    m_Bmp.FrameRect(0, 0, 10, 6, 2, B, A);
    m_Bmp.FrameRectDashed({1, 7, 10, 10}, A, B, 2);
    EXPECT_EQ(Map(), (TRows{
                         "aaaaaaaaaa",
                         "aaaaaaaaaa",
                         "aabbbbbbaa",
                         "aabbbbbbaa",
                         "aaaaaaaaaa",
                         "aaaaaaaaaa",
                         "..........",
                         ".abbaabbaa",
                         ".b.......b",
                         ".abbaabba.",
                     }));
}

TEST_F(VEBitmapDrawing, LinesFromTheExamples)
{
    m_Bmp.Line(0, 0, 4, 0, A, false);
    m_Bmp.Line(0, 2, 4, 2, A, true);
    m_Bmp.Line(0, 4, 3, 5, B, true);
    m_Bmp.Line(9, 9, 9, 6, A, false); // upwards: rows 7..9
    m_Bmp.Line(-10, 5, 5, -10, B, true); // entirely outside
    EXPECT_EQ(Map(), (TRows{
                         "aaaa......",
                         "..........",
                         "aaaaa.....",
                         "..........",
                         "bbb.......",
                         "...b......",
                         "..........",
                         ".........a",
                         ".........a",
                         ".........a",
                     }));
}

// Walks the octants from the centre of a large bitmap and checks each Bresenham line: one pixel per
// step of the major axis, 8-connected, starting at the start, ending next to (or, with IncludeLast, at)
// the end, about half a pixel off the ideal line along the minor axis at most (the error term starts
// at Dx div 2 and steps only when it exceeds Dx, which leans up to one step's worth further).
TEST(VEBitmapLines, BresenhamInEveryDirection)
{
    TVEBitmap bmp(81, 81);
    for (int dx = -30; dx <= 30; dx += 3)
        for (int dy = -30; dy <= 30; dy += 5) {
            if (dx == 0 && dy == 0)
                continue;
            for (bool includeLast : {false, true}) {
                bmp.Clear(0);
                bmp.Line(40, 40, 40 + dx, 40 + dy, A, includeLast);
                std::set<std::pair<int, int>> pixels;
                for (int y = 0; y < 81; ++y)
                    for (int x = 0; x < 81; ++x)
                        if (*bmp.GetPixelAddress(x, y) == A)
                            pixels.insert({x - 40, y - 40});
                SCOPED_TRACE(testing::Message() << "to " << dx << ", " << dy << " last " << includeLast);
                const int steps = std::max(std::abs(dx), std::abs(dy));
                ASSERT_EQ(int(pixels.size()), steps + (includeLast ? 1 : 0));
                ASSERT_TRUE(pixels.count({0, 0}));
                ASSERT_EQ(pixels.count({dx, dy}), includeLast ? 1u : 0u);
                for (const auto& [x, y] : pixels) {
                    const bool xMajor = std::abs(dx) > std::abs(dy);
                    const double t = xMajor ? double(x) / dx : double(y) / dy;
                    const double minor = xMajor ? t * dy - y : t * dx - x;
                    ASSERT_LE(std::abs(minor), 0.5 + 1.0 / steps + 1e-9) << "pixel " << x << ", " << y;
                    ASSERT_GE(t, 0.0);
                    ASSERT_LE(t, 1.0);
                }
            }
        }
}

// Lines with ends far outside draw only inside and close to the ideal line; run under the
// sanitizers this also shows that nothing is written outside the pixel memory.
TEST(VEBitmapLines, ClippedLinesStayInsideAndOnTheLine)
{
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> coord(-200, 260);
    TVEBitmap bmp(50, 40);
    int drawn = 0;
    for (int n = 0; n < 3000; ++n) {
        const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        if (x1 == x2 && y1 == y2)
            continue;
        bmp.Clear(0);
        bmp.Line(x1, y1, x2, y2, A, true);
        const double length = std::hypot(x2 - x1, y2 - y1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                if (*bmp.GetPixelAddress(x, y) == A) {
                    ++drawn;
                    const double distance = std::abs(double(y2 - y1) * (x - x1) - double(x2 - x1) * (y - y1)) / length;
                    ASSERT_LE(distance, 2.0) << "line " << x1 << ", " << y1 << " - " << x2 << ", " << y2;
                }
    }
    EXPECT_GT(drawn, 1000);
}

TEST(VEBitmapLines, NothingHappensOnAnEmptyBitmap)
{
    TVEBitmap empty;
    empty.Line(-5, -5, 5, 5, A, true);
    empty.HorzLine(-5, 0, 5, A);
    empty.VertLine(0, -5, 5, A);
    empty.HorzLineDashed(-5, 0, 5, A, B, 2);
    empty.VertLineDashed(0, -5, 5, A, B, 2);
    empty.FillRect(-5, -5, 5, 5, A);
    empty.FrameRect(-5, -5, 5, 5, 2, A, B);
    empty.FrameRectDashed({-5, -5, 5, 5}, A, B, 2);
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
