// Tests of the drawing helpers of page components: tiling, colours, alpha, arrows, borders, look-alikes.

#include "CoreBitmapUtils.h"

#include "CoreUtils.h"

#include "../editor/BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace CoreBitmapUtils;

namespace {

using TRows = std::vector<std::string>;

// The frame tests' colour; Darker and Lighter are AdjustArgb of it by -60 and +60, channel by
// channel: 0x99 is 153, and 153 - 60 = 93 = 0x5D, 153 + 60 = 213 = 0xD5.
constexpr TArgb Border = 0xFF999999;
constexpr TArgb Darker = 0xFF5D5D5D;  // Border moved by -60
constexpr TArgb Lighter = 0xFFD5D5D5; // Border moved by +60

// The look-alikes' colours by letter; '.' is the untouched transparent black.
const std::map<TArgb, char> kLookLegend = {{0, '.'},         {FaceColor, 'F'}, {LightColor, 'L'}, {WhiteColor, 'W'},
                                           {GreyColor, 'G'}, {DarkColor, 'D'}, {ArrowColor, 'A'}};

// n must not be negative: size_t of a negative count would ask for a huge string; the tests pass
// only lengths of rows or columns.
std::string Repeat(char c, int n) { return std::string(size_t(n), c); }

// The pixels of one column, top to bottom.
std::string Column(const TRows& map, int x)
{
    std::string s;
    // operator[] does not check bounds, so x must lie inside every row of the map.
    for (const std::string& row : map)
        s += row[size_t(x)];
    return s;
}

// The number of arrow pixels in each row (or column) of a box, one digit each.
std::string ArrowCounts(const TVEBitmap& bmp, const TRect& box, bool perColumn)
{
    std::string s;
    // Per column the outer loop walks the columns and the inner one the rows, so the string has
    // one digit per column; otherwise one digit per row.
    const int outer = perColumn ? box.Width() : box.Height();
    const int inner = perColumn ? box.Height() : box.Width();
    for (int i = 0; i < outer; ++i) {
        int count = 0;
        for (int j = 0; j < inner; ++j) {
            const int x = box.Left + (perColumn ? i : j);
            const int y = box.Top + (perColumn ? j : i);
            // The comparison gives 0 or 1, so count is the number of arrow pixels in this row or
            // column.
            count += *bmp.GetPixelAddress(x, y) == ArrowColor;
        }
        // Each count must stay below 10 to give one digit: a seven-wide down arrow gives "7531",
        // and a count of 10 would give ':' instead.
        s += char('0' + count);
    }
    return s;
}

// Whether every pixel outside Inside still has the value Untouched.
bool UntouchedOutside(const TVEBitmap& bmp, const TRect& inside, TArgb untouched = 0)
{
    // The tests pass an empty rectangle here to require every pixel of the bitmap to still hold
    // Untouched.
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (!inside.Contains(x, y) && *bmp.GetPixelAddress(x, y) != untouched)
                return false;
    return true;
}

// Whether every pixel inside Rect is still transparent black.
bool UntouchedInside(const TVEBitmap& bmp, const TRect& rect)
{
    // The rectangle is half-open: Right and Bottom are not checked, and it must lie inside the
    // bitmap.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (*bmp.GetPixelAddress(x, y) != 0)
                return false;
    return true;
}

// ---- picture kinds and colours -------------------------------------------------------------

TEST(CoreBitmapUtilsValues, GraphicClassFromExtMatchesExactlyWithOrWithoutTheDot)
{
    // Only the lower-case gif, png, jpg, jpeg and bmp match, each with or without a single leading
    // dot. Nothing is trimmed or folded to lower case, and a full file name does not match.
    const std::pair<const char*, std::optional<TVEGraphicKind>> cases[] = {
        {".gif", TVEGraphicKind::Gif},  {"gif", TVEGraphicKind::Gif},     {".png", TVEGraphicKind::Png},
        {"png", TVEGraphicKind::Png},   {".jpg", TVEGraphicKind::Jpeg},   {"jpg", TVEGraphicKind::Jpeg},
        {".jpeg", TVEGraphicKind::Jpeg}, {"jpeg", TVEGraphicKind::Jpeg},  {".jpe", std::nullopt},
        {".bmp", TVEGraphicKind::Bitmap}, {"bmp", TVEGraphicKind::Bitmap},
        {".GIF", std::nullopt},         {".JPG", std::nullopt},           {"Png", std::nullopt},
        {"", std::nullopt},             {".", std::nullopt},              {"..gif", std::nullopt},
        {".gif ", std::nullopt},        {"photo.gif", std::nullopt},      {".swf", std::nullopt},
    };
    for (const auto& [ext, kind] : cases) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(GraphicClassFromExt(QString::fromLatin1(ext)), kind);
    }
}

