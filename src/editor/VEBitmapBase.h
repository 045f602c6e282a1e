#pragma once

// The 32-bit ARGB off-screen bitmap: its pixel memory, pictures and text drawn in, transfers out.

#include "VEBitmapUtils.h"
#include "VEMath.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstddef>
#include <memory>

class QClipboard;
class QPainter;
class TVEGraphic;

// Format flags of TVEBitmapBase::DrawText (the values of the platform's formatted-text call).
enum : uint32_t {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_NOPREFIX = 0x0800,
};

// A 32-bit ARGB off-screen bitmap: owns zero-initialised, 64-byte aligned pixel memory of Width x Height
// pixels, rows top-down without gaps, plus the font its text is drawn in. QImage views over the same
// memory serve Qt's painting (text, pictures); Blend says whether its alpha is meaningful, so that
// drawing it onto another bitmap blends instead of copying.
class TVEBitmapBase
{
public:
    // Size limits: each side at most MaxSide pixels and at most MaxPixels pixels in all.
    static constexpr int MaxSide = 32767;
    static constexpr size_t MaxPixels = size_t(1) << 26;
    static bool SizeAllowed(int width, int height);

    // A size of 0 or less gives an empty bitmap.
    explicit TVEBitmapBase(int width = 0, int height = 0);
    TVEBitmapBase(const TVEBitmapBase&) = delete;
    TVEBitmapBase& operator=(const TVEBitmapBase&) = delete;
    virtual ~TVEBitmapBase();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Blend() const { return m_Blend; }
    void SetBlend(bool blend) { m_Blend = blend; }
    TArgb* Bits() { return m_Bits.get(); }
    const TArgb* Bits() const { return m_Bits.get(); }

    // New zeroed pixel memory of W x H; nothing when the size is unchanged or W or H is 0 or less.
    // A size over the limits or memory that cannot be had raises EVEError "Failed to create the Device
    // Independant Bitmap (DIB)" and leaves the bitmap empty.
    void SetSize(int width, int height);
    // Frees the pixel memory; the bitmap is then empty.
    void FreeHandles();
    bool IsEmpty() const { return m_Width == 0 || m_Height == 0; }
    TRect GetBoundsRect() const { return {0, 0, m_Width, m_Height}; }

    // Unchecked addressing: callers keep to the bounds.
    TArgb* GetPixelAddress(int x, int y) { return m_Bits.get() + (ptrdiff_t(y) * m_Width + x); }
    const TArgb* GetPixelAddress(int x, int y) const { return m_Bits.get() + (ptrdiff_t(y) * m_Width + x); }
    TArgb* GetScanLine(int y) { return GetPixelAddress(0, y); }
    const TArgb* GetScanLine(int y) const { return GetPixelAddress(0, y); }
    void SetPixel(int x, int y, TArgb value) { *GetPixelAddress(x, y) = value; }

    // Every pixel := Color. Nothing when empty.
    void Clear(TArgb color);
    // The alpha byte of every pixel := Alpha.
    void ResetAlpha(uint8_t alpha);

    // Assignment turns Blend off first. From another bitmap: its size, pixels and Blend (null changes
    // only Blend). From a QImage (a plain bitmap): its size and pixels; alpha 255 unless the image has
    // an alpha channel. From a picture: its size, then the picture draws itself over the pixels
    // (undrawn ones keep their colour) and alpha becomes 255. From the clipboard: its picture, or
    // EVEError "Unsupported clipboard format" when it holds none. An empty source keeps size and pixels.
    void Assign(const TVEBitmapBase* source);
    void Assign(const QImage& bitmap);
    void Assign(const TVEGraphic& graphic);
    void Assign(const QClipboard& clipboard);
    // Clear(Color), Assign(Graphic), then alpha 0 on every pixel whose colour equals Color's; Blend on.
    void AssignTransparent(const TVEGraphic& graphic, TArgb color);
    // Assign(Graphic), then the alpha bytes of AlphaMap; Blend on. A map of another size raises EVEError
    // "Transparent Map must have the same size as the source." after the assignment.
    void AssignWithAlphaMap(const TVEGraphic& graphic, const TVEBitmapBase& alphaMap);

    // Draw this bitmap onto another one: blended when Blend is on, else copied; clipped to Dst.
    void DrawTo(TVEBitmapBase& dst) const;
    void DrawToPos(TVEBitmapBase& dst, int x, int y) const;
    // The part of SrcRect inside this bitmap, with its top-left corner at (X, Y).
    void DrawRectToPos(TVEBitmapBase& dst, int x, int y, const TRect& srcRect) const;
    // The whole bitmap scaled (nearest neighbour) into DstRect.
    void StretchDrawTo(TVEBitmapBase& dst, const TRect& dstRect) const;
    // Plain copy of all pixels at (X, Y) through the painter (the screen output); alpha is ignored.
    void DrawToDC(QPainter& painter, int x, int y) const;

    // The font of DrawText and TextWidth and its colour (platform layout, system colours allowed).
    QFont& Font() { return m_Font; }
    const QFont& Font() const { return m_Font; }
    TColor FontColor() const { return m_FontColor; }
    void SetFontColor(TColor color) { m_FontColor = color; }
    // Text in Font and FontColor into Rect, clipped to it unless DT_NOCLIP, background untouched;
    // Format takes the DT_ flags above (other bits are ignored). Nothing when empty.
    void DrawText(const TRect& rect, uint32_t format, const QString& text);
    // Width in pixels of Text in Font; 0 when the bitmap is empty.
    int TextWidth(const QString& text) const;
    // Readies a painter on this bitmap for text: Font, and FontColor as an opaque pen (system colours
    // resolved); the background stays untouched.
    void PrepareFont(QPainter& painter) const;

    // Views over the pixel memory, valid until the size changes; null when empty. ArgbView
    // (Format_ARGB32) is for QPainter; RgbView (Format_RGB32) is only for copies into RGB32 targets,
    // because it carries the alpha bytes as they are. Both are at 96 dots per inch.
    QImage ArgbView();
    QImage ArgbView() const;
    QImage RgbView() const;

private:
    struct TAlignedFree
    {
        void operator()(TArgb* p) const;
    };

    void AssignImage(const QImage& image, bool drawsItself);

    std::unique_ptr<TArgb[], TAlignedFree> m_Bits;
    bool m_Blend = false;
    QFont m_Font;
    TColor m_FontColor = 0;
    int m_Height = 0;
    int m_Width = 0;
};
