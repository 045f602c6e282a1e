// Tests of pixel runs, block transfers and stretching between bitmaps.

#include "VEBitmapLowLevel.h"

#include "BitmapTestSupport.h"
#include "VEAssert.h"
#include "VEBitmap.h"
#include "VEBitmapBlend.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Distinct, partly transparent pixels so that a misplaced or mis-blended pixel shows.
void FillPattern(TVEBitmapBase& bmp, uint32_t seed)
{
    // The fixed seed makes every run of a test see the same pixels, and two different seeds give
    // two different pictures.
    std::mt19937 rng(seed);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const uint32_t kind = rng() % 4;
            // Kind 0 gives alpha 0 and kind 1 gives alpha 255. Kinds 2 and 3 draw the alpha from
            // 0..255. So about a quarter of the pixels are fully transparent, a quarter are
            // opaque, and the rest exercise partial blending.
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            // Alpha goes in the top byte and a separate random draw fills the 24 colour bits.
            bmp.SetPixel(x, y, alpha << 24 | (rng() & 0xFFFFFF));
        }
}

void CopyPixels(const TVEBitmapBase& from, TVEBitmapBase& to)
{
    // Used to reset a working bitmap to a reference picture before each transfer, so every case
    // starts from the same pixels.
    to.Assign(&from);
}