TEST(CoreBitmapUtilsValues, ColourStringsReadAndWriteBothLayouts)
{
    struct TCase
    {
        const char* Text;
        TArgb Argb;   // HTMLToArgb
        TColor Color; // HTMLToColor
    };
    // HTMLToArgb reads "#RRGGBB" as opaque ARGB; TColor holds the same bytes reversed, so
    // "#FF8000" gives 0xFFFF8000 and 0x0080FF. A short string fills only the pairs it has ("#FF"
    // is pure red, and the lone '5' of "#12345" is dropped), while an empty or non-hex string
    // gives black.
    const TCase cases[] = {
        {"#FF8000", 0xFFFF8000, 0x0080FF}, {"#ff8000", 0xFFFF8000, 0x0080FF}, {"#0A0B0C", 0xFF0A0B0C, 0x0C0B0A},
        {"#000000", 0xFF000000, 0},        {"#FFFFFF", 0xFFFFFFFF, 0xFFFFFF}, {"#FF", 0xFFFF0000, 0x0000FF},
        {"#12345", 0xFF123400, 0x003412},  {"", 0xFF000000, 0},               {"#GG00ZZ", 0xFF000000, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(HTMLToArgb(text), c.Argb);
        EXPECT_EQ(CoreBitmapUtils::HTMLToColor(text), c.Color);
        // Written back with upper-case digits; missing digits come back as zeros.
        EXPECT_EQ(ArgbToHTML(c.Argb), CoreBitmapUtils::ColorToHTML(c.Color));
        // Rebuilding with alpha 255 round-trips, because every case's ARGB is opaque.
        EXPECT_EQ(ColorToArgb(c.Color, 255), c.Argb);
        EXPECT_EQ(ArgbToColor(c.Argb), c.Color);
        // The namespace's pair agrees with the global one of the core utilities.
        EXPECT_EQ(CoreBitmapUtils::HTMLToColor(text), TColor(::HTMLToColor(text)));
    }
    EXPECT_EQ(ArgbToHTML(0xFF0A0B0C), QStringLiteral("#0A0B0C"));
    // The alpha byte 0x12 is dropped and only the three colour bytes are written.
    EXPECT_EQ(ArgbToHTML(0x12ABCDEF), QStringLiteral("#ABCDEF")); // alpha is not part of the string
    EXPECT_EQ(CoreBitmapUtils::ColorToHTML(0x0080FF), QStringLiteral("#FF8000"));
    // A system colour's bytes are taken as they are.
    EXPECT_EQ(CoreBitmapUtils::ColorToHTML(TColor(0x80000F0E)), QStringLiteral("#0E0F00"));
}

TEST(CoreBitmapUtilsValues, AdjustArgbClampsEachChannelAndKeepsAlpha)
{
    struct TCase
    {
        TArgb Color;
        int Delta;
        TArgb Expected;
    };
    // Each colour channel is moved and held within 0..255 on its own, and alpha is kept. For
    // 0xF00010 + 60, 0xF0 reaches 300 and is held at 0xFF, 0x00 becomes 0x3C and 0x10 becomes
    // 0x4C. INT_MAX and INT_MIN must saturate without overflowing, and 0x01 - 2 stops at 0.
    const TCase cases[] = {
        {0xFF999999, 60, 0xFFD5D5D5},   {0xFF999999, -60, 0xFF5D5D5D}, {0xFFF00010, 60, 0xFFFF3C4C},
        {0x80102030, -60, 0x80000000},  {0x40C83C00, 60, 0x40FF783C},  {0x12345678, 0, 0x12345678},
        {0xFF000000, INT_MAX, 0xFFFFFFFF}, {0x00FFFFFF, INT_MIN, 0x00000000}, {0xFF010203, -2, 0xFF000001},
    };
    for (const TCase& c : cases) {
        // The colour is shown in hex, then the stream goes back to decimal for the delta.
        SCOPED_TRACE(testing::Message() << std::hex << c.Color << " " << std::dec << c.Delta);
        EXPECT_EQ(AdjustArgb(c.Color, c.Delta), c.Expected);
    }
}

TEST(CoreBitmapUtilsValues, MinAndMax)
{
    EXPECT_EQ(Min(-3, 2), -3);
    EXPECT_EQ(Max(-3, 2), 2);
    // The extremes show that no subtraction is used that could overflow.
    EXPECT_EQ(Min(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(Max(INT_MIN, INT_MAX), INT_MAX);
}

// ---- alpha operations ----------------------------------------------------------------------

TEST(CoreBitmapUtilsAlpha, SetAlphaReplacesOnlyTheAlphaByte)
{
    TArgb p = 0x12345678;
    // SetAlpha changes the pixel it is given in place.
    SetAlpha(p, 0xAB);
    EXPECT_EQ(p, 0xAB345678u);
    SetAlpha(p, 0);
    EXPECT_EQ(p, 0x00345678u);
}

TEST(CoreBitmapUtilsAlpha, MakeColorTransparentComparesTheColourOnly)
{
    // Only pixels whose colour bytes are exactly FF00FF become transparent, whatever their own
    // alpha; FF00FE and FE00FF are near misses and stay as they were.
    const TArgb pixels[] = {0xFFFF00FF, 0x80FF00FF, 0x00FF00FF, 0xFFFF00FE, 0xFFFE00FF, 0xFF000000};
    const TArgb expected[] = {0x00FF00FF, 0x00FF00FF, 0x00FF00FF, 0xFFFF00FE, 0xFFFE00FF, 0xFF000000};
    // The key's own alpha does not matter.
    for (TArgb key : {0xFFFF00FFu, 0x00FF00FFu, 0x7FFF00FFu}) {
        SCOPED_TRACE(key);
        // 3 x 2 gives the six pixels the arrays hold, copied in row order.
        TVEBitmap bmp(3, 2);
        std::copy(std::begin(pixels), std::end(pixels), bmp.Bits());
        MakeColorTransparent(bmp, key);
        EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), bmp.Bits()));
    }
    TVEBitmap empty;
    // An empty bitmap has no pixels, so the call must return without touching anything.
    MakeColorTransparent(empty, 0); // nothing to do, nothing touched
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CoreBitmapUtilsAlpha, InvertAlphaMakesOpaqueWhatWasNotAndKeepsColours)
{
    // Any alpha below 0xFF, even 0xFE, becomes 0xFF, and only 0xFF becomes 0; it is not 255 minus
    // alpha. The colour bytes stay as they are.
    const TArgb pixels[] = {0x00123456, 0x7F123456, 0xFE123456, 0xFF123456, 0x01000000, 0xFFFFFFFF};
    const TArgb expected[] = {0xFF123456, 0xFF123456, 0xFF123456, 0x00123456, 0xFF000000, 0x00FFFFFF};
    TVEBitmap bmp(2, 3);
    std::copy(std::begin(pixels), std::end(pixels), bmp.Bits());
    InvertAlpha(bmp);
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), bmp.Bits()));
    TVEBitmap empty;
    // Only requires that an empty bitmap is accepted; there is nothing to compare.
    InvertAlpha(empty);
}

