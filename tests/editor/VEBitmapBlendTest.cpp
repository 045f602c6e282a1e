// Tests of alpha blending: each routine against its formula, and the choice of plain or SIMD routines.

#include "VEBitmapBlend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Every blend routine is checked against the formula of its own variant: exhaustively over
// (foreground, background, weight) for the runs, over a dense grid for the single-pixel routines.
// Plain and SIMD results are compared only with the tolerance -1..+2 per channel.

namespace {

// The plain variant rounds each term on its own, with weights w and 255 − w. For the alpha of
// 80FFFFFF over FF000000: (128 × 128 + 128) >> 8 = 64, plus (255 × 127 + 128) >> 8 = 127, gives
// BF.
uint32_t PlainMix(uint32_t p, uint32_t q, uint32_t w)
{
    return ((p * w + 128) >> 8) + ((q * (255 - w) + 128) >> 8);
}

uint32_t SimdMix(uint32_t p, uint32_t q, uint32_t w)
{
    // The SIMD variant rounds once and weights the background with 256 − w. For the same alpha:
    // (128 × 128 + 255 × 128 + 128) >> 8 = 192, or C0.
    return (p * w + q * (256 - w) + 128) >> 8;
}

bool IsSimd(TVEBlendVariant v)
{
    return v != TVEBlendVariant::Plain;
}

// The formula's mix of all four channels; alpha cleared when KeepAlpha is false.
TArgb Mix(TVEBlendVariant v, TArgb f, TArgb b, uint32_t w, bool keepAlpha)
{
    TArgb r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t p = f >> shift & 0xFF, q = b >> shift & 0xFF;
        r |= (IsSimd(v) ? SimdMix(p, q, w) : PlainMix(p, q, w)) << shift;
    }
    return keepAlpha ? r : r & 0x00FFFFFF;
}

// BlendPixelTo, BlendRun and (plain) BlendPixel.
TArgb ExpectedBlendTo(TVEBlendVariant v, TArgb f, TArgb b)
{
    const uint32_t a = f >> 24;
    // Alpha 0 keeps the background and alpha 255 copies the foreground. Otherwise the channels are
    // mixed with the foreground's alpha as the weight.
    return a == 0 ? b : a == 255 ? f : Mix(v, f, b, a, true);
}

TArgb ExpectedBlendPixel(TVEBlendVariant v, TArgb f, TArgb b)
{
    // SIMD BlendPixel takes no shortcuts, so even alpha 0 or 255 goes through the mix.
    return IsSimd(v) ? Mix(v, f, b, f >> 24, true) : ExpectedBlendTo(v, f, b);
}

TArgb ExpectedWeighted(TVEBlendVariant v, TArgb f, TArgb b, uint32_t m)
{
    const uint32_t a = f >> 24;
    // Scales the foreground alpha by the weight m. For example, m = 255 and a = 255 give (256 ×
    // 255) >> 8 = 255; m = 100 and a = 200 give 20200 >> 8 = 78.
    const uint32_t w = ((m + 1) * a) >> 8;
    // A zero weight returns the background unchanged. The mixed alpha byte is kept only in the
    // SIMD variants and cleared in the plain one.
    return (a == 0 || w == 0) ? b : Mix(v, f, b, w, IsSimd(v));
}

TArgb ExpectedCombine(TVEBlendVariant v, TArgb x, TArgb y, uint32_t w)
{
    // SIMD CombinePixel mixes even at weight 255: (255 × 255 + 128) >> 8 = 254, which is why
    // FFFFFFFF over 0 gives FEFEFEFE.
    if (IsSimd(v))
        return Mix(v, x, y, w, true);
    return w == 0 ? y : w == 255 ? x : Mix(v, x, y, w, true);
}

TArgb ExpectedCombineTo(TVEBlendVariant v, TArgb x, TArgb y, uint32_t w)
{
    // CombinePixelTo shortcuts weights 0 and 255 in every variant, and clears alpha in the plain
    // one.
    return w == 0 ? y : w == 255 ? x : Mix(v, x, y, w, IsSimd(v));
}

std::string Hex(TArgb c)
{
    // Eight hex digits plus the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", c);
    return text;
}

