// Alpha blending of ARGB pixels: the plain, SSE2 and AVX2 routines and the choice between them.

#include "VEBitmapBlend.h"

#include "VESystem.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SSE2__)
#include <immintrin.h>
// Defined only when the compiler already targets SSE2, so the SSE2 routines are plain baseline
// code. They still run only after SetBlendVariant chooses them.
#define VE_HAVE_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// AVX2 code is built only for GCC-compatible x86 compilers. The target attribute lets it compile
// without AVX2 as a baseline, and BlendVariantAvailable keeps it from running on processors
// without AVX2.
#define VE_HAVE_AVX2 1
#define VE_TARGET_AVX2 __attribute__((target("avx2")))
#endif
#endif

namespace {

// ---- plain formula ------------------------------------------------------------------------------
// mix(p, q, w) = ((p * w + 128) >> 8) + ((q * (255 - w) + 128) >> 8) for each byte. Red and blue, then
// alpha and green, are worked on in pairs: a lane holds at most 255 * 255 + 128, so nothing carries
// into the next one, and the two halves of a channel add up to at most 255.

constexpr uint32_t kLowBytes = 0x00FF00FF;
// Adds 128 to each of the two 16-bit lanes, so the shift by 8 rounds to nearest instead of
// truncating.
constexpr uint32_t kBias = 0x00800080;

// Scales bytes 0 and 2 (blue and red) of P by W at once. For example, a byte of 255 with W 128
// gives (32640 + 128) >> 8 = 128.
inline uint32_t ScaleEven(uint32_t p, uint32_t w)
{
    return (((p & kLowBytes) * w + kBias) >> 8) & kLowBytes;
}

// Scales bytes 1 and 3 (green and alpha). The products sit 8 bits higher, so masking with
// ~kLowBytes keeps each rounded result already in its place, with no shift back.
inline uint32_t ScaleOdd(uint32_t p, uint32_t w)
{
    return (((p >> 8) & kLowBytes) * w + kBias) & ~kLowBytes;
}

// Adding the four scaled halves puts the blended channel in every byte. F weighted 128 over B
// gives 128 + 127 = 255 for two channels of 255.
inline TArgb MixPlain(TArgb p, TArgb q, uint32_t w)
{
    return ScaleEven(p, w) + ScaleOdd(p, w) + ScaleEven(q, 255 - w) + ScaleOdd(q, 255 - w);
}

TArgb BlendPixelPlain(TArgb f, TArgb b)
{
    // The alpha is the top byte. Alpha 255 returns F exactly and alpha 0 returns B exactly. Any
    // other alpha goes through MixPlain, so the result's alpha byte is F's and B's alpha mixed by
    // that same weight.
    const uint32_t a = f >> 24;
    if (a == 255)
        return f;
    if (a == 0)
        return b;
    return MixPlain(f, b, a);
}

void BlendPixelToPlain(TArgb f, TArgb& b)
{
    const uint32_t a = f >> 24;
    if (a == 0)
        return;
    b = a == 255 ? f : MixPlain(f, b, a);
}

// The weight is ((M + 1) * alpha) >> 8. M 255 with alpha 255 gives 255, and M 127 with alpha 200
// gives 25600 >> 8 = 100. When the mix is done, its alpha byte is cleared to 0; the two early
// returns keep B's alpha.
TArgb BlendPixelWeightedPlain(TArgb f, TArgb b, uint8_t m)
{
    const uint32_t a = f >> 24;
    if (a == 0)
        return b;
    const uint32_t w = ((m + 1u) * a) >> 8;
    if (w == 0)
        return b;
    return MixPlain(f, b, w) & 0x00FFFFFF;
}

// Writes B even when it is unchanged.
void BlendPixelWeightedToPlain(TArgb f, TArgb& b, uint8_t m)
{
    b = BlendPixelWeightedPlain(f, b, m);
}

void BlendRunPlain(const TArgb* src, TArgb* dst, int count)
{
    for (int i = 0; i < count; ++i)
        BlendPixelToPlain(src[i], dst[i]);
}

void BlendRunWeightedPlain(const TArgb* src, TArgb* dst, int count, uint8_t m)
{
    for (int i = 0; i < count; ++i)
        BlendPixelWeightedToPlain(src[i], dst[i], m);
}

// W 0 and W 255 return Y or X whole, alpha included. Other weights mix all four bytes.
TArgb CombinePixelPlain(TArgb x, TArgb y, uint8_t w)
{
    if (w == 0)
        return y;
    if (w == 255)
        return x;
    return MixPlain(x, y, w);
}

void CombinePixelToPlain(TArgb x, TArgb& y, uint8_t w)
{
    if (w == 0)
        return;
    // Only the mixed case clears the alpha byte. W 255 copies X with its alpha.
    y = w == 255 ? x : MixPlain(x, y, w) & 0x00FFFFFF;
}

#if VE_HAVE_SSE2
// ---- SIMD formula -------------------------------------------------------------------------------
// Each channel is (f * w + b * (256 - w) + 128) >> 8, computed in 16-bit lanes as
// ((f - b) * w + (b << 8) + 128) >> 8. The intermediate terms wrap, but the true sum lies in
// 0..65408, so the wrapped sum is exact.

inline __m128i Widen(TArgb c)
{
    // Zero-extends the four bytes of C into the low four 16-bit lanes. The upper four lanes stay
    // zero, and Mix16 leaves them zero.
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), _mm_setzero_si128());
}