// ---- component borders ---------------------------------------------------------------------

// An 8 x 7 bitmap holding a 6 x 5 component at (1, 1).
class CoreBitmapUtilsBorder : public testing::Test
{
protected:
    // One string per row, each pixel shown by its letter in the legend.
    TRows Map(const std::map<TArgb, char>& legend) const { return PixelMap(m_Bmp, legend); }

    // The rectangle is seeded with -1s so the tests see that the call overwrites it with the
    // component's inner area.
    TRect Draw(TDefaultBorder kind, const char* style, int width = 2, TArgb color = Border)
    {
        TRect rect{-1, -1, -1, -1};
        // The arguments are height 5, width 6, left 1 and top 1, so the component spans columns
        // 1..6 and rows 1..5.
        DrawComponentBorder(m_Bmp, kind, QString::fromLatin1(style), rect, 5, 6, 1, 1, color, width);
        return rect;
    }

    // The one-pixel margin around the component shows any drawing that strays outside it.
    TVEBitmap m_Bmp{8, 7};
};

TEST_F(CoreBitmapUtilsBorder, DefaultButtonIsRaisedAndInputFieldsAreSunken)
{
    // Two rings come off each side of the component's 1..7 by 1..6 span: left 1 + 2 = 3, top 3,
    // right 7 - 2 = 5, bottom 6 - 2 = 4.
    EXPECT_EQ(Draw(TDefaultBorder::Raised, "default"), (TRect{3, 3, 5, 4}));
    EXPECT_EQ(Map(kLookLegend), (TRows{
                                    "........",
                                    ".WWWWWD.",
                                    ".WLLLGD.",
                                    ".WL..GD.",
                                    ".WGGGGD.",
                                    ".DDDDDD.",
                                    "........",
                                }));
    // The border width only has to be non-zero: the native look is always two pixels.
    m_Bmp.Clear(0);
    EXPECT_EQ(Draw(TDefaultBorder::Sunken, "default", 7), (TRect{3, 3, 5, 4}));
    EXPECT_EQ(Map(kLookLegend), (TRows{
                                    "........",
                                    ".GGGGGW.",
                                    ".GDDDLW.",
                                    ".GD..LW.",
                                    ".GLLLLW.",
                                    ".WWWWWW.",
                                    "........",
                                }));
}

TEST_F(CoreBitmapUtilsBorder, FramesHaveTheirColoursAndShrinkTheRectangle)
{
    struct TCase
    {
        const char* Style;
        TArgb TopLeft;
        TArgb BottomRight;
    };
    // Inset is dark at the top left and light at the bottom right, outset the reverse, and solid
    // uses the given colour for both.
    for (const TCase& c : {TCase{"inset", Darker, Lighter}, TCase{"outset", Lighter, Darker},
                           TCase{"solid", Border, Border}}) {
        SCOPED_TRACE(c.Style);
        m_Bmp.Clear(0);
        EXPECT_EQ(Draw(TDefaultBorder::Raised, c.Style), (TRect{3, 3, 5, 4}));
        // With one colour for both the letters differ only where the colours do.
        const TRows expected = c.TopLeft == c.BottomRight ? TRows{
                                                                "........",
                                                                ".tttttt.",
                                                                ".tttttt.",
                                                                ".tt..tt.",
                                                                ".tttttt.",
                                                                ".tttttt.",
                                                                "........",
                                                            }
                                                          : TRows{
                                                                "........",
                                                                ".tttttb.",
                                                                ".ttttbb.",
                                                                ".tt..bb.",
                                                                ".tbbbbb.",
                                                                ".bbbbbb.",
                                                                "........",
                                                            };
        // For "solid" both keys are Border, and the map keeps only the first, so every border
        // pixel reads 't'; that is why the one-colour expectation has no 'b'.
        EXPECT_EQ(Map({{0, '.'}, {c.TopLeft, 't'}, {c.BottomRight, 'b'}}), expected);
    }
}

TEST_F(CoreBitmapUtilsBorder, OtherStylesKindsAndWidthsDrawNothing)
{
    struct TCase
    {
        TDefaultBorder Kind;
        const char* Style;
        int Width;
    };
    constexpr TDefaultBorder Raised = TDefaultBorder::Raised;
    // Unknown styles, the wrong case ("Solid"), the empty style, kind None with "default", and
    // zero or negative widths all draw nothing.
    const TCase cases[] = {
        {Raised, "none", 2},    {Raised, "dotted", 2}, {Raised, "Solid", 2},
        {Raised, "", 2},        {TDefaultBorder::None, "default", 2}, {Raised, "solid", 0},
        {Raised, "default", 0}, {TDefaultBorder::Sunken, "inset", -3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << " " << c.Style << " " << c.Width);
        // Even then the rectangle is set, to the whole component rather than left at the seed.
        EXPECT_EQ(Draw(c.Kind, c.Style, c.Width), (TRect{1, 1, 7, 6}));
        EXPECT_TRUE(UntouchedOutside(m_Bmp, {}));
    }
}

