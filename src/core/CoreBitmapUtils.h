#pragma once

// Drawing helpers that make page components on the design surface look like their exported form.

#include "VEBitmap.h"
#include "VEBitmapUtils.h"
#include "VEGraphic.h"
#include "VEMath.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Drawing helpers that make page components look on the design surface like their exported
// counterparts (borders, drop-down buttons, scroll bars, arrows, background tiling), a few per-pixel
// alpha operations, colour strings and the picture kind of a file extension. Keeps no state.
class QPainter;

namespace CoreBitmapUtils {

// Fixed colours of the native look-alikes.
inline constexpr TArgb FaceColor = 0xFFC0C0C0;
inline constexpr TArgb LightColor = 0xFFD4D0C8;
inline constexpr TArgb WhiteColor = 0xFFFFFFFF;
inline constexpr TArgb GreyColor = 0xFF808080;
inline constexpr TArgb DarkColor = 0xFF404040;
inline constexpr TArgb ArrowColor = 0xFF000000;

// Width and height of the drop-down button and the scroll-bar buttons.
inline constexpr int ButtonSize = 16;

// Direction an arrow glyph points to.
enum class TArrowKind { Down = 0, Left = 1, Right = 2, Up = 3 };

using ::ArgbToColor;
using ::ColorToArgb;

constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

// The decoder for a file extension, with or without its dot, compared exactly: "gif", "png", "jpg"
// or "jpeg", and "bmp" only (".GIF" gives none: callers lower the case first where it does not count).
std::optional<TVEGraphicKind> GraphicClassFromExt(const QString& ext);

// "#RRGGBB" (upper-case digits) of a platform colour; a system colour's bytes are taken as they are.
QString ColorToHTML(TColor color);
// Characters 2-3, 4-5 and 6-7 as red, green and blue; missing or non-hex digits count 0.
TColor HTMLToColor(const QString& text);
QString ArgbToHTML(TArgb color);
// As HTMLToColor, as a pixel with alpha 255.
TArgb HTMLToArgb(const QString& text);

// Red, green and blue each moved by Delta and kept within 0..255; alpha unchanged.
TArgb AdjustArgb(TArgb color, int delta);
// Replaces the pixel's alpha byte, keeping its colour.
void SetAlpha(TArgb& pixel, uint8_t alpha);
// Alpha 0 on every pixel whose red, green and blue equal Color's (its colour is kept).
void MakeColorTransparent(TVEBitmapBase& bitmap, TArgb color);
// A designer glyph of Width x Height: Draw paints on magenta, which becomes transparent, and the
// result is blended when drawn.
std::unique_ptr<TVEBitmap> MakeDesignerGlyph(int width, int height, const std::function<void(QPainter&)>& draw);
// Alpha 255 where it was below 255, 0 where it was 255 (text drawn by the platform leaves alpha 0).
void InvertAlpha(TVEBitmapBase& bitmap);

// What a kind shows under the border style "default": the native button's raised edge, the input
// fields' sunken one, or nothing.
enum class TDefaultBorder
{
    None,
    Raised,
    Sunken
};

// Draws the border of a component at (X, Y) of Width x Height by its CSS border style: under
// "default" its kind's DefaultBorder (2 pixels), "inset", "outset" and "solid" frames BorderWidth
// thick (at most half the smaller side), nothing for any other style or a BorderWidth of 0 or less.
// Rect becomes the area inside the border. Nothing is drawn outside the component.
void DrawComponentBorder(TVEBitmap& buffer, TDefaultBorder defaultBorder, const QString& borderStyle, TRect& rect,
                         int height, int width, int x, int y, TArgb borderColor, int borderWidth);

// A black triangle pointing as Kind says, about 7 x 4 pixels (4 x 7 for left and right), centred in
// the box Left..Right, Top..Bottom. Nothing when Left > Right or Top > Bottom.
void DrawArrow(TVEBitmap& buffer, TArrowKind kind, int left, int top, int right, int bottom);

// A drop-down button at the right of Rect (all of it when Rect is not wider than 16); Content is Rect
// less the button. Nothing is drawn outside Rect.
void DrawComboButton(TVEBitmap& buffer, const TRect& rect, TRect& content);
// A vertical scroll bar at the right of Rect: an up and a down button, 16 high or half the height
// each when Rect is lower than 34. Content is Rect less the bar. Nothing is drawn outside Rect.
void DrawVertScrollBar(TVEBitmap& buffer, const TRect& rect, TRect& content);
// A vertical bar at the right and a horizontal bar at the bottom of Rect with the corner square
// between them; Content is Rect less both. Nothing for a Rect lower than 15.
void DrawScrollBars(TVEBitmap& buffer, const TRect& rect, TRect& content);

// Tiles Picture into Dst (blended when the picture's Blend is on) by a CSS background Repeat
// ("no-repeat", "repeat-x", "repeat-y", anything else repeats both ways). Attachment "fixed" anchors
// the picture at (0, 0); any other attachment scrolls it with the area, of which OffX columns and
// OffY rows have been cut off at the left and top. Nothing when either bitmap is missing or empty.
void TileBackground(TVEBitmapBase* dst, const TVEBitmapBase* picture, const QString& attachment, int offY, int offX,
                    const QString& repeat);

} // namespace CoreBitmapUtils
