// Runs of pixels and the block and stretch transfers between two bitmaps.

#include "VEBitmapLowLevel.h"

#include "VEAssert.h"
#include "VEBitmapBase.h"
#include "VEBitmapBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FillPixelRun(TArgb* p, int count, TArgb value)
{
    if (count <= 0)
        return;
#if defined(__SSE2__)
    // Single pixels up to a 16-byte boundary, then 64 bytes per step: about twice as fast as the
    // compiler's loop of single 16-byte stores on large fills.
    int i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(p + i) & 15) != 0; ++i)
        p[i] = value;
    const __m128i v = _mm_set1_epi32(int(value));
    for (; i + 16 <= count; i += 16) {
        __m128i* q = reinterpret_cast<__m128i*>(p + i);
        _mm_store_si128(q, v);
        _mm_store_si128(q + 1, v);
        _mm_store_si128(q + 2, v);
        _mm_store_si128(q + 3, v);
    }
    for (; i + 4 <= count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i), v);
    for (; i < count; ++i)
        p[i] = value;
#else
    std::fill_n(p, count, value);
#endif
}

void MovePixelRun(const TArgb* src, TArgb* dst, int count)
{
    if (count > 0 && src != dst)
        std::memmove(dst, src, size_t(count) * sizeof(TArgb));
}

namespace {

void CheckDestination(const TVEBitmapBase* dst)
{
    VE_ASSERT(dst && !dst->IsEmpty(), "Destination bitmap is nil or empty");
}

} // namespace

void CopyBlockRows(TVEBitmapBase* dst, const TRect& dstRect, const TVEBitmapBase* src, int srcX, int srcY, bool blend)
{
    const int w = dstRect.Width();
    const int h = dstRect.Height();
    if (w <= 0 || h <= 0)
        return;
    VE_ASSERT(dstRect.Left >= 0 && dstRect.Top >= 0 && dstRect.Right <= dst->Width() && dstRect.Bottom <= dst->Height(),
              "Destination block is outside the bitmap");
    VE_ASSERT(srcX >= 0 && srcY >= 0 && int64_t(srcX) + w <= src->Width() && int64_t(srcY) + h <= src->Height(),
              "Source block is outside the bitmap");
    if (!blend && w == dst->Width() && w == src->Width()) {
        // Whole rows of equal width lie back to back: one run.
        MovePixelRun(src->GetScanLine(srcY), dst->GetScanLine(dstRect.Top), w * h);
        return;
    }
    // Within one bitmap a block moved downwards is copied from the bottom up, so that no row is
    // overwritten before it has been read.
    const bool upwards = src == dst && dstRect.Top > srcY;
    for (int k = 0; k < h; ++k) {
        const int row = upwards ? h - 1 - k : k;
        const TArgb* s = src->GetPixelAddress(srcX, srcY + row);
        TArgb* d = dst->GetPixelAddress(dstRect.Left, dstRect.Top + row);
        if (blend)
            BlendRun(s, d, w);
        else
            MovePixelRun(s, d, w);
    }
}

void CopyBlock(TVEBitmapBase* dst, int dstX, int dstY, bool blend, const TRect& srcRect, const TVEBitmapBase* src,
               const TRect& dstClip)
{
    if (!src || src->IsEmpty())
        return;
    CheckDestination(dst);
    const TRect clip = dstClip.Intersected(dst->GetBoundsRect());
    const TRect s = srcRect.Intersected(src->GetBoundsRect());
    if (clip.IsEmpty() || s.IsEmpty())
        return;
    // The offset from source to destination needs 33 bits in the worst case.
    const int64_t dx = int64_t(dstX) - srcRect.Left;
    const int64_t dy = int64_t(dstY) - srcRect.Top;
    const int64_t left = std::max<int64_t>(clip.Left, s.Left + dx);
    const int64_t top = std::max<int64_t>(clip.Top, s.Top + dy);
    const int64_t right = std::min<int64_t>(clip.Right, s.Right + dx);
    const int64_t bottom = std::min<int64_t>(clip.Bottom, s.Bottom + dy);
    if (right <= left || bottom <= top)
        return;
    const TRect target{int(left), int(top), int(right), int(bottom)};
    CopyBlockRows(dst, target, src, int(left - dx), int(top - dy), blend);
}