TEST(VEPixelRuns, FillWritesExactlyCountPixels)
{
    TArgb run[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The arguments are pointer, count and value. A count of 0 and a negative count of -3 must
    // both write nothing, and the loop below checks that all eight pixels are still 1.
    FillPixelRun(run + 1, 0, 7);
    FillPixelRun(run + 1, -3, 7);
    for (TArgb p : run)
        EXPECT_EQ(p, 1u);
    // Five pixels starting at index 2 cover indices 2..6. Indices 1 and 7 keep their 1, which
    // shows the run neither stops short nor overruns.
    FillPixelRun(run + 2, 5, 0xFF00FF00);
    const TArgb expected[8] = {1, 1, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(run[i], expected[i]) << i;
}

TEST(VEPixelRuns, MoveCopiesOverlappingRunsFaithfully)
{
    TArgb run[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MovePixelRun(run, run, 10); // same address: nothing
    // The arguments are source, destination and count, so run[0..4] moves to run[2..6]. The
    // destination lies after the source, so a front-to-back copy would repeat 0,1,0,1,0. The
    // expected 0,1,2,3,4 proves the overlap is handled.
    MovePixelRun(run, run + 2, 5);
    const TArgb forward[10] = {0, 1, 0, 1, 2, 3, 4, 7, 8, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(run[i], forward[i]) << i;
    TArgb other[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Here the destination lies before the source: other[3..8] goes to other[0..5]. A
    // back-to-front copy would read pixels it had already overwritten.
    MovePixelRun(other + 3, other, 6);
    const TArgb backward[10] = {3, 4, 5, 6, 7, 8, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(other[i], backward[i]) << i;
}

// The block transfer against a pixel-by-pixel model: destination pixel (x, y) inside DstClip and Dst
// takes source pixel (x - DstX + SrcRect.Left, y - DstY + SrcRect.Top) when that lies inside SrcRect
// and Src.
TEST(VEBlockTransfer, CopyBlockMatchesThePixelModel)
{
    std::mt19937 rng(7);
    // The range -12..18 reaches past both sides of the 7x9 source and the 13x11 destination.
    // Offsets, source rectangles and clips therefore often lie partly or wholly outside.
    std::uniform_int_distribution<int> pos(-12, 18);
    TVEBitmap src(7, 9), before(13, 11), dst(13, 11);
    FillPattern(src, 1);
    FillPattern(before, 2);
    for (int n = 0; n < 400; ++n) {
        // Odd iterations blend and even ones copy, so each mode gets 200 random cases.
        const bool blend = n % 2 == 1;
        const int dstX = pos(rng), dstY = pos(rng);
        const TRect srcRect = RectFromCoords(pos(rng), pos(rng), pos(rng), pos(rng));
        const TRect clip = RectFromCoords(pos(rng), pos(rng), pos(rng), pos(rng));
        CopyPixels(before, dst);
        CopyBlock(&dst, dstX, dstY, blend, srcRect, &src, clip);
        // Source pixels of srcRect that fall outside the source bitmap must leave the destination
        // pixel untouched.
        const TRect visibleSrc = srcRect.Intersected(src.GetBoundsRect());
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x) {
                TArgb expected = *before.GetPixelAddress(x, y);
                // Example: with dstX 3 and srcRect.Left 2, destination x 5 reads source x 4.
                const int sx = x - dstX + srcRect.Left, sy = y - dstY + srcRect.Top;
                if (clip.Contains(x, y) && visibleSrc.Contains(sx, sy)) {
                    const TArgb s = *src.GetPixelAddress(sx, sy);
                    // The model uses the same blend routine as the transfer, so this checks which
                    // pixels are blended, not the blend arithmetic.
                    if (blend)
                        BlendPixelTo(s, expected);
                    else
                        expected = s;
                }
                ASSERT_EQ(*dst.GetPixelAddress(x, y), expected)
                    << "pixel " << x << ", " << y << " blend " << blend << " at " << dstX << ", " << dstY
                    << " src " << testing::PrintToString(srcRect) << " clip " << testing::PrintToString(clip);
            }
    }
}

TEST(VEBlockTransfer, SourceAndDestinationChecks)
{
    TVEBitmap dst(4, 4), empty;
    dst.Clear(0xFF123456);
    // A null or empty source is not an error. These three calls neither throw nor draw, and the
    // next line checks that a pixel still holds its clear colour.
    CopyBlock(&dst, 0, 0, false, {0, 0, 4, 4}, nullptr, {0, 0, 4, 4});
    CopyBlock(&dst, 0, 0, false, {0, 0, 4, 4}, &empty, {0, 0, 4, 4});
    StretchBlock(&dst, {0, 0, 4, 4}, {0, 0, 4, 4}, false, {0, 0, 4, 4}, nullptr);
    EXPECT_EQ(*dst.GetPixelAddress(2, 2), 0xFF123456u);

    TVEBitmap src(4, 4);
    // An empty destination and a null destination must each raise the same assertion, from both
    // CopyBlock and StretchBlock.
    for (TVEBitmap* bad : {&empty, static_cast<TVEBitmap*>(nullptr)}) {
        try {
            CopyBlock(bad, 0, 0, false, {0, 0, 4, 4}, &src, {0, 0, 4, 4});
            FAIL() << "no assertion";
        } catch (const EVEAssertion& e) {
            EXPECT_EQ(e.Message(), "Destination bitmap is nil or empty");
        }
        try {
            StretchBlock(bad, {0, 0, 8, 8}, {0, 0, 8, 8}, false, {0, 0, 4, 4}, &src);
            FAIL() << "no assertion";
        } catch (const EVEAssertion& e) {
            EXPECT_EQ(e.Message(), "Destination bitmap is nil or empty");
        }
    }
    // Each rectangle pokes one pixel past one edge of the 4x4 source: left -1, top -1, right 5 or
    // bottom 5. The exclusive right and bottom of 4 stay valid, as {0, 0, 4, 4} shows above.
    for (const TRect& outside : {TRect{-1, 0, 4, 4}, TRect{0, -1, 4, 4}, TRect{0, 0, 5, 4}, TRect{0, 0, 4, 5}}) {
        try {
            StretchBlock(&dst, {0, 0, 8, 8}, {0, 0, 8, 8}, false, outside, &src);
            FAIL() << "no assertion for " << testing::PrintToString(outside);
        } catch (const EVEAssertion& e) {
            EXPECT_EQ(e.Message(), "Source rectangle is invalid");
        }
    }
    // The row loop refuses blocks that leave either bitmap instead of writing past them.
    EXPECT_THROW(CopyBlockRows(&dst, {2, 2, 5, 4}, &src, 0, 0, false), EVEAssertion);
    // The source origin at column 3 plus a block 2 wide ends at column 5, past the 4-wide source.
    EXPECT_THROW(CopyBlockRows(&dst, {0, 0, 2, 2}, &src, 3, 0, false), EVEAssertion);
    // An empty source rectangle draws nothing, even outside the source.
    StretchBlock(&dst, {0, 0, 8, 8}, {0, 0, 8, 8}, false, {10, 10, 10, 20}, &src);
    // The empty source rectangle is accepted even though it lies outside the source, and the
    // destination keeps its colour.
    EXPECT_EQ(*dst.GetPixelAddress(0, 0), 0xFF123456u);
}

// A block moved inside one bitmap, in every direction, equals the move from a copy of it.
TEST(VEBlockTransfer, OverlappingMoveWithinOneBitmap)
{
    // The offsets cover up, down, left, right and diagonals of mixed sign. Overlapping moves are
    // thus tested in every row order and column direction.
    const int offsets[][2] = {{0, 3}, {0, -3}, {2, 0}, {-2, 0}, {3, 2}, {-3, -2}, {2, -3}};
    for (const auto& offset : offsets) {
        TVEBitmap bmp(10, 10), copy(10, 10);
        FillPattern(bmp, 5);
        CopyPixels(bmp, copy);
        TVEBitmap expected(10, 10);
        CopyPixels(bmp, expected);
        // The expected picture reads from a separate copy, so its source can never be overwritten
        // mid-move.
        CopyBlock(&expected, 2 + offset[0], 2 + offset[1], false, {2, 2, 8, 8}, &copy, expected.GetBoundsRect());
        // Source and destination are the same bitmap, and the 6x6 block overlaps its own new
        // position.
        CopyBlock(&bmp, 2 + offset[0], 2 + offset[1], false, {2, 2, 8, 8}, &bmp, bmp.GetBoundsRect());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(*bmp.GetPixelAddress(x, y), *expected.GetPixelAddress(x, y))
                    << "offset " << offset[0] << ", " << offset[1] << " pixel " << x << ", " << y;
    }
}

// Each source column as a letter, so that stretched rows read as strings.
void Letters(TVEBitmap& src)
{
    // The low byte holds the letter for the column and the next byte holds the row, with alpha
    // opaque.
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            src.SetPixel(x, y, 0xFF000000 | TArgb(y) << 8 | TArgb('a' + x));
}

std::string RowLetters(const TVEBitmapBase& bmp, int y, int from, int to)
{
    std::string s;
    for (int x = from; x < to; ++x)
        s += char(*bmp.GetPixelAddress(x, y) & 0xFF);
    return s;
}

TEST(VEStretch, ColumnsAreSharedOutExactly)
{
    // Two columns into 82: 41 of each (a floating-point scale would give 42 and 40).
    TVEBitmap src(2, 1), dst(82, 1);
    Letters(src);
    StretchBlock(&dst, {0, 0, 82, 1}, dst.GetBoundsRect(), false, {0, 0, 2, 1}, &src);
    EXPECT_EQ(RowLetters(dst, 0, 0, 82), std::string(41, 'a') + std::string(41, 'b'));

    TVEBitmap three(3, 1), ten(10, 1);
    Letters(three);
    StretchBlock(&ten, {0, 0, 10, 1}, ten.GetBoundsRect(), false, {0, 0, 3, 1}, &three);
    // Ten does not divide by three. The expected row gives 'a' four pixels and 'b' and 'c' three
    // each.
    EXPECT_EQ(RowLetters(ten, 0, 0, 10), "aaaabbbccc");

    // Shrinking 10 columns to 3 takes columns 0, 3 and 6.
    TVEBitmap wide(10, 1), narrow(3, 1);
    Letters(wide);
    StretchBlock(&narrow, {0, 0, 3, 1}, narrow.GetBoundsRect(), false, {0, 0, 10, 1}, &wide);
    EXPECT_EQ(RowLetters(narrow, 0, 0, 3), "adg");

    // A source rectangle away from the origin.
    TVEBitmap six(6, 1);
    // Source columns 4..6 hold e, f and g, and each is doubled to fill six pixels.
    StretchBlock(&six, {0, 0, 6, 1}, six.GetBoundsRect(), false, {4, 0, 7, 1}, &wide);
    EXPECT_EQ(RowLetters(six, 0, 0, 6), "eeffgg");
}

TEST(VEStretch, OnePixelDestinationTakesTheMiddle)
{
    TVEBitmap src(6, 5), column(1, 1);
    Letters(src);
    StretchBlock(&column, {0, 0, 1, 1}, column.GetBoundsRect(), false, {1, 0, 6, 5}, &src);
    // Column (1 + 6 - 1) div 2 = 3, row (0 + 5 - 1) div 2 = 2.
    EXPECT_EQ(*column.GetPixelAddress(0, 0), 0xFF000000u | 2u << 8 | TArgb('d'));
}

// Clipping never moves the picture: a clipped stretch equals the unclipped one inside the clip and
// leaves everything else alone, in both modes and for growing and shrinking.
TEST(VEStretch, ClippedEqualsUnclippedInsideTheClip)
{
    std::mt19937 rng(11);
    // The range -30..60 reaches beyond both sides of the 40x30 destination, so destination
    // rectangles and clips are often partly off the bitmap.
    std::uniform_int_distribution<int> pos(-30, 60);
    TVEBitmap src(9, 7), background(40, 30), full(40, 30), clipped(40, 30);
    FillPattern(src, 3);
    FillPattern(background, 4);
    for (int n = 0; n < 300; ++n) {
        const bool blend = n % 2 == 1;
        TRect dstRect = RectFromCoords(pos(rng), pos(rng), pos(rng), pos(rng));
        // Empty destination rectangles are skipped.
        if (dstRect.IsEmpty())
            continue;
        // Coordinates stay in 0..9 and 0..7, within the 9x7 source's extent, and equal coordinates
        // give empty source rectangles.
        const TRect srcRect = RectFromCoords(rng() % 10, rng() % 8, rng() % 10, rng() % 8);
        const TRect clip = RectFromCoords(pos(rng), pos(rng), pos(rng), pos(rng));
        CopyPixels(background, full);
        CopyPixels(background, clipped);
        // The whole bitmap as clip gives the unclipped reference picture.
        StretchBlock(&full, dstRect, full.GetBoundsRect(), blend, srcRect, &src);
        StretchBlock(&clipped, dstRect, clip, blend, srcRect, &src);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Inside the clip the pixel must match the unclipped stretch, and outside it the
                // background must be untouched.
                const TArgb expected = clip.Contains(x, y) ? *full.GetPixelAddress(x, y) : *background.GetPixelAddress(x, y);
                ASSERT_EQ(*clipped.GetPixelAddress(x, y), expected)
                    << "pixel " << x << ", " << y << " dst " << testing::PrintToString(dstRect) << " src "
                    << testing::PrintToString(srcRect) << " clip " << testing::PrintToString(clip);
            }
    }
}

// Blending through the stretch is the copy-mode stretch blended over the destination.
TEST(VEStretch, BlendModeBlendsTheCopyModeResult)
{
    TVEBitmap src(5, 4), background(23, 17), copied(23, 17), blended(23, 17);
    FillPattern(src, 8);
    FillPattern(background, 9);
    // The rectangle starts at x -3, so its left part hangs off the bitmap.
    const TRect dstRect{-3, 2, 20, 15};
    TVEBitmap scaled(23, 17);
    // In copy mode every pixel inside dstRect is overwritten, so the scaled bitmap's starting
    // contents never reach the checks below.
    StretchBlock(&scaled, dstRect, scaled.GetBoundsRect(), false, src.GetBoundsRect(), &src);
    CopyPixels(background, blended);
    StretchBlock(&blended, dstRect, blended.GetBoundsRect(), true, src.GetBoundsRect(), &src);
    // This is the part of dstRect on the bitmap: columns 0..19 and rows 2..14.
    const TRect inside = dstRect.Intersected(blended.GetBoundsRect());
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            TArgb expected = *background.GetPixelAddress(x, y);
            if (inside.Contains(x, y))
                BlendPixelTo(*scaled.GetPixelAddress(x, y), expected);
            ASSERT_EQ(*blended.GetPixelAddress(x, y), expected) << x << ", " << y;
        }
}

TEST(VEStretch, EqualSizeIsTheBlockTransfer)
{
    TVEBitmap src(8, 6), viaStretch(12, 10), viaCopy(12, 10);
    FillPattern(src, 12);
    for (bool blend : {false, true}) {
        FillPattern(viaStretch, 13);
        CopyPixels(viaStretch, viaCopy);
        const TRect clip{1, 0, 9, 7};
        // Destination {-2, 3, 5, 8} and source {1, 1, 8, 6} are both 7x5, so no scaling takes
        // place and the result must equal CopyBlock at (-2, 3) with the same clip.
        StretchBlock(&viaStretch, {-2, 3, 5, 8}, clip, blend, {1, 1, 8, 6}, &src);
        CopyBlock(&viaCopy, -2, 3, blend, {1, 1, 8, 6}, &src, clip);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(*viaStretch.GetPixelAddress(x, y), *viaCopy.GetPixelAddress(x, y)) << x << ", " << y;
    }
}

} // namespace