inline __m128i Mix16(__m128i f, __m128i b, __m128i w)
{
    // F - B may be negative and the product wraps in 16 bits. For F 0, B 255, W 128: -32640 +
    // 65280 + 128 = 32768, and the logical shift gives 128.
    __m128i r = _mm_mullo_epi16(_mm_sub_epi16(f, b), w);
    r = _mm_add_epi16(r, _mm_slli_epi16(b, 8));
    r = _mm_add_epi16(r, _mm_set1_epi16(128));
    return _mm_srli_epi16(r, 8);
}

// Mix16 for the runs, with (b << 8) + 128 given: the byte 0x80 interleaved with b.
inline __m128i Mix16Shifted(__m128i f, __m128i b, __m128i bShifted, __m128i w)
{
    // Same sum as Mix16. The caller builds bShifted by interleaving the byte 0x80 below each byte
    // of B, which gives B * 256 + 128 in one unpack.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(f, b), w), bShifted), 8);
}

inline TArgb MixSimd(TArgb f, TArgb b, uint32_t w)
{
    // The weight fills every lane, so the alpha byte is blended like the colours. packus and the
    // low 32 bits return the four low lanes as one pixel.
    const __m128i r = Mix16(Widen(f), Widen(b), _mm_set1_epi16(short(w)));
    return TArgb(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}

TArgb BlendPixelSse2(TArgb f, TArgb b)
{
    // No shortcuts here. Alpha 0 still yields B exactly, because the difference term vanishes.
    // Alpha 255 leaves B a weight of 1, so channel 0 over channel 255 gives 383 >> 8 = 1 rather
    // than 0.
    return MixSimd(f, b, f >> 24);
}

inline void BlendPixelToSimd(TArgb f, TArgb& b)
{
    // Unlike BlendPixelSse2, both ends are handled exactly: alpha 0 leaves B and alpha 255 copies
    // F.
    const uint32_t a = f >> 24;
    if (a == 0)
        return;
    b = a == 255 ? f : MixSimd(f, b, a);
}

void BlendPixelToSse2(TArgb f, TArgb& b)
{
    BlendPixelToSimd(f, b);
}

TArgb BlendPixelWeightedSse2(TArgb f, TArgb b, uint8_t m)
{
    const uint32_t a = f >> 24;
    if (a == 0)
        return b;
    const uint32_t w = ((m + 1u) * a) >> 8;
    if (w == 0)
        return b;
    return MixSimd(f, b, w);
}

void BlendPixelWeightedToSse2(TArgb f, TArgb& b, uint8_t m)
{
    b = BlendPixelWeightedSse2(f, b, m);
}

TArgb CombinePixelSse2(TArgb x, TArgb y, uint8_t w)
{
    return MixSimd(x, y, w);
}

void CombinePixelToSse2(TArgb x, TArgb& y, uint8_t w)
{
    if (w == 0)
        return;
    y = w == 255 ? x : MixSimd(x, y, w);
}

// Alpha of each pixel spread over its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i p16)
{
    // After the unpack, each 64-bit half holds one pixel. Lanes 3 and 7 hold its alpha, and
    // shuffle 0xFF repeats that lane four times.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF);
}

void BlendRunSse2(const TArgb* src, TArgb* dst, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi8(char(0x80));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, alphaMask);
        // Each 32-bit lane is all ones where the alpha is 255. A byte mask of 0xFFFF means all
        // four pixels are opaque and are stored unblended.
        const __m128i opaque = _mm_cmpeq_epi32(sa, alphaMask);
        const int opaqueBits = _mm_movemask_epi8(opaque);
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // Checked only when no pixel is opaque: if all four alphas are 0, the destination stays as
        // it is and is not even read.
        if (opaqueBits == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sLo = _mm_unpacklo_epi8(s, zero);
        const __m128i sHi = _mm_unpackhi_epi8(s, zero);
        // sLo holds pixels 0 and 1 and sHi holds pixels 2 and 3. Each is blended by its own alpha.
        const __m128i lo = Mix16Shifted(sLo, _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(bias, d), SpreadAlpha(sLo));
        const __m128i hi = Mix16Shifted(sHi, _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(bias, d), SpreadAlpha(sHi));
        // Alpha 0 already yields the background exactly; alpha 255 must copy the source.
        const __m128i r = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r)));
    }
    // Handles the last count % 4 pixels one at a time. When count is 4 or less, every pixel goes
    // through here, and count <= 0 does nothing.
    for (; i < count; ++i)
        BlendPixelToSimd(src[i], dst[i]);
}