TEST(CoreBitmapUtilsBorderSize, ThicknessIsAtMostHalfTheSmallerSide)
{
    // Width 5 on 6 x 20: three rings fill the whole width.
    TVEBitmap bmp(8, 22);
    TRect rect;
    // The arguments are height 20 and width 6 at the origin. The kind is Sunken, yet the map below
    // shows outset colours: only "default" follows the kind.
    DrawComponentBorder(bmp, TDefaultBorder::Sunken, "outset", rect, 20, 6, 0, 0, Border, 5);
    // Width 5 is held at 6 / 2 = 3 rings, so left and right both become 3 and the inner area has
    // no width; top 3 and bottom 20 - 3 = 17.
    EXPECT_EQ(rect, (TRect{3, 3, 3, 17}));
    TRows expected = {"tttttb..", "ttttbb.."};
    // Rows 2 to 16 are the long sides, three light columns then three dark ones.
    for (int y = 2; y < 17; ++y)
        expected.push_back("tttbbb..");
    // The three rows where the bottom edge closes, then the two rows of the 22-high bitmap below
    // the component.
    for (const char* row : {"ttbbbb..", "tbbbbb..", "bbbbbb..", "........", "........"})
        expected.push_back(row);
    EXPECT_EQ(PixelMap(bmp, {{0, '.'}, {Lighter, 't'}, {Darker, 'b'}}), expected);
}

TEST(CoreBitmapUtilsBorderSize, TinyComponentsGetAtLeastOneRingAndNothingOutside)
{
    struct TCase
    {
        int Width;
        int Height;
        const char* Style;
        int Painted; // pixels of the component that change
    };
    // Painted counts the component's pixels that change; a zero width or height paints nothing.
    const TCase cases[] = {
        {1, 1, "solid", 1},   {1, 4, "outset", 4}, {4, 1, "inset", 4},    {2, 2, "solid", 4},
        {0, 4, "solid", 0},   {4, 0, "outset", 0}, {1, 3, "default", 3},  {3, 1, "default", 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " " << c.Style);
        TVEBitmap bmp(8, 8);
        TRect rect;
        // Width 9 is far more than any side allows, so the ring count is held by the component's
        // size.
        DrawComponentBorder(bmp, TDefaultBorder::Raised, c.Style, rect, c.Height, c.Width, 2, 3, Border, 9);
        const TRect component{2, 3, 2 + c.Width, 3 + c.Height};
        EXPECT_TRUE(UntouchedOutside(bmp, component));
        int painted = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                painted += *bmp.GetPixelAddress(x, y) != 0;
        EXPECT_EQ(painted, c.Painted);
        // "default" always takes two pixels; the other styles here get one ring. The rectangle
        // shrinks by n even past its own size, so a 1 x 1 "solid" gives {3, 4, 2, 3}.
        const int n = QString::fromLatin1(c.Style) == u"default" ? 2 : 1;
        EXPECT_EQ(rect, (TRect{2 + n, 3 + n, 2 + c.Width - n, 3 + c.Height - n}));
    }
}

TEST(CoreBitmapUtilsBorderSize, AbsurdSizesNeitherWrapNorTakeLong)
{
    // A component far larger than the bitmap, starting far above and left of it: only the top and
    // left edges of the rings a million pixels in reach the bitmap, and they cover all of it but the
    // last column, which horizontal lines never reach.
    TVEBitmap bmp(10, 8);
    TRect rect;
    // Kind None still draws, because only "default" looks at the kind. Width INT_MAX gives INT_MAX
    // / 2 rings, the most half the side allows.
    DrawComponentBorder(bmp, TDefaultBorder::None, "outset", rect, INT_MAX, INT_MAX, -1000000, -1000000, Border, INT_MAX);
    const TRows map = PixelMap(bmp, {{0, '.'}, {Lighter, 't'}});
    // Eight rows of nine light pixels, each ending in one untouched pixel.
    EXPECT_EQ(map, TRows(8, Repeat('t', 9) + "."));
    EXPECT_EQ(rect.Left, -1000000 + INT_MAX / 2);
    // The right side is the left plus the width less the rings, computed without overflowing:
    // INT_MAX - INT_MAX / 2 - 1000000.
    EXPECT_EQ(rect.Right, INT_MAX - INT_MAX / 2 - 1000000);

    // Ends beyond the integer range are held at its limits instead of wrapping around.
    TVEBitmap other(10, 8);
    // "default" takes two pixels, so Left is INT_MAX - 5 + 2 = INT_MAX - 3; the right end, INT_MAX
    // - 5 + INT_MAX - 2, lies beyond the range and comes back as INT_MAX.
    DrawComponentBorder(other, TDefaultBorder::Raised, "default", rect, INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX - 5, Border, 1);
    EXPECT_EQ(rect, (TRect{INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX}));
    // A component starting at INT_MAX lies wholly right of and below the bitmap.
    DrawComponentBorder(other, TDefaultBorder::Raised, "solid", rect, INT_MAX, INT_MAX, INT_MAX, INT_MAX, Border, INT_MAX);
    // The call at the integer limits drew nothing either, so the bitmap is still blank for the
    // next check.
    EXPECT_TRUE(UntouchedOutside(other, {}));
    // The bottom and right edges of a frame whose top-left lies far outside.
    DrawComponentBorder(other, TDefaultBorder::Raised, "outset", rect, 1000005, 1000005, -1000000, -1000000, Border, 3);
    // The component spans -1000000 to 5, so with three rings the inner area ends at 5 - 3 = 2 on
    // both axes.
    EXPECT_EQ(rect, (TRect{-999997, -999997, 2, 2}));
    // Only the dark bottom-right sides reach the bitmap: the right edge in columns 2..4 and the
    // bottom edge in rows 2..4.
    EXPECT_EQ(PixelMap(other, {{0, '.'}, {Lighter, 't'}, {Darker, 'b'}}), (TRows{
                                                                             "..bbb.....",
                                                                             "..bbb.....",
                                                                             "bbbbb.....",
                                                                             "bbbbb.....",
                                                                             "bbbbb.....",
                                                                             "..........",
                                                                             "..........",
                                                                             "..........",
                                                                         }));
}