// Source and destination runs that hold every (f, b) pair in the red channel, with alpha A.
void MakeRuns(uint32_t a, std::vector<TArgb>& src, std::vector<TArgb>& dst)
{
    // 65536 = 256 × 256, one pixel for each (f, b) pair at index f × 256 + b. The red channel
    // carries f in the source and b in the destination, the other channels are derived from them,
    // and the destination's alpha is b.
    src.resize(65536);
    dst.resize(65536);
    for (uint32_t f = 0; f < 256; ++f)
        for (uint32_t b = 0; b < 256; ++b) {
            src[f * 256 + b] = MakeArgb(uint8_t(a), uint8_t(f), uint8_t(255 - f), uint8_t(f ^ 0x5A));
            dst[f * 256 + b] = MakeArgb(uint8_t(b), uint8_t(b), uint8_t(b ^ 0xA5), uint8_t(255 - b));
        }
}

// Background values for the single-pixel grids.
const uint8_t kGrid[] = {0, 1, 2, 3, 15, 64, 127, 128, 129, 191, 200, 252, 253, 254, 255};

// Each test switches the process-wide blend variant to its parameter and skips when the processor
// cannot run it.
class VEBlendVariantTest : public testing::TestWithParam<TVEBlendVariant>
{
protected:
    void SetUp() override
    {
        // The previous variant is read before the switch is tried, so TearDown can restore it even
        // after SetUp skipped.
        m_Previous = CurrentBlendVariant();
        if (!SetBlendVariant(GetParam()))
            GTEST_SKIP() << "this processor lacks " << BlendVariantName(GetParam());
    }
    void TearDown() override { SetBlendVariant(m_Previous); }

    TVEBlendVariant m_Previous = TVEBlendVariant::Plain;
};

TEST_P(VEBlendVariantTest, BlendRunMatchesItsFormulaForEveryInput)
{
    const TVEBlendVariant v = GetParam();
    std::vector<TArgb> src, dst;
    // 256 alphas × 65536 pairs = 16,777,216 pixels per variant.
    for (uint32_t a = 0; a < 256; ++a) {
        MakeRuns(a, src, dst);
        const std::vector<TArgb> before = dst;
        BlendRun(src.data(), dst.data(), int(dst.size()));
        for (size_t i = 0; i < dst.size(); ++i) {
            const TArgb expected = ExpectedBlendTo(v, src[i], before[i]);
            ASSERT_EQ(dst[i], expected) << "F " << Hex(src[i]) << " over B " << Hex(before[i]);
        }
    }
}

TEST_P(VEBlendVariantTest, BlendRunWeightedMatchesItsFormulaForEveryInput)
{
    const TVEBlendVariant v = GetParam();
    std::vector<TArgb> src, dst;
    // 255 is the full weight; 100 scales every alpha down, so the w = 0 shortcut also occurs for
    // small alphas.
    for (uint32_t m : {255u, 100u}) {
        for (uint32_t a = 0; a < 256; ++a) {
            MakeRuns(a, src, dst);
            const std::vector<TArgb> before = dst;
            BlendRunWeighted(src.data(), dst.data(), int(dst.size()), uint8_t(m));
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], ExpectedWeighted(v, src[i], before[i], m))
                    << "F " << Hex(src[i]) << " over B " << Hex(before[i]) << " M " << m;
        }
    }
}

TEST_P(VEBlendVariantTest, SinglePixelRoutinesMatchTheirFormulas)
{
    const TVEBlendVariant v = GetParam();
    for (uint32_t w = 0; w < 256; ++w)
        for (uint32_t f = 0; f < 256; ++f)
            for (uint8_t b : kGrid) {
                // The foreground's alpha is w, so the same w serves as the alpha for the blends
                // and as the weight for the combines.
                const TArgb fg = MakeArgb(uint8_t(w), uint8_t(f), uint8_t(255 - f), uint8_t(f / 2));
                const TArgb bg = MakeArgb(b, uint8_t(255 - b), b, uint8_t(b ^ 0x33));
                const auto where = [&] { return "F " + Hex(fg) + " B " + Hex(bg) + " W " + std::to_string(w); };
                ASSERT_EQ(BlendPixel(fg, bg), ExpectedBlendPixel(v, fg, bg)) << where();
                TArgb to = bg;
                BlendPixelTo(fg, to);
                ASSERT_EQ(to, ExpectedBlendTo(v, fg, bg)) << where();
                // Weights 0 and 255 are the edges where ((m + 1) × a) >> 8 drops to zero or keeps
                // a unchanged.
                for (uint32_t m : {0u, 77u, 254u, 255u}) {
                    ASSERT_EQ(BlendPixelWeighted(fg, bg, uint8_t(m)), ExpectedWeighted(v, fg, bg, m)) << where();
                    TArgb weighted = bg;
                    BlendPixelWeightedTo(fg, weighted, uint8_t(m));
                    ASSERT_EQ(weighted, ExpectedWeighted(v, fg, bg, m)) << where();
                }
                ASSERT_EQ(CombinePixel(fg, bg, uint8_t(w)), ExpectedCombine(v, fg, bg, w)) << where();
                TArgb combined = bg;
                CombinePixelTo(fg, combined, uint8_t(w));
                ASSERT_EQ(combined, ExpectedCombineTo(v, fg, bg, w)) << where();
            }
}

