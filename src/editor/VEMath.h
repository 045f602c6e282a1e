#pragma once

// Integer geometry shared by the pixel engine, the component tree and the design surface.

#include <cstdint>

// Rectangles exclude their right and bottom edges: (0, 0, 10, 10) covers pixels 0..9 in both directions.

struct TPoint
{
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle given by its edges; Right and Bottom lie just outside it.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // The common part of both rectangles; (0, 0, 0, 0) when they do not overlap.
    TRect Intersected(const TRect& other) const;
    TRect Translated(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }

    friend bool operator==(const TRect&, const TRect&) = default;
};

// Value when it lies in Min..Max, else the nearer limit; Min wins when Min > Max.
int Constrain(int value, int min, int max);
int MaxOf(int a, int b);
// Swaps the two values when A > B.
void SortPair(int& a, int& b);
// A * B / C rounded half away from zero, through a 64-bit product; -1 when C is 0 or the result
// does not fit in 31 bits.
int MulDiv(int a, int b, int c);

// Clips the line (X1, Y1)-(X2, Y2) to the rectangle MinX..MaxX, MinY..MaxY (all inclusive). Returns
// false when nothing of it is visible; otherwise both ends lie inside and keep their order.
bool ClipLine(int& x1, int& y1, int& x2, int& y2, int minX, int minY, int maxX, int maxY);
// Orders A and B, then limits them to 0..Max; true when something is left.
bool TestClip(int& a, int& b, int max);

TRect RectFromPoints(const TPoint& p1, const TPoint& p2);
TRect RectFromCoords(int x1, int y1, int x2, int y2);
// As RectFromPoints; FlippedX/FlippedY say whether P2 lies left of/above P1.
void RectFromPointsFlipped(const TPoint& p1, const TPoint& p2, TRect& r, bool& flippedX, bool& flippedY);

// Shrinks W and H to the size of Bounds, then moves X and Y so that the rectangle ends inside Bounds
// (the lower limit is 0, not the top-left corner of Bounds).
void ConstrainPosInRect(int& x, int& y, int& w, int& h, const TRect& bounds);
// Cuts R to the size of Bounds, then shifts it inside Bounds.
void FitRectInto(TRect& r, const TRect& bounds);
