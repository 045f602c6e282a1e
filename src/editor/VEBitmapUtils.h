#pragma once

// Pixel and colour types of the pixel engine and the conversions between them.

#include <cstdint>
#include <vector>

// A 32-bit pixel or colour: alpha in bits 24-31, then red, green and blue. Alpha 0 is fully
// transparent, 255 fully opaque.
using TArgb = uint32_t;
using TArgbDynArray = std::vector<TArgb>;

// Platform colour: red in bits 0-7, green 8-15, blue 16-23. A negative value names a system colour
// whose index (the classic Windows COLOR_ numbering) is its low byte.
using TColor = int32_t;

constexpr TArgb MakeArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return TArgb(a) << 24 | TArgb(r) << 16 | TArgb(g) << 8 | TArgb(b);
}
constexpr uint8_t ArgbAlpha(TArgb c) { return uint8_t(c >> 24); }
constexpr uint8_t ArgbRed(TArgb c) { return uint8_t(c >> 16); }
constexpr uint8_t ArgbGreen(TArgb c) { return uint8_t(c >> 8); }
constexpr uint8_t ArgbBlue(TArgb c) { return uint8_t(c); }

// The colour with the given alpha; a system colour is first replaced by the current palette's colour.
TArgb ColorToArgb(TColor color, uint8_t alpha);
// The colour without its alpha, in the platform layout.
TColor ArgbToColor(TArgb color);
// Red, green and blue (platform layout) of the system colour with the given index, from the
// application palette; the classic Windows colours when no GUI application runs.
TColor SystemColorToRgb(int index);