// Runs whose neighbouring pixels differ in kind (transparent, opaque, partial), at every start and
// length around the vector widths, against the single-pixel routine.
TEST_P(VEBlendVariantTest, RunsOfMixedAlphaAtAnyOffsetAndLength)
{
    // A fixed seed gives the same runs on every execution.
    std::mt19937 rng(99);
    std::vector<TArgb> src(80), dst(80);
    for (int round = 0; round < 40; ++round) {
        for (size_t i = 0; i < src.size(); ++i) {
            const uint32_t kind = rng() % 3;
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            src[i] = (alpha << 24) | (rng() & 0xFFFFFF);
            dst[i] = rng();
        }
        // Starts 0 to 8 and counts up to 40 land runs on either side of the vector widths. Count
        // −1 must change nothing.
        for (int start = 0; start < 9; ++start)
            for (int count = -1; count <= 40; ++count) {
                std::vector<TArgb> run = dst, weighted = dst;
                BlendRun(src.data() + start, run.data() + start, count);
                BlendRunWeighted(src.data() + start, weighted.data() + start, count, 200);
                for (int i = 0; i < int(dst.size()); ++i) {
                    // Pixels outside the run must keep the destination's value exactly.
                    const bool inside = i >= start && i < start + count;
                    TArgb one = dst[size_t(i)], oneWeighted = dst[size_t(i)];
                    if (inside) {
                        BlendPixelTo(src[size_t(i)], one);
                        BlendPixelWeightedTo(src[size_t(i)], oneWeighted, 200);
                    }
                    ASSERT_EQ(run[size_t(i)], one) << "start " << start << " count " << count << " pixel " << i;
                    ASSERT_EQ(weighted[size_t(i)], oneWeighted) << "start " << start << " count " << count << " pixel " << i;
                }
            }
    }
}

TEST_P(VEBlendVariantTest, KnownValues)
{
    const bool simd = IsSimd(GetParam());
    EXPECT_EQ(Hex(BlendPixel(0x80FFFFFF, 0xFF000000)), simd ? "C0808080" : "BF808080");
    EXPECT_EQ(Hex(BlendPixel(0x01000000, 0xFFFFFFFF)), simd ? "FEFEFEFE" : "FDFDFDFD");
    EXPECT_EQ(Hex(BlendPixel(0x01808080, 0xFF010101)), simd ? "FE010101" : "FD020202");
    // Weight 0 keeps the background exactly in both variants.
    EXPECT_EQ(Hex(CombinePixel(0x12345678, 0x9ABCDEF0, 0)), "9ABCDEF0");
    // Without the shortcut, full weight is not a copy in the SIMD variant.
    EXPECT_EQ(Hex(CombinePixel(0xFFFFFFFF, 0x00000000, 255)), simd ? "FEFEFEFE" : "FFFFFFFF");
    EXPECT_EQ(Hex(CombinePixel(0x00000000, 0xFFFFFFFF, 255)), simd ? "01010101" : "00000000");
}

TEST_P(VEBlendVariantTest, EmptyRunsChangeNothing)
{
    TArgb src[4] = {0xFF112233, 0x80445566, 0xFF778899, 0x11AABBCC};
    TArgb dst[4] = {1, 2, 3, 4};
    // Zero and negative counts must leave the destination alone.
    for (int count : {0, -1, -100}) {
        BlendRun(src, dst, count);
        BlendRunWeighted(src, dst, count, 255);
    }
    EXPECT_EQ(dst[0], 1u);
    EXPECT_EQ(dst[1], 2u);
    EXPECT_EQ(dst[2], 3u);
    EXPECT_EQ(dst[3], 4u);
}

// Runs every parameterised test once per variant. BlendVariantName gives the names that appear in
// the test names.
INSTANTIATE_TEST_SUITE_P(Variants, VEBlendVariantTest,
                         testing::Values(TVEBlendVariant::Plain, TVEBlendVariant::Sse2, TVEBlendVariant::Avx2),
                         [](const testing::TestParamInfo<TVEBlendVariant>& info) {
                             return std::string(BlendVariantName(info.param));
                         });