// Weight ((M + 1) * alpha) >> 8 of each pixel in its four lanes; weight 0 yields the background.
inline __m128i WeightOf(__m128i p16, __m128i m1)
{
    // Alpha times (M + 1) is at most 255 * 256 = 65280. That fits an unsigned 16-bit lane, so
    // mullo followed by a logical shift is exact.
    return _mm_srli_epi16(_mm_mullo_epi16(SpreadAlpha(p16), m1), 8);
}

void BlendRunWeightedSse2(const TArgb* src, TArgb* dst, int count, uint8_t m)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi8(char(0x80));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i m1 = _mm_set1_epi16(short(m + 1));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Only the all-transparent group is skipped. An opaque pixel is still scaled by M, so
        // there is no copy shortcut.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero)) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sLo = _mm_unpacklo_epi8(s, zero);
        const __m128i sHi = _mm_unpackhi_epi8(s, zero);
        const __m128i lo = Mix16Shifted(sLo, _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(bias, d), WeightOf(sLo, m1));
        const __m128i hi = Mix16Shifted(sHi, _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(bias, d), WeightOf(sHi, m1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i)
        dst[i] = BlendPixelWeightedSse2(src[i], dst[i], m);
}

#if VE_HAVE_AVX2
// The AVX2 runs use the same formula on eight pixels at a time. The weight is spread over the lanes
// with one byte shuffle, and (b << 8) + 128 comes from interleaving b with the byte 0x80.
VE_TARGET_AVX2 inline __m256i Mix16x2(__m256i f, __m256i b, __m256i bShifted, __m256i w)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(f, b), w), bShifted), 8);
}

// The AVX2 unpacks and packus work within each 128-bit half. lo therefore holds pixels 0, 1, 4 and
// 5, and hi holds 2, 3, 6 and 7. The pack puts all eight back in order.
VE_TARGET_AVX2 inline __m256i BlendEight(__m256i s, __m256i d, __m256i wLo, __m256i wHi)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i lo = Mix16x2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                               _mm256_unpacklo_epi8(bias, d), wLo);
    const __m256i hi = Mix16x2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                               _mm256_unpackhi_epi8(bias, d), wHi);
    return _mm256_packus_epi16(lo, hi);
}