// ---- arrows --------------------------------------------------------------------------------

TEST(CoreBitmapUtilsArrow, ArrowsPointTheirWayAndAreCentred)
{
    struct TCase
    {
        TArrowKind Kind;
        TRect Box;
        TRows Expected;
    };
    // A 7 x 4 box gives rows of 7, 5, 3 and 1 pixels. In the 9-row box the down arrow starts at
    // row 2, while the up arrow's widest row would fall on row 6, past the six-row bitmap, and is
    // cut off. Horizontal arrows are five rows tall and stick out of a four-row box; in the box
    // from column 2 to 8 the three-column arrow begins at column 3.
    const TCase cases[] = {
        {TArrowKind::Down, {0, 0, 7, 4}, {"AAAAAAA.", ".AAAAA..", "..AAA...", "...A....", "........", "........"}},
        {TArrowKind::Up, {0, 0, 7, 4}, {"...A....", "..AAA...", ".AAAAA..", "AAAAAAA.", "........", "........"}},
        // A larger box is narrowed to about 7 x 4 around its centre.
        {TArrowKind::Down, {0, 0, 7, 9}, {"........", "........", "AAAAAAA.", ".AAAAA..", "..AAA...", "...A...."}},
        {TArrowKind::Up, {0, 0, 7, 9}, {"........", "........", "........", "...A....", "..AAA...", ".AAAAA.."}},
        {TArrowKind::Right, {0, 0, 4, 4}, {"A.......", "AA......", "AAA.....", "AA......", "A.......", "........"}},
        {TArrowKind::Left, {0, 0, 4, 4}, {"...A....", "..AA....", ".AAA....", "..AA....", "...A....", "........"}},
        {TArrowKind::Right, {2, 0, 8, 4}, {"...A....", "...AA...", "...AAA..", "...AA...", "...A....", "........"}},
        {TArrowKind::Down, {3, 3, 2, 5}, TRows(6, "........")}, // Left > Right
        {TArrowKind::Up, {0, 3, 7, 2}, TRows(6, "........")},   // Top > Bottom
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << " " << testing::PrintToString(c.Box));
        // Every case draws into a fresh 8 x 6 bitmap, so an empty box must leave it all untouched.
        TVEBitmap bmp(8, 6);
        DrawArrow(bmp, c.Kind, c.Box.Left, c.Box.Top, c.Box.Right, c.Box.Bottom);
        EXPECT_EQ(PixelMap(bmp, kLookLegend), c.Expected);
    }
}

