#pragma once

// Runs of pixels and the block and stretch transfers between two bitmaps.

#include "VEBitmapUtils.h"
#include "VEMath.h"

class TVEBitmapBase;

// Runs of pixels and the block and stretch transfers between two bitmaps. A transfer with Blend set
// blends the source over the destination (BlendRun); otherwise it copies.

// Writes Value into Count pixels from P; nothing when Count <= 0.
void FillPixelRun(TArgb* p, int count, TArgb value);
// Copies Count pixels from Src to Dst; overlapping runs are copied as if through a temporary.
void MovePixelRun(const TArgb* src, TArgb* dst, int count);

// Copies (or blends) the part SrcRect of Src so that SrcRect's top-left corner lands on (DstX, DstY)
// of Dst, drawing only inside DstClip. A null or empty Src draws nothing; a null or empty Dst is a
// caller's error.
void CopyBlock(TVEBitmapBase* dst, int dstX, int dstY, bool blend, const TRect& srcRect, const TVEBitmapBase* src,
               const TRect& dstClip);
// The row loop of the transfers: DstRect of Dst receives the block of Src that starts at (SrcX, SrcY).
// Both rectangles must already lie inside their bitmaps.
void CopyBlockRows(TVEBitmapBase* dst, const TRect& dstRect, const TVEBitmapBase* src, int srcX, int srcY,
                   bool blend);
// Draws SrcRect of Src scaled into DstRect of Dst, only inside DstClip. SrcRect must lie inside Src.
void StretchBlock(TVEBitmapBase* dst, const TRect& dstRect, const TRect& dstClip, bool blend, const TRect& srcRect,
                  const TVEBitmapBase* src);
// Nearest-neighbour scaling: destination column i of DstRect takes source column
// SrcRect.Left + floor(i * SW / DW) (the middle column when DW is 1), rows likewise.
void StretchBlockNearest(TVEBitmapBase* dst, const TRect& dstRect, const TRect& dstClip, bool blend,
                         const TRect& srcRect, const TVEBitmapBase* src);
