#pragma once

// The off-screen bitmap with clipped drawing primitives.

#include "VEBitmapBase.h"

// The off-screen bitmap with clipped drawing primitives: fills, horizontal, vertical and Bresenham
// lines, two-colour dashed lines and frames. Colours are written unchanged, never blended.
// Horizontal lines exclude their end (X2 is not drawn, and X2 is clipped to Width - 1, so a clipped
// horizontal line never reaches the last column); vertical lines include it.
class TVEBitmap : public TVEBitmapBase
{
public:
    using TVEBitmapBase::TVEBitmapBase;

    // Rows Y1..Y2 - 1, columns X1..X2 - 1; no clipping.
    void FillRectUnclipped(int x1, int y1, int x2, int y2, TArgb color);
    // RectFromCoords(X1, Y1, X2, Y2) inside the bounds, right and bottom edges excluded.
    void FillRect(int x1, int y1, int x2, int y2, TArgb color);
    void FillRectR(const TRect& rect, TArgb color);

    // X1..X2 - 1 of row Y; no clipping.
    void HorzLineUnclipped(int x1, int y, int x2, TArgb color);
    // The ends ordered and clipped to 0..Width - 1, then X1..X2 - 1 of row Y.
    void HorzLine(int x1, int y, int x2, TArgb color);
    // Y1..Y2 (both drawn, ends ordered) of column X; no clipping.
    void VertLineUnclipped(int x, int y1, int y2, TArgb color);
    // The ends ordered and clipped to 0..Height - 1, then Y1..Y2 of column X.
    void VertLine(int x, int y1, int y2, TArgb color);

    // Two-colour dashes counted from X1 as passed in, also when the start is clipped away: the pixel at
    // distance k gets Color1 when (k + 1) div DashLen is even, else Color2. DashLen 0 draws HorzLine in
    // Color1.
    void HorzLineDashed(int x1, int y, int x2, TArgb color1, TArgb color2, int dashLen);
    // The same down column X over Y1..Y2 - 1; DashLen 0 draws VertLine (Y2 included) in Color1.
    void VertLineDashed(int x, int y1, int y2, TArgb color1, TArgb color2, int dashLen);

    // Bresenham line from (X1, Y1) towards (X2, Y2); the end point only when IncludeLast is set.
    void LineUnclipped(int x1, int y1, int x2, int y2, TArgb color, bool includeLast);
    // The line clipped to the bitmap first.
    void Line(int x1, int y1, int x2, int y2, TArgb color, bool includeLast);

    // A frame of the given thickness in FrameColor inside RectFromCoords(X1, Y1, X2, Y2), filled with
    // FillColor unless that is 0 (transparent black).
    void FrameRect(int x1, int y1, int x2, int y2, int thickness, TArgb fillColor, TArgb frameColor);
    // Dashed outline along Left, Top, Right - 1 and Bottom - 1; with a non-zero DashLen the corner
    // (Right - 1, Bottom - 1) stays undrawn.
    void FrameRectDashed(const TRect& rect, TArgb color1, TArgb color2, int dashLen);
};