// Byte shuffles that spread the alpha of pixels 0, 1 (Lo) and 2, 3 (Hi) of each 128-bit lane over
// their four 16-bit lanes, zero-extended.
VE_TARGET_AVX2 inline __m256i AlphaSpreadLo()
{
    return _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                            3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
}

VE_TARGET_AVX2 inline __m256i AlphaSpreadHi()
{
    return _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                            11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
}

VE_TARGET_AVX2 void BlendRunAvx2(const TArgb* src, TArgb* dst, int count)
{
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i spreadLo = AlphaSpreadLo();
    const __m256i spreadHi = AlphaSpreadHi();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // testz is true when no pixel has a nonzero alpha bit, so all eight pixels are transparent
        // and the destination is left as it is.
        if (_mm256_testz_si256(s, alphaMask))
            continue;
        // testc is true when every alpha bit is set, so all eight pixels are opaque and are
        // copied.
        if (_mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i r = BlendEight(s, d, _mm256_shuffle_epi8(s, spreadLo), _mm256_shuffle_epi8(s, spreadHi));
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask);
        // Where the alpha is 255 the result is the source pixel itself. The formula would leave it
        // up to 1 off.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(r, s, opaque));
    }
    // The tail runs in SSE code: clear the upper halves first, or every later SSE instruction, in
    // this program and in the libraries it calls, pays for the mixed state.
    _mm256_zeroupper();
    // The remaining 0 to 7 pixels go through the SSE2 run, which works in groups of four and then
    // single pixels.
    BlendRunSse2(src + i, dst + i, count - i);
}

VE_TARGET_AVX2 void BlendRunWeightedAvx2(const TArgb* src, TArgb* dst, int count, uint8_t m)
{
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i spreadLo = AlphaSpreadLo();
    const __m256i spreadHi = AlphaSpreadHi();
    const __m256i m1 = _mm256_set1_epi16(short(m + 1));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, alphaMask))
            continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Same weight as WeightOf, computed for pixels 0, 1 (wLo) and 2, 3 (wHi) of each half.
        const __m256i wLo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(s, spreadLo), m1), 8);
        const __m256i wHi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(s, spreadHi), m1), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), BlendEight(s, d, wLo, wHi));
    }
    _mm256_zeroupper();
    BlendRunWeightedSse2(src + i, dst + i, count - i, m);
}
#endif // VE_HAVE_AVX2
#endif // VE_HAVE_SSE2

// Only records the last variant set. It starts as Plain to match the initial routine pointers.
TVEBlendVariant g_Variant = TVEBlendVariant::Plain;

} // namespace

// Plain until the selection at start-up, so that a drawing made by another unit's initialisation
// still has working routines.
TBlendPixel BlendPixel = BlendPixelPlain;
TBlendPixelTo BlendPixelTo = BlendPixelToPlain;
TBlendPixelWeighted BlendPixelWeighted = BlendPixelWeightedPlain;
TBlendPixelWeightedTo BlendPixelWeightedTo = BlendPixelWeightedToPlain;
TBlendRun BlendRun = BlendRunPlain;
TBlendRunWeighted BlendRunWeighted = BlendRunWeightedPlain;
TCombinePixel CombinePixel = CombinePixelPlain;
TCombinePixelTo CombinePixelTo = CombinePixelToPlain;