namespace {

// Checks the arguments of a stretch and returns the destination pixels it may draw; empty when it
// draws nothing.
TRect StretchClip(const TVEBitmapBase* dst, const TRect& dstRect, const TRect& dstClip, const TRect& srcRect,
                  const TVEBitmapBase* src)
{
    if (!src || src->IsEmpty())
        return {};
    CheckDestination(dst);
    if (srcRect.IsEmpty())
        return {};
    VE_ASSERT(srcRect.Left >= 0 && srcRect.Top >= 0 && srcRect.Right <= src->Width() && srcRect.Bottom <= src->Height(),
              "Source rectangle is invalid");
    return dstClip.Intersected(dst->GetBoundsRect()).Intersected(dstRect);
}

int64_t Extent(int low, int high)
{
    return int64_t(high) - low;
}

// Source index of destination index i (counted from the start of the destination rectangle):
// Low + floor(i * S / D), exact in 64 bits; the middle of the source when D is 1.
int SourceIndex(int64_t i, int low, int high, int64_t d)
{
    if (d < 2)
        return int((int64_t(low) + high - 1) / 2);
    return int(low + i * Extent(low, high) / d);
}

void NearestRows(TVEBitmapBase* dst, const TRect& dstRect, const TRect& clip, bool blend, const TRect& srcRect,
                 const TVEBitmapBase* src)
{
    const int64_t dw = Extent(dstRect.Left, dstRect.Right);
    const int64_t dh = Extent(dstRect.Top, dstRect.Bottom);
    const int cw = clip.Width();
    const int ch = clip.Height();
    const int64_t offsetX = int64_t(clip.Left) - dstRect.Left;
    const int64_t offsetY = int64_t(clip.Top) - dstRect.Top;

    std::vector<int> columns(static_cast<size_t>(cw));
    for (int i = 0; i < cw; ++i)
        columns[size_t(i)] = SourceIndex(offsetX + i, srcRect.Left, srcRect.Right, dw);
    VE_ASSERT(columns.front() >= srcRect.Left && columns.back() < srcRect.Right, "Assertion failure");

    TArgbDynArray row(blend ? static_cast<size_t>(cw) : 0);
    const int dstWidth = dst->Width();
    int previous = -1;
    for (int k = 0; k < ch; ++k) {
        const int sy = SourceIndex(offsetY + k, srcRect.Top, srcRect.Bottom, dh);
        TArgb* d = dst->GetPixelAddress(clip.Left, clip.Top + k);
        if (blend) {
            if (sy != previous) {
                const TArgb* s = src->GetScanLine(sy);
                for (int i = 0; i < cw; ++i)
                    row[size_t(i)] = s[columns[size_t(i)]];
            }
            BlendRun(row.data(), d, cw);
        } else if (sy == previous) {
            MovePixelRun(d - dstWidth, d, cw);
        } else {
            const TArgb* s = src->GetScanLine(sy);
            for (int i = 0; i < cw; ++i)
                d[i] = s[columns[size_t(i)]];
        }
        previous = sy;
    }
}

} // namespace

void StretchBlock(TVEBitmapBase* dst, const TRect& dstRect, const TRect& dstClip, bool blend, const TRect& srcRect,
                  const TVEBitmapBase* src)
{
    const TRect clip = StretchClip(dst, dstRect, dstClip, srcRect, src);
    if (clip.IsEmpty())
        return;
    if (Extent(dstRect.Left, dstRect.Right) == srcRect.Width() && Extent(dstRect.Top, dstRect.Bottom) == srcRect.Height())
        CopyBlockRows(dst, clip, src, srcRect.Left + (clip.Left - dstRect.Left), srcRect.Top + (clip.Top - dstRect.Top),
                      blend);
    else
        NearestRows(dst, dstRect, clip, blend, srcRect, src);
}

void StretchBlockNearest(TVEBitmapBase* dst, const TRect& dstRect, const TRect& dstClip, bool blend,
                         const TRect& srcRect, const TVEBitmapBase* src)
{
    const TRect clip = StretchClip(dst, dstRect, dstClip, srcRect, src);
    if (!clip.IsEmpty())
        NearestRows(dst, dstRect, clip, blend, srcRect, src);
}