TEST(CoreBitmapUtilsArrow, ArrowsOutsideTheBitmapOrOfAbsurdSizeAreClipped)
{
    TVEBitmap bmp(8, 6);
    DrawArrow(bmp, TArrowKind::Down, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // This box starts almost at INT_MAX, far right of the bitmap, so nothing is drawn.
    DrawArrow(bmp, TArrowKind::Left, INT_MAX - 3, 0, INT_MAX, 5);
    EXPECT_TRUE(UntouchedOutside(bmp, {}));
    // The 7 x 4 box starts at (-3, -1): its widest row is above the bitmap, and the next rows span
    // columns -2..2, -1..1 and 0, so 3, 2 and 1 pixels remain.
    DrawArrow(bmp, TArrowKind::Down, -3, -1, 4, 3); // the tip of an arrow cut at the top left
    EXPECT_EQ(PixelMap(bmp, kLookLegend),
              (TRows{"AAA.....", "AA......", "A.......", "........", "........", "........"}));
}

// ---- drop-down button and scroll bars ------------------------------------------------------

TEST(CoreBitmapUtilsLookAlike, ComboButtonSitsAtTheRight)
{
    TVEBitmap bmp(22, 12);
    TRect content;
    // The field is 20 wide and the button 16, so the content keeps columns 1..4 and its right edge
    // is 21 - 16 = 5.
    DrawComboButton(bmp, {1, 1, 21, 11}, content);
    EXPECT_EQ(content, (TRect{1, 1, 5, 11}));
    // The button has light top and left outer edges, a dark bottom and right, white and grey inner
    // edges, and a face holding an arrow of 8, 6, 4 and 2 pixels.
    EXPECT_EQ(PixelMap(bmp, kLookLegend), (TRows{
                                               "......................",
                                               ".....LLLLLLLLLLLLLLLD.",
                                               ".....LWWWWWWWWWWWWWGD.",
                                               ".....LWFFFFFFFFFFFFGD.",
                                               ".....LWFFAAAAAAAAFFGD.",
                                               ".....LWFFFAAAAAAFFFGD.",
                                               ".....LWFFFFAAAAFFFFGD.",
                                               ".....LWFFFFFAAFFFFFGD.",
                                               ".....LWFFFFFFFFFFFFGD.",
                                               ".....LGGGGGGGGGGGGGGD.",
                                               ".....DDDDDDDDDDDDDDDD.",
                                               "......................",
                                           }));

    // A field 100 wide: the button takes columns 84..99, and the last column gets its dark edge.
    TVEBitmap field(100, 20);
    DrawComboButton(field, {0, 0, 100, 20}, content);
    EXPECT_EQ(content, (TRect{0, 0, 84, 20}));
    const TRows map = PixelMap(field, kLookLegend);
    EXPECT_TRUE(UntouchedOutside(field, {84, 0, 100, 20}));
    EXPECT_EQ(Column(map, 84), Repeat('L', 19) + "D");
    EXPECT_EQ(Column(map, 99), Repeat('D', 20));
    // The 8, 6, 4 and 2 pixel rows sit at rows 8..11, centred in the 20 rows.
    EXPECT_EQ(ArrowCounts(field, {84, 0, 100, 20}, false), "00000000864200000000");

    // Not wider than the button: the button takes the whole field.
    TVEBitmap narrow(16, 20);
    DrawComboButton(narrow, {0, 0, 16, 20}, content);
    // The content keeps a width of 0 rather than going negative.
    EXPECT_EQ(content, (TRect{0, 0, 0, 20}));
    EXPECT_EQ(Column(PixelMap(narrow, kLookLegend), 0), Repeat('L', 19) + "D");
}

TEST(CoreBitmapUtilsLookAlike, VertScrollBarButtonsAreHalvesOrSixteenRows)
{
    struct TCase
    {
        int Height;
        std::string LeftColumn;
    };
    // Up to 33 rows the two buttons split the height and the lower one takes the odd row: 31 gives
    // 15 and 16, 33 gives 16 and 17. From 34 rows each button is 16 rows and the face fills the
    // rows between them.
    const TCase cases[] = {
        {30, Repeat('L', 14) + "D" + Repeat('L', 14) + "D"},
        {31, Repeat('L', 14) + "D" + Repeat('L', 15) + "D"},
        {20, Repeat('L', 9) + "D" + Repeat('L', 9) + "D"},
        {33, Repeat('L', 15) + "D" + Repeat('L', 16) + "D"},
        {34, Repeat('L', 15) + "D" + "FF" + Repeat('L', 15) + "D"},
        {60, Repeat('L', 15) + "D" + Repeat('F', 28) + Repeat('L', 15) + "D"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Height);
        TVEBitmap bmp(30, c.Height);
        TRect content;
        // The field is 26 wide, so the 16-wide bar starts at column 14 and the content keeps
        // columns 4..13.
        DrawVertScrollBar(bmp, {4, 0, 30, c.Height}, content);
        EXPECT_EQ(content, (TRect{4, 0, 14, c.Height}));
        EXPECT_EQ(Column(PixelMap(bmp, kLookLegend), 14), c.LeftColumn);
        EXPECT_TRUE(UntouchedOutside(bmp, {14, 0, 30, c.Height}));
    }

    // 60 rows: the up arrow in the top button, the down arrow in the bottom one.
    TVEBitmap bmp(16, 60);
    TRect content;
    DrawVertScrollBar(bmp, {0, 0, 16, 60}, content);
    // The up arrow's rows widen 2, 4, 6, 8 from row 6; the down arrow narrows 8, 6, 4, 2 from row
    // 50.
    EXPECT_EQ(ArrowCounts(bmp, {0, 0, 16, 16}, false), "0000002468000000");
    EXPECT_EQ(ArrowCounts(bmp, {0, 44, 16, 60}, false), "0000008642000000");

    // A negative height draws nothing and leaves the content whole.
    TVEBitmap empty(16, 10);
    DrawVertScrollBar(empty, {0, 8, 16, 2}, content);
    // The rectangle is handed back exactly as given.
    EXPECT_EQ(content, (TRect{0, 8, 16, 2}));
    EXPECT_TRUE(UntouchedOutside(empty, {}));
}

TEST(CoreBitmapUtilsLookAlike, ScrollBarsLeaveTheCornerSquareBetweenThem)
{
    TVEBitmap bmp(60, 50);
    TRect content;
    DrawScrollBars(bmp, {0, 0, 60, 50}, content);
    // The vertical bar takes 16 columns and the horizontal bar 16 rows, leaving 44 x 34.
    EXPECT_EQ(content, (TRect{0, 0, 44, 34}));
    const TRows map = PixelMap(bmp, kLookLegend);
    // Sixteen-row buttons: the lower one ends where the horizontal bar begins.
    EXPECT_EQ(Column(map, 44), Repeat('L', 15) + "D" + "FF" + Repeat('L', 15) + "D" + Repeat('F', 16));
    // The horizontal bar's row: two 16-column buttons with 12 face columns between, which fills
    // the 44 columns, then the face-coloured corner square.
    EXPECT_EQ(map[34], Repeat('L', 15) + "D" + Repeat('F', 12) + Repeat('L', 15) + "D" + Repeat('F', 16));
    EXPECT_EQ(map[49], Repeat('D', 16) + Repeat('F', 12) + Repeat('D', 16) + Repeat('F', 16));
    EXPECT_EQ(ArrowCounts(bmp, {44, 0, 60, 16}, false), "0000002468000000");
    EXPECT_EQ(ArrowCounts(bmp, {44, 18, 60, 34}, false), "0000008642000000");
    // The left arrow's columns widen 1, 3, 5, 7, 9 from column 5, and the right arrow's columns
    // narrow the same way from column 34.
    EXPECT_EQ(ArrowCounts(bmp, {0, 34, 16, 50}, true), "0000013579000000");
    EXPECT_EQ(ArrowCounts(bmp, {28, 34, 44, 50}, true), "0000009753100000");
    EXPECT_TRUE(UntouchedInside(bmp, content));

    // Smaller: the buttons share the space left beside the corner square.
    TVEBitmap small(40, 40);
    DrawScrollBars(small, {0, 0, 40, 40}, content);
    // The vertical bar has 24 rows beside the 16-row corner, so each of its buttons gets 12 of
    // them.
    EXPECT_EQ(content, (TRect{0, 0, 24, 24}));
    const TRows smallMap = PixelMap(small, kLookLegend);
    EXPECT_EQ(Column(smallMap, 24), Repeat('L', 11) + "D" + Repeat('L', 11) + "D" + Repeat('F', 16));
    EXPECT_EQ(smallMap[24], Repeat('L', 11) + "D" + Repeat('L', 11) + "D" + Repeat('F', 16));
    EXPECT_TRUE(UntouchedInside(small, content));
}

TEST(CoreBitmapUtilsLookAlike, ScrollBarsNeedFifteenRowsAndAHorizontalBarNeedsMoreThanSixteen)
{
    struct TCase
    {
        TRect Rect;
        TRect Content;
        bool Drawn;
    };
    // The 40-wide field loses 16 columns to the vertical bar, leaving a right side of 26; from 17
    // rows the horizontal bar leaves 19 - 16 = 3.
    const TCase cases[] = {
        {{2, 2, 42, 16}, {2, 2, 42, 16}, false}, // 14 rows: nothing at all
        {{2, 2, 42, 17}, {2, 2, 26, 17}, true},  // 15 rows: the vertical bar's face only
        {{2, 2, 42, 18}, {2, 2, 26, 18}, true},  // 16 rows: no horizontal bar yet
        {{2, 2, 42, 19}, {2, 2, 26, 3}, true},   // 17 rows: one row above the horizontal bar
        {{2, 2, 16, 40}, {2, 2, 2, 40}, true},   // 14 columns: the vertical bar takes the width
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Rect));
        TVEBitmap bmp(44, 44);
        TRect content;
        DrawScrollBars(bmp, c.Rect, content);
        EXPECT_EQ(content, c.Content);
        // Whether anything changed anywhere must match whether the case expects a drawing.
        EXPECT_EQ(UntouchedOutside(bmp, {}), !c.Drawn);
        // Whatever is drawn stays inside the field.
        EXPECT_TRUE(UntouchedOutside(bmp, c.Rect));
    }
}