bool BlendVariantAvailable(TVEBlendVariant variant)
{
    // Runs before HasSSE2 or HasAVX2 is read, on every query.
    CPUFeatureProbe();
    switch (variant) {
    case TVEBlendVariant::Plain:
        return true;
    case TVEBlendVariant::Sse2:
#if VE_HAVE_SSE2
        // A SIMD variant is available only when its code was compiled in and the processor reports
        // the feature.
        return HasSSE2;
#else
        return false;
#endif
    case TVEBlendVariant::Avx2:
#if VE_HAVE_AVX2
        return HasAVX2;
#else
        return false;
#endif
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool SetBlendVariant(TVEBlendVariant variant)
{
    // An unavailable variant returns here before any pointer changes, so the eight routines stay
    // consistent.
    if (!BlendVariantAvailable(variant))
        return false;
    switch (variant) {
    case TVEBlendVariant::Plain:
        BlendPixel = BlendPixelPlain;
        BlendPixelTo = BlendPixelToPlain;
        BlendPixelWeighted = BlendPixelWeightedPlain;
        BlendPixelWeightedTo = BlendPixelWeightedToPlain;
        BlendRun = BlendRunPlain;
        BlendRunWeighted = BlendRunWeightedPlain;
        CombinePixel = CombinePixelPlain;
        CombinePixelTo = CombinePixelToPlain;
        break;
    case TVEBlendVariant::Sse2:
    case TVEBlendVariant::Avx2:
#if VE_HAVE_SSE2
        BlendPixel = BlendPixelSse2;
        BlendPixelTo = BlendPixelToSse2;
        BlendPixelWeighted = BlendPixelWeightedSse2;
        BlendPixelWeightedTo = BlendPixelWeightedToSse2;
        BlendRun = BlendRunSse2;
        BlendRunWeighted = BlendRunWeightedSse2;
        CombinePixel = CombinePixelSse2;
        CombinePixelTo = CombinePixelToSse2;
#endif
#if VE_HAVE_AVX2
        // Avx2 takes all eight SSE2 routines and then replaces only the two runs. The single-pixel
        // routines give the same results either way.
        if (variant == TVEBlendVariant::Avx2) {
            BlendRun = BlendRunAvx2;
            BlendRunWeighted = BlendRunWeightedAvx2;
        }
#endif
        break;
    }
    // Set only after the pointers are switched.
    g_Variant = variant;
    return true;
}

TVEBlendVariant CurrentBlendVariant()
{
    return g_Variant;
}

const char* BlendVariantName(TVEBlendVariant variant)
{
    switch (variant) {
    case TVEBlendVariant::Plain: return "plain";
    case TVEBlendVariant::Sse2: return "sse2";
    case TVEBlendVariant::Avx2: return "avx2";
    }
    // Returned only for a value outside the enumeration.
    return "?";
}

namespace {

// Prefers AVX2, then SSE2. On a processor with neither, it returns Plain, so "simd" can mean the
// plain formula.
TVEBlendVariant BestVariant()
{
    if (BlendVariantAvailable(TVEBlendVariant::Avx2))
        return TVEBlendVariant::Avx2;
    if (BlendVariantAvailable(TVEBlendVariant::Sse2))
        return TVEBlendVariant::Sse2;
    return TVEBlendVariant::Plain;
}

} // namespace

// The match is exact and case-sensitive, so "SSE2" or " plain" gives nothing.
std::optional<TVEBlendVariant> ParseBlendVariant(std::string_view text)
{
    if (text == "plain")
        return TVEBlendVariant::Plain;
    if (text == "sse2")
        return TVEBlendVariant::Sse2;
    if (text == "avx2")
        return TVEBlendVariant::Avx2;
    if (text == "simd")
        return BestVariant();
    return std::nullopt;
}

void SelectBlendRoutines()
{
    TVEBlendVariant variant = BestVariant();
    // An unset or empty variable keeps the best variant. Unknown or unavailable text prints a
    // warning to stderr and also keeps it.
    if (const char* env = std::getenv("VELMORA_BLEND"); env && *env) {
        const std::optional<TVEBlendVariant> wanted = ParseBlendVariant(env);
        if (!wanted)
            std::fprintf(stderr, "VELMORA_BLEND=%s is not one of plain, sse2, avx2, simd; using %s\n", env,
                         BlendVariantName(variant));
        else if (!BlendVariantAvailable(*wanted))
            std::fprintf(stderr, "VELMORA_BLEND=%s: this processor lacks it; using %s\n", env,
                         BlendVariantName(variant));
        else
            variant = *wanted;
    }
    // Cannot fail here: the variant is either BestVariant, which is always available, or a wanted
    // one that was just checked.
    SetBlendVariant(variant);
}

namespace {
// The selection runs while the program starts, before any drawing.
const bool g_Selected = (SelectBlendRoutines(), true);
} // namespace
