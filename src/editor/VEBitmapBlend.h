#pragma once

// Alpha blending of ARGB pixels through eight replaceable routines.

#include "VEBitmapUtils.h"

#include <optional>
#include <string_view>

// Alpha blending of ARGB pixels through eight replaceable routines. Two formulas exist: the plain
// one (two roundings, background weight 255 - w) and the SIMD one (one rounding, background weight
// 256 - w, the alpha channel blended everywhere); a channel of the SIMD result lies between 1 below
// and 2 above the plain one. SSE2 and AVX2 give identical SIMD results.
//
// F = foreground or source pixel, B = background pixel, M = master weight, W = explicit weight.

using TBlendPixel = TArgb (*)(TArgb f, TArgb b);
using TBlendPixelTo = void (*)(TArgb f, TArgb& b);
using TBlendPixelWeighted = TArgb (*)(TArgb f, TArgb b, uint8_t m);
using TBlendPixelWeightedTo = void (*)(TArgb f, TArgb& b, uint8_t m);
using TBlendRun = void (*)(const TArgb* src, TArgb* dst, int count);
using TBlendRunWeighted = void (*)(const TArgb* src, TArgb* dst, int count, uint8_t m);
using TCombinePixel = TArgb (*)(TArgb x, TArgb y, uint8_t w);
using TCombinePixelTo = void (*)(TArgb x, TArgb& y, uint8_t w);

// F over B by F's alpha.
extern TBlendPixel BlendPixel;
extern TBlendPixelTo BlendPixelTo;
// F over B by F's alpha scaled by M.
extern TBlendPixelWeighted BlendPixelWeighted;
extern TBlendPixelWeightedTo BlendPixelWeightedTo;
// BlendPixelTo / BlendPixelWeightedTo for Count pixels of two runs; nothing when Count <= 0.
extern TBlendRun BlendRun;
extern TBlendRunWeighted BlendRunWeighted;
// X mixed with Y by W.
extern TCombinePixel CombinePixel;
extern TCombinePixelTo CombinePixelTo;

// Which implementation the eight routines use. Sse2 is the SIMD formula on 128-bit registers, Avx2
// the same formula with 256-bit runs.
enum class TVEBlendVariant { Plain, Sse2, Avx2 };

// Fills the eight routines once at start-up: the best SIMD variant of the processor, unless the
// environment variable VELMORA_BLEND says "plain", "sse2", "avx2" or "simd" (best SIMD variant).
void SelectBlendRoutines();
bool BlendVariantAvailable(TVEBlendVariant variant);
// Switches all eight routines; false (and no change) when the processor lacks the variant. Not to be
// called while another thread draws.
bool SetBlendVariant(TVEBlendVariant variant);
TVEBlendVariant CurrentBlendVariant();
const char* BlendVariantName(TVEBlendVariant variant);
// "plain", "sse2", "avx2", or "simd" for the best available SIMD variant; nothing for other text.
std::optional<TVEBlendVariant> ParseBlendVariant(std::string_view text);

// Kept for callers that mix blending with floating point: the SIMD routines use no MMX registers,
// so there is no processor state to clear and it does nothing.
inline void LeaveMMXState() {}