TEST(CoreBitmapUtilsLookAlike, TinyFieldsAreNeverDrawnOutside)
{
    // Rectangles so small that the buttons' edges and arrows would reach past them.
    const TRect rects[] = {{2, 2, 20, 3}, {2, 2, 20, 7}, {2, 2, 3, 20}, {2, 2, 5, 5}, {2, 2, 2, 9}, {2, 2, 20, 2}};
    for (const TRect& r : rects) {
        SCOPED_TRACE(testing::PrintToString(r));
        TRect content;
        TVEBitmap combo(24, 24);
        DrawComboButton(combo, r, content);
        EXPECT_TRUE(UntouchedOutside(combo, r));
        TVEBitmap vert(24, 24);
        DrawVertScrollBar(vert, r, content);
        EXPECT_TRUE(UntouchedOutside(vert, r));
        TVEBitmap both(24, 24);
        DrawScrollBars(both, r, content);
        EXPECT_TRUE(UntouchedOutside(both, r));
    }
    // The face still shows where there is room for it.
    TVEBitmap combo(24, 24);
    TRect content;
    DrawComboButton(combo, {2, 2, 20, 7}, content);
    EXPECT_EQ(*combo.GetPixelAddress(6, 4), FaceColor);
}

// ---- background tiling ---------------------------------------------------------------------

// A 3 x 2 picture of distinct opaque pixels, tiled into an 8 x 5 area.
class CoreBitmapUtilsTile : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int y = 0; y < m_Picture.Height(); ++y)
            for (int x = 0; x < m_Picture.Width(); ++x)
                m_Picture.SetPixel(x, y, 0xFF000000 | TArgb(y * 3 + x + 1) << 4);
    }

    // What the browser shows at (X, Y): the picture's origin and the repeated directions decide.
    TArgb Expected(int x, int y, const QString& attachment, int offY, int offX, const QString& repeat) const
    {
        // Only "fixed" puts the picture's origin at (0, 0); any other attachment moves it back by
        // the offsets.
        const bool fixed = attachment == u"fixed";
        // 64-bit values keep the negation of INT_MIN and the later subtractions from overflowing.
        const int64_t ox = fixed ? 0 : -int64_t(offX);
        const int64_t oy = fixed ? 0 : -int64_t(offY);
        // Any value other than "no-repeat" and the other axis's "repeat-" tiles this axis, so
        // "round" and "" tile both ways.
        const bool repeatX = repeat != u"no-repeat" && repeat != u"repeat-y";
        const bool repeatY = repeat != u"no-repeat" && repeat != u"repeat-x";
        const int64_t pw = m_Picture.Width();
        const int64_t ph = m_Picture.Height();
        const int64_t dx = x - ox;
        const int64_t dy = y - oy;
        // On an axis that does not repeat, points outside the single picture show the background.
        if ((!repeatX && (dx < 0 || dx >= pw)) || (!repeatY && (dy < 0 || dy >= ph)))
            return m_Background;
        // The double modulo folds negative distances into range: dx = -1 with a width of 3 gives
        // -1 % 3 = -1, then (-1 + 3) % 3 = 2.
        const TArgb p = *m_Picture.GetPixelAddress(int((dx % pw + pw) % pw), int((dy % ph + ph) % ph));
        // A blended picture lets the background show through its fully transparent pixels.
        return m_Picture.Blend() && ArgbAlpha(p) == 0 ? m_Background : p;
    }

    void Check(const char* attachment, int offY, int offX, const char* repeat)
    {
        SCOPED_TRACE(testing::Message() << repeat << " " << attachment << " offX " << offX << " offY " << offY);
        const QString a = QString::fromLatin1(attachment);
        const QString r = QString::fromLatin1(repeat);
        TVEBitmap dst(8, 5);
        // The area starts as the background, which is what Expected gives for pixels the picture
        // does not cover.
        dst.Clear(m_Background);
        // TileBackground takes the vertical offset before the horizontal one.
        TileBackground(&dst, &m_Picture, a, offY, offX, r);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                ASSERT_EQ(*dst.GetPixelAddress(x, y), Expected(x, y, a, offY, offX, r)) << "at " << x << ", " << y;
    }

    TVEBitmap m_Picture{3, 2};
    TArgb m_Background = 0xFF0000FF;
};