// The SIMD result lies between 1 below and 2 above the plain one in every channel, and both sides of
// that range occur (01808080 over FF010101 is one that comes out lower).
TEST(VEBlendVariants, SimdStaysWithinMinusOnePlusTwoOfPlain)
{
    const TVEBlendVariant previous = CurrentBlendVariant();
    if (!BlendVariantAvailable(TVEBlendVariant::Sse2))
        GTEST_SKIP() << "no SIMD variant on this processor";
    std::vector<TArgb> src, plain, simd;
    int lower = 0, higher = 0;
    // Alphas 0 and 255 are skipped because the shortcuts make both variants give identical results
    // there.
    for (uint32_t a = 1; a < 255; ++a) {
        MakeRuns(a, src, plain);
        simd = plain;
        // The variant is process-wide, so it is switched before each of the two runs.
        SetBlendVariant(TVEBlendVariant::Plain);
        BlendRun(src.data(), plain.data(), int(plain.size()));
        SetBlendVariant(TVEBlendVariant::Sse2);
        BlendRun(src.data(), simd.data(), int(simd.size()));
        for (size_t i = 0; i < plain.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = int(simd[i] >> shift & 0xFF) - int(plain[i] >> shift & 0xFF);
                ASSERT_GE(d, -1) << Hex(src[i]) << ": plain " << Hex(plain[i]) << " simd " << Hex(simd[i]);
                ASSERT_LE(d, 2) << Hex(src[i]) << ": plain " << Hex(plain[i]) << " simd " << Hex(simd[i]);
                lower += d < 0;
                higher += d > 0;
            }
    }
    SetBlendVariant(previous);
    EXPECT_GT(lower, 0);
    EXPECT_GT(higher, 0);
}

TEST(VEBlendVariants, SwitchByNameAndAvailability)
{
    EXPECT_EQ(ParseBlendVariant("plain"), TVEBlendVariant::Plain);
    EXPECT_EQ(ParseBlendVariant("sse2"), TVEBlendVariant::Sse2);
    EXPECT_EQ(ParseBlendVariant("avx2"), TVEBlendVariant::Avx2);
    EXPECT_FALSE(ParseBlendVariant("mmx").has_value());
    EXPECT_FALSE(ParseBlendVariant("").has_value());
    // "simd" parses to the best variant the processor can run.
    const std::optional<TVEBlendVariant> best = ParseBlendVariant("simd");
    ASSERT_TRUE(best.has_value());
    EXPECT_TRUE(BlendVariantAvailable(*best));

    const TVEBlendVariant previous = CurrentBlendVariant();
    ASSERT_TRUE(SetBlendVariant(TVEBlendVariant::Plain));
    EXPECT_EQ(CurrentBlendVariant(), TVEBlendVariant::Plain);
    EXPECT_EQ(BlendPixel(0x80FFFFFF, 0xFF000000), 0xBF808080u);
    // The SIMD value is checked only where SSE2 can be switched on.
    if (SetBlendVariant(TVEBlendVariant::Sse2)) {
        EXPECT_EQ(BlendPixel(0x80FFFFFF, 0xFF000000), 0xC0808080u);
    }
    SetBlendVariant(previous);
}

// The environment variable picks the variant at start-up; a run of the transfer tests under
// VELMORA_BLEND=plain checks this too.
TEST(VEBlendVariants, SelectionFollowsTheEnvironment)
{
    const char* atStart = std::getenv("VELMORA_BLEND");
    // Only a known and available variant named at start-up can be expected to be in use.
    if (atStart && *atStart) {
        const std::optional<TVEBlendVariant> wanted = ParseBlendVariant(atStart);
        if (wanted && BlendVariantAvailable(*wanted)) {
            EXPECT_EQ(CurrentBlendVariant(), *wanted);
        }
    }
    const std::string saved = atStart ? atStart : "";
    const TVEBlendVariant previous = CurrentBlendVariant();
    const TVEBlendVariant best = *ParseBlendVariant("simd");
    setenv("VELMORA_BLEND", "plain", 1);
    SelectBlendRoutines();
    EXPECT_EQ(CurrentBlendVariant(), TVEBlendVariant::Plain);
    // An unknown name falls back to the best variant, as no name does.
    setenv("VELMORA_BLEND", "no-such-variant", 1);
    SelectBlendRoutines();
    EXPECT_EQ(CurrentBlendVariant(), best);
    unsetenv("VELMORA_BLEND");
    SelectBlendRoutines();
    EXPECT_EQ(CurrentBlendVariant(), best);
    // Restores the environment and the variant so that later tests run as they started.
    if (atStart)
        setenv("VELMORA_BLEND", saved.c_str(), 1);
    SetBlendVariant(previous);
}

} // namespace