TEST_F(CoreBitmapUtilsTile, EachRepeatModeScrollsWithTheOffsetsOrStaysFixed)
{
    struct TCase
    {
        const char* Repeat;
        int OffX;
        int OffY;
    };
    // The offsets include values beyond the picture's size and negatives, and the last two modes
    // are ones Expected treats as tiling both ways.
    const TCase cases[] = {
        {"no-repeat", 0, 0}, {"no-repeat", 1, 0}, {"no-repeat", 10, 0}, {"no-repeat", -4, -2},
        {"repeat-x", 0, 0},  {"repeat-x", 4, 1},  {"repeat-x", 7, -2},  {"repeat-x", 3, 3},
        {"repeat-y", 0, 0},  {"repeat-y", 2, 3},  {"repeat-y", -5, 1},  {"repeat-y", 1, 40},
        {"repeat", 0, 0},    {"repeat", 7, 5},    {"repeat", 31, 17},   {"repeat", 1, 1},
        {"round", 2, 1},     {"", 5, 3},
    };
    for (const TCase& c : cases) {
        // Each case is checked under every attachment; only "fixed" ignores the offsets.
        for (const char* attachment : {"scroll", "fixed", "local"})
            Check(attachment, c.OffY, c.OffX, c.Repeat);
    }
}

TEST_F(CoreBitmapUtilsTile, NoRepeatPictureStartsWhereTheOffsetsPutIt)
{
    TVEBitmap wide(12, 2);
    wide.Clear(0xFF00FF00);
    // The single red pixel marks column 10 of the wide picture.
    wide.SetPixel(10, 0, 0xFFFF0000);
    TVEBitmap dst(4, 2);
    TileBackground(&dst, &wide, "scroll", 0, 10, "no-repeat"); // drawn at (-10, 0)
    // With offX 10 the picture starts at -10, so its column 10 lands on column 0.
    EXPECT_EQ(*dst.GetPixelAddress(0, 0), 0xFFFF0000u);
    // Column 2 would be the picture's column 12, past its width, so it keeps the fresh bitmap's 0.
    EXPECT_EQ(*dst.GetPixelAddress(2, 0), 0u);
    dst.Clear(0);
    TileBackground(&dst, &wide, "fixed", 0, 10, "no-repeat"); // drawn at (0, 0)
    // "fixed" ignores the offsets, so the picture's green first columns cover the area.
    EXPECT_EQ(*dst.GetPixelAddress(0, 0), 0xFF00FF00u);
    EXPECT_EQ(*dst.GetPixelAddress(3, 1), 0xFF00FF00u);
}

TEST_F(CoreBitmapUtilsTile, NegativeAndAbsurdOffsetsStillCoverTheArea)
{
    for (const char* repeat : {"repeat", "repeat-x", "repeat-y", "no-repeat"}) {
        Check("scroll", -2, -1, repeat);
        // Check's Expected works in 64 bits, so even INT_MIN and INT_MAX offsets have a defined
        // expected picture.
        Check("scroll", INT_MIN, INT_MIN, repeat);
        Check("scroll", INT_MAX, INT_MAX, repeat);
        Check("scroll", INT_MIN, INT_MAX, repeat);
    }
}

TEST_F(CoreBitmapUtilsTile, BlendedPictureKeepsTheBackgroundUnderTransparentPixels)
{
    // Two fully transparent pixels of different colours; with blending both must leave the
    // background.
    m_Picture.SetPixel(1, 0, 0x00FFFFFF);
    m_Picture.SetPixel(2, 1, 0x00000000);
    m_Picture.SetBlend(true);
    Check("scroll", 1, 2, "repeat");
}

TEST_F(CoreBitmapUtilsTile, MissingOrEmptyBitmapsDrawNothing)
{
    TVEBitmap dst(8, 5);
    dst.Clear(m_Background);
    TVEBitmap emptyPicture;
    for (const char* repeat : {"repeat", "repeat-x", "repeat-y", "no-repeat"}) {
        SCOPED_TRACE(repeat);
        // An empty picture, a null picture, an empty target and a null target must all return
        // without drawing.
        TileBackground(&dst, &emptyPicture, "scroll", 3, 4, repeat);
        TileBackground(&dst, &emptyPicture, "fixed", 0, 0, repeat);
        TileBackground(&dst, nullptr, "scroll", 0, 0, repeat);
        EXPECT_TRUE(UntouchedOutside(dst, {}, m_Background));
        TVEBitmap emptyDst;
        TileBackground(&emptyDst, &m_Picture, "scroll", 0, 0, repeat);
        TileBackground(nullptr, &m_Picture, "scroll", 0, 0, repeat);
        EXPECT_TRUE(emptyDst.IsEmpty());
    }
}

} // namespace
