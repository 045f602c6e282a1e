// Tests of the bitmap base and decoded pictures: views, assignments, sizes, transfers and text.

#include "VEBitmapBase.h"

#include "BitmapTestSupport.h"
#include "VEAssert.h"
#include "VEBitmap.h"
#include "VEBitmapBlend.h"
#include "VEGraphic.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The exact text the bitmap code throws when it refuses to create pixel memory. The tests compare
// it with ==, so any change to the library's wording breaks every size test.
const char* const kDibFailed = "Failed to create the Device Independant Bitmap (DIB)";

// Runs the action and returns the text of the EVEError it throws, or "(no error)" when it returns
// normally. This turns each error check into a plain string comparison. Exceptions of other types
// are not caught, so gtest reports them as failures of the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EVEError& e) {
        return e.what();
    }
    return "(no error)";
}

// Opens the file read-only and lets LoadFromDevice decide the kind from the content, with the path
// as the picture's name. A file that cannot be opened throws EVEError, which gtest reports as an
// uncaught exception.
TVEGraphic LoadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EVEError("cannot open " + path.toStdString());
    return TVEGraphic::LoadFromDevice(file, path);
}

// Dereferences GetPixelAddress with no bounds check, so callers must keep x and y inside the
// bitmap.
TArgb At(const TVEBitmapBase& bmp, int x, int y)
{
    return *bmp.GetPixelAddress(x, y);
}

// ---- size and memory -----------------------------------------------------------------------------

TEST(VEBitmapSize, EmptySizesAndTheLayoutOfPixelMemory)
{
    // A negative width counts as empty just as a zero width does; neither size gets pixel memory.
    TVEBitmap empty(0, 0), negative(-3, 5);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(negative.IsEmpty());
    EXPECT_EQ(empty.Bits(), nullptr);
    // The blend flag starts off, even on an empty bitmap.
    EXPECT_FALSE(empty.Blend());

    TVEBitmap bmp(10, 7);
    ASSERT_FALSE(bmp.IsEmpty());
    EXPECT_EQ(bmp.GetBoundsRect(), (TRect{0, 0, 10, 7}));
    // Pixel memory starts on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bmp.Bits()) % 64, 0u);
    // Rows are packed with no padding, so pixel (3, 2) lies 2 × 10 + 3 = 23 pixels past Bits.
    EXPECT_EQ(bmp.GetPixelAddress(3, 2), bmp.Bits() + 23);
    // Row 6 starts 6 × 10 = 60 pixels in, so rows are stored top-down with row 0 first.
    EXPECT_EQ(bmp.GetScanLine(6), bmp.Bits() + 60);
    // 70 is the whole 10 × 7 bitmap.
    for (int i = 0; i < 70; ++i)
        ASSERT_EQ(bmp.Bits()[i], 0u) << "new pixels are zero";
}

TEST(VEBitmapSize, SetSizeKeepsPixelsUnlessTheSizeChanges)
{
    TVEBitmap bmp(10, 10);
    bmp.Clear(0xFF336699);
    // Sizes with a non-positive side are ignored rather than emptying the bitmap. The later
    // SetSize(10, 10) matches the existing size, so the cleared colour survives at (9, 9).
    bmp.SetSize(0, 5);
    bmp.SetSize(5, -1);
    bmp.SetSize(10, 10);
    EXPECT_EQ(bmp.Width(), 10);
    EXPECT_EQ(bmp.Height(), 10);
    EXPECT_EQ(At(bmp, 9, 9), 0xFF336699u);
    // A real change of size reallocates the memory, and the new pixels read as zero.
    bmp.SetSize(4, 12);
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Height(), 12);
    EXPECT_EQ(At(bmp, 3, 11), 0u);
    // FreeHandles releases the pixel memory and leaves an empty bitmap.
    bmp.FreeHandles();
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_EQ(bmp.Bits(), nullptr);
}

TEST(VEBitmapSize, SizesOverTheLimitsFailAndLeaveTheBitmapEmpty)
{
    // The cases point to a limit of 32767 per side and a total of 8192 × 8192 = 67,108,864 pixels.
    // For example, 16385 × 4096 = 67,112,960 is 4096 pixels over that total. The last pair checks
    // that the largest int sizes are refused rather than overflowing the size arithmetic.
    const int tooLarge[][2] = {{32768, 1}, {1, 32768}, {16385, 4096}, {32767, 32767}, {2147483647, 2147483647}};
    for (const auto& size : tooLarge) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        TVEBitmap bmp(3, 3);
        // A refused SetSize throws and leaves the bitmap empty, not at its old 3 × 3 size.
        EXPECT_EQ(ErrorOf([&] { bmp.SetSize(size[0], size[1]); }), kDibFailed);
        EXPECT_TRUE(bmp.IsEmpty());
        EXPECT_EQ(bmp.Bits(), nullptr);
        // The constructor refuses the same sizes with the same message.
        EXPECT_EQ(ErrorOf([&] { TVEBitmap other(size[0], size[1]); }), kDibFailed);
    }
    // A side of 32767 is allowed when the total stays under the area limit.
    TVEBitmap longest(32767, 1), tallest(1, 32767);
    EXPECT_EQ(longest.Width(), 32767);
    EXPECT_EQ(tallest.Height(), 32767);
    EXPECT_TRUE(TVEBitmapBase::SizeAllowed(8192, 8192));
    EXPECT_FALSE(TVEBitmapBase::SizeAllowed(8192, 8193));
}

TEST(VEBitmapSize, ClearAndResetAlpha)
{
    TVEBitmap bmp(3, 2);
    bmp.Clear(0x80123456);
    bmp.SetPixel(1, 1, 0x00ABCDEF);
    // ResetAlpha overwrites only the alpha byte of every pixel and keeps each colour, including
    // the one SetPixel wrote with alpha 0.
    bmp.ResetAlpha(0xFF);
    EXPECT_EQ(At(bmp, 0, 0), 0xFF123456u);
    EXPECT_EQ(At(bmp, 1, 1), 0xFFABCDEFu);
    // On an empty bitmap, Clear and ResetAlpha do nothing and throw nothing.
    TVEBitmap empty;
    empty.Clear(1);
    empty.ResetAlpha(0);
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- views ---------------------------------------------------------------------------------------

TEST(VEBitmapViews, ViewsShareThePixelMemory)
{
    TVEBitmap bmp(6, 4);
    bmp.Clear(0x00000000);
    {
        // The view wraps the bitmap's own memory without copying it. The inner scope ends the
        // QPainter before the pixels are read back through At.
        QImage view = bmp.ArgbView();
        ASSERT_EQ(view.format(), QImage::Format_ARGB32);
        EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(bmp.Bits()));
        EXPECT_EQ(view.logicalDpiX(), 96);
        QPainter painter(&view);
        // An opaque QColor is written with alpha FF. QRect(1, 1, 2, 2) covers (1, 1) to (2, 2),
        // which is why (3, 3) stays zero.
        painter.fillRect(QRect(1, 1, 2, 2), QColor(0x11, 0x22, 0x33));
    }
    EXPECT_EQ(At(bmp, 1, 1), 0xFF112233u);
    EXPECT_EQ(At(bmp, 2, 2), 0xFF112233u);
    EXPECT_EQ(At(bmp, 3, 3), 0u);
    // The RGB32 view shares the same memory and differs only in the format, which Qt treats as
    // opaque.
    const QImage rgb = bmp.RgbView();
    EXPECT_EQ(rgb.format(), QImage::Format_RGB32);
    EXPECT_EQ(rgb.constBits(), reinterpret_cast<const uchar*>(bmp.Bits()));
    // An empty bitmap gives a null QImage.
    EXPECT_TRUE(TVEBitmap().ArgbView().isNull());
}

// The screen copy ignores alpha: every target receives the colours with alpha 255, also targets that
// would take a raw alpha byte over (premultiplied ones).
TEST(VEBitmapViews, DrawToDCCopiesColoursOpaque)
{
    TVEBitmap bmp(40, 70); // more rows than one strip of the copy
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 40; ++x)
            bmp.SetPixel(x, y, TArgb((x * 7 + y) & 0xFF) << 24 | TArgb(x) << 16 | TArgb(y) << 8 | 0x5A);
    // A premultiplied target would darken colours if the alpha byte were passed through, so it is
    // the strictest of the three formats.
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32}) {
        SCOPED_TRACE(testing::Message() << "format " << int(format));
        QImage target(50, 80, format);
        // Opaque blue marks the pixels the copy must not touch.
        target.fill(0xFF0000FFu);
        {
            QPainter painter(&target);
            bmp.DrawToDC(painter, 5, 3);
        }
        // (4, 3) lies one column left of the copy, and (45, 73) lies just past its right and
        // bottom edges (5 + 40 and 3 + 70).
        EXPECT_EQ(target.pixel(4, 3), 0xFF0000FFu);
        EXPECT_EQ(target.pixel(45, 73), 0xFF0000FFu);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(target.pixel(5 + x, 3 + y), 0xFF000000u | (At(bmp, x, y) & 0xFFFFFF)) << x << ", " << y;
    }
}

// ---- drawing onto another bitmap -----------------------------------------------------------------

TEST(VEBitmapDraw, BlendFlagChoosesBetweenCopyAndBlend)
{
    // With the blend flag off, DrawToPos copies each pixel, alpha included, instead of blending.
    TVEBitmap src(2, 2), dst(4, 4);
    src.Clear(0x80FFFFFF);
    dst.Clear(0xFF000000);
    // In a 4 × 4 target only source pixel (0, 0) lands at (3, 3); the rest of the source is
    // clipped away.
    src.DrawToPos(dst, 3, 3); // copied, clipped to one pixel
    EXPECT_EQ(At(dst, 3, 3), 0x80FFFFFFu);
    EXPECT_EQ(At(dst, 2, 2), 0xFF000000u);
    src.SetBlend(true);
    // With the blend flag on, DrawTo draws at the origin through BlendPixel. The 2 × 2 source
    // covers only (0, 0) to (1, 1).
    src.DrawTo(dst);
    EXPECT_EQ(At(dst, 1, 1), BlendPixel(0x80FFFFFF, 0xFF000000));
    EXPECT_EQ(At(dst, 2, 2), 0xFF000000u);

    TVEBitmap empty;
    // Drawing onto or from an empty bitmap does nothing, so (0, 0) keeps its earlier blend.
    src.DrawTo(empty);
    empty.DrawTo(dst);
    EXPECT_EQ(At(dst, 0, 0), BlendPixel(0x80FFFFFF, 0xFF000000));
}

TEST(VEBitmapDraw, DrawRectToPosDrawsThePartInsideWithItsCornerAtThePosition)
{
    TVEBitmap src(4, 3), dst(6, 6);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y, 0xFF000000 | TArgb(10 * y + x));
    // Each source pixel holds 10 × y + x in its blue byte, so 0x0C is row 1, column 2. The
    // rectangle is first clipped to the 4 × 3 source bounds.
    src.DrawRectToPos(dst, 1, 2, {2, -5, 9, 2}); // the part (2, 0)-(4, 2) lands at (1, 2)
    EXPECT_EQ(At(dst, 1, 2), 0xFF000002u);
    EXPECT_EQ(At(dst, 2, 2), 0xFF000003u);
    EXPECT_EQ(At(dst, 1, 3), 0xFF00000Cu);
    EXPECT_EQ(At(dst, 2, 3), 0xFF00000Du);
    // (3, 2) would take source column 4, which lies outside the source.
    EXPECT_EQ(At(dst, 3, 2), 0u);
    EXPECT_EQ(At(dst, 1, 4), 0u);
    dst.Clear(0);
    // The rectangle starts at x = 4, the source's width, so its part inside the source is empty.
    src.DrawRectToPos(dst, 0, 0, {4, 0, 8, 3}); // nothing of it inside
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(dst.Bits()[i], 0u);
}

TEST(VEBitmapDraw, StretchDrawToScalesTheWholeBitmap)
{
    TVEBitmap src(2, 2), dst(5, 5);
    src.SetPixel(0, 0, 0xFF000001);
    src.SetPixel(1, 0, 0xFF000002);
    src.SetPixel(0, 1, 0xFF000003);
    src.SetPixel(1, 1, 0xFF000004);
    // The whole 2 × 2 source is scaled into the 4 × 4 rectangle at (1, 1), so each source pixel
    // becomes a 2 × 2 block. Column 0 and row 0 stay untouched.
    src.StretchDrawTo(dst, {1, 1, 5, 5});
    const std::map<TArgb, char> legend = {{0, '.'}, {0xFF000001, '1'}, {0xFF000002, '2'}, {0xFF000003, '3'}, {0xFF000004, '4'}};
    EXPECT_EQ(PixelMap(dst, legend), (std::vector<std::string>{".....", ".1122", ".1122", ".3344", ".3344"}));
}

// ---- assignment ------------------------------------------------------------------------------------

TEST(VEBitmapAssign, FromNothingAndFromAnotherBitmap)
{
    TVEBitmap bmp(10, 10);
    bmp.Clear(0xFF010203);
    bmp.SetBlend(true);
    // Assigning a null source clears the blend flag and keeps the size and pixels.
    bmp.Assign(static_cast<const TVEBitmapBase*>(nullptr));
    EXPECT_FALSE(bmp.Blend());
    EXPECT_EQ(bmp.Width(), 10);
    EXPECT_EQ(At(bmp, 5, 5), 0xFF010203u);

    TVEBitmap other(3, 4);
    other.Clear(0x7F0A0B0C);
    other.SetBlend(true);
    // Assigning another bitmap copies its size, pixels and blend flag.
    bmp.Assign(&other);
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 4);
    EXPECT_EQ(At(bmp, 2, 3), 0x7F0A0B0Cu);
    EXPECT_TRUE(bmp.Blend());
    other.SetBlend(false);
    // The blend flag follows the source on every Assign, also when the source's flag is off.
    bmp.Assign(&other);
    EXPECT_FALSE(bmp.Blend());
}

TEST(VEBitmapAssign, PlainBitmapsKeepTheirAlphaOnlyWithAnAlphaChannel)
{
    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(QColor(0x10, 0x20, 0x30));
    TVEBitmap bmp;
    bmp.SetBlend(true);
    // A picture without an alpha channel becomes opaque pixels, and the blend flag is switched
    // off.
    bmp.Assign(rgb);
    EXPECT_FALSE(bmp.Blend());
    ASSERT_EQ(bmp.Width(), 3);
    EXPECT_EQ(At(bmp, 2, 1), 0xFF102030u);

    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(0x40102030u);
    // A straight ARGB32 picture keeps its alpha byte 40 and its colour unchanged.
    bmp.Assign(argb);
    EXPECT_EQ(At(bmp, 1, 1), 0x40102030u);

    TVEBitmap keep(4, 4);
    keep.Clear(0xFF445566);
    // A null QImage leaves the bitmap's size and pixels as they were.
    keep.Assign(QImage());
    EXPECT_EQ(keep.Width(), 4);
    EXPECT_EQ(At(keep, 0, 0), 0xFF445566u);
}

// A picture with an opaque, a transparent and a half-transparent pixel, as PNG data.
QByteArray ThreeKindsPng()
{
    // Opaque red, fully transparent green and half-transparent blue (alpha 80) side by side.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFFFF0000u);
    image.setPixel(1, 0, 0x0000FF00u);
    image.setPixel(2, 0, 0x800000FFu);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

TEST(VEBitmapAssign, PicturesDrawThemselvesAndLeaveTransparentPixelsUndrawn)
{
    // LoadFromData recognises the PNG from its content.
    const TVEGraphic graphic = TVEGraphic::LoadFromData(ThreeKindsPng());
    ASSERT_EQ(graphic.Kind(), TVEGraphicKind::Png);
    // One test background is opaque green. The other is fully transparent but carries the colour
    // ABCDEF, to show that its alpha does not hold back the picture.
    for (TArgb previous : {0xFF00FF00u, 0x00ABCDEFu}) {
        TVEBitmap bmp(3, 1);
        bmp.Clear(previous);
        bmp.Assign(graphic);
        EXPECT_EQ(At(bmp, 0, 0), 0xFFFF0000u);
        // Undrawn: the previous colour stays, whatever its alpha was.
        EXPECT_EQ(At(bmp, 1, 0), 0xFF000000u | (previous & 0xFFFFFF));
        // The half-transparent pixel comes out opaque over either background.
        const TArgb half = At(bmp, 2, 0);
        EXPECT_EQ(ArgbAlpha(half), 255);
        if (ArgbAlpha(previous) == 255) {
            // Half of the picture's blue over green.
            EXPECT_NEAR(ArgbBlue(half), 128, 2);
            // Green keeps about 255 × (1 − 128/255) ≈ 127 of its value.
            EXPECT_NEAR(ArgbGreen(half), 127, 2);
        } else {
            // Over a transparent pixel the picture's own colour.
            EXPECT_EQ(half & 0xFFFFFF, 0x0000FFu);
        }
    }
}

TEST(VEBitmapAssign, TransparentKeyMakesKeyAndUndrawnPixelsTransparent)
{
    // The path starts with the VELMORA_TEST_DATA macro.
    const QString path = QString::fromUtf8(VELMORA_TEST_DATA) + "/bitmap/transparent4x2.gif";
    const TVEGraphic gif = LoadPictureFile(path);
    ASSERT_EQ(gif.Kind(), TVEGraphicKind::Gif);
    ASSERT_EQ(gif.Width(), 4);

    // Created at the picture's size first, so the key colour fills what the picture leaves undrawn.
    TVEBitmap bmp(4, 2);
    bmp.AssignTransparent(gif, 0xFF00FF00); // the key is green
    // Assigning with a transparent key switches the blend flag on.
    EXPECT_TRUE(bmp.Blend());
    // The legend lists green with alpha 0. Key pixels therefore keep their colour and lose only
    // their alpha.
    const std::map<TArgb, char> legend = {{0xFFFF0000, 'r'}, {0x0000FF00, 'g'}, {0xFF0000FF, 'b'}};
    // Row 0: red, green (key), blue, undrawn (key colour, so transparent); row 1 mirrored.
    EXPECT_EQ(PixelMap(bmp, legend), (std::vector<std::string>{"rgbg", "gbgr"}));
}

TEST(VEBitmapAssign, AlphaMapGivesTheAlphaAndMustMatchInSize)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(0xFF808080u);
    // The graphic is built straight from a QImage, with its kind given by the caller.
    const TVEGraphic graphic(picture, TVEGraphicKind::Png);
    TVEBitmap map(2, 2);
    // Only the map's alpha bytes matter: its colour bytes (FFFFFF, 000000, 123456) leave no trace
    // in the result.
    map.SetPixel(0, 0, 0x00FFFFFF);
    map.SetPixel(1, 0, 0x40000000);
    map.SetPixel(0, 1, 0xC0123456);
    map.SetPixel(1, 1, 0xFF000000);
    TVEBitmap bmp;
    // The picture gives the colours and the map gives each pixel's alpha. The blend flag goes on
    // because the alpha varies.
    bmp.AssignWithAlphaMap(graphic, map);
    EXPECT_TRUE(bmp.Blend());
    EXPECT_EQ(At(bmp, 0, 0), 0x00808080u);
    EXPECT_EQ(At(bmp, 1, 0), 0x40808080u);
    EXPECT_EQ(At(bmp, 0, 1), 0xC0808080u);
    EXPECT_EQ(At(bmp, 1, 1), 0xFF808080u);

    // A 1 × 2 map does not match the 2 × 2 picture.
    TVEBitmap small(1, 2), target;
    EXPECT_EQ(ErrorOf([&] { target.AssignWithAlphaMap(graphic, small); }),
              "Transparent Map must have the same size as the source.");
    // The picture was assigned before the size check.
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(At(target, 1, 1), 0xFF808080u);
    // After the failed size check, the blend flag stays off and the pixels are left opaque.
    EXPECT_FALSE(target.Blend());
}

TEST(VEBitmapAssign, FromTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0xFF224466u);
    clipboard->setImage(image);
    // If the image does not come back from the clipboard, the platform offers no usable clipboard
    // and the test is skipped.
    if (clipboard->image().isNull())
        GTEST_SKIP() << "this platform has no clipboard";
    TVEBitmap bmp;
    bmp.Assign(*clipboard);
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(At(bmp, 2, 1), 0xFF224466u);

    // With only text on the clipboard, Assign throws but still clears the blend flag. It keeps the
    // earlier size.
    clipboard->setText("no picture");
    bmp.SetBlend(true);
    EXPECT_EQ(ErrorOf([&] { bmp.Assign(*clipboard); }), "Unsupported clipboard format");
    EXPECT_FALSE(bmp.Blend());
    EXPECT_EQ(bmp.Width(), 3);
    // Clears the clipboard so that no later test sees this text.
    clipboard->clear();
}

// ---- pictures --------------------------------------------------------------------------------------

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The EXPECT inside the helper reports a failure when Qt lacks the encoder, instead of
    // silently returning no data.
    EXPECT_TRUE(image.save(&buffer, format));
    return data;
}

TEST(VEGraphic, ReadsTheFourKindsByContent)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(0xFF204060u);
    const struct
    {
        const char* Format;
        TVEGraphicKind Kind;
    } kinds[] = {{"PNG", TVEGraphicKind::Png}, {"BMP", TVEGraphicKind::Bitmap}, {"JPG", TVEGraphicKind::Jpeg}};
    QTemporaryDir dir;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Format);
        // The name says GIF; the content decides.
        const QString path = dir.filePath(QStringLiteral("picture.gif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Encoded(image, k.Format));
        file.close();
        const TVEGraphic graphic = LoadPictureFile(path);
        EXPECT_EQ(graphic.Kind(), k.Kind);
        EXPECT_EQ(graphic.Width(), 5);
        EXPECT_EQ(graphic.Height(), 3);
        TVEBitmap bmp;
        bmp.Assign(graphic);
        // Allows a difference of 3 because JPEG is lossy.
        EXPECT_NEAR(ArgbBlue(At(bmp, 4, 2)), 0x60, 3);
        EXPECT_EQ(ArgbAlpha(At(bmp, 4, 2)), 255);
    }
}

// A BMP header announcing the given size and no pixel data.
QByteArray BmpHeader(int width, int height)
{
    // 54 bytes is the 14-byte file header plus the 40-byte info header of the BMP format.
    QByteArray data(54, '\0');
    auto put32 = [&](int at, uint32_t v) { std::memcpy(data.data() + at, &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(data.data() + at, &v, 2); };
    data[0] = 'B';
    data[1] = 'M';
    // Offsets 2 and 10 hold the file size and the pixel data offset. Both are 54, so no pixel
    // bytes follow.
    put32(2, 54);
    put32(10, 54);
    // Offsets 14, 18, 22, 26 and 28 hold the info header size, width, height, plane count and bits
    // per pixel.
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    return data;
}

TEST(VEGraphic, RefusesBrokenForeignAndOversizedPictures)
{
    EXPECT_EQ(ErrorOf([] { TVEGraphic::LoadFromData("just some text, no picture"); }),
              "The picture \"(data)\" is not a BMP, GIF, PNG or JPEG picture");
    QByteArray truncated = ThreeKindsPng();
    truncated.truncate(truncated.size() / 2);
    // rfind with start position 0 checks that the message begins with this text, whatever the
    // decoder appends after it.
    EXPECT_EQ(ErrorOf([&] { TVEGraphic::LoadFromData(truncated); }).rfind("Cannot read the picture \"(data)\"", 0), 0u);
    // Sizes beyond the bitmap limits are refused from the header, before anything is allocated.
    EXPECT_EQ(ErrorOf([] { TVEGraphic::LoadFromData(BmpHeader(40000, 10)); }),
              "The picture \"(data)\" is too large (40000 x 10 pixels)");
    // 9000 is within the per-side limit, but 9000 × 9000 = 81,000,000 pixels exceeds the
    // 67,108,864 total.
    EXPECT_EQ(ErrorOf([] { TVEGraphic::LoadFromData(BmpHeader(9000, 9000)); }),
              "The picture \"(data)\" is too large (9000 x 9000 pixels)");
    // A device's picture is named as the caller names it.
    QBuffer text;
    text.setData("no picture");
    text.open(QIODevice::ReadOnly);
    // The name ends in .png, but the content still decides, and the message uses the name as the
    // caller gave it.
    EXPECT_EQ(ErrorOf([&] { TVEGraphic::LoadFromDevice(text, QStringLiteral("notes.png")); }),
              "The picture \"notes.png\" is not a BMP, GIF, PNG or JPEG picture");
}

// ---- text --------------------------------------------------------------------------------------------

// The columns and rows that text touched, as a rectangle (empty when none), in the rows from Top
// to Bottom (all when Bottom is negative).
TRect Ink(const TVEBitmapBase& bmp, TArgb background, int top = 0, int bottom = -1)
{
    // Starts from an inverted rectangle (Left = width, Right = 0), so the first pixel that differs
    // sets all four edges. If nothing differs, the rectangle stays inverted and IsEmpty returns an
    // empty TRect.
    TRect r{bmp.Width(), bmp.Height(), 0, 0};
    // A negative Bottom means every row down to the bitmap's height.
    for (int y = top; y < (bottom < 0 ? bmp.Height() : bottom); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (At(bmp, x, y) != background)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r.IsEmpty() ? TRect{} : r;
}

// Gives each test a 200 × 100 white bitmap with a 10-point Arial font and red text.
class VEBitmapText : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Bmp.Clear(kWhite);
        m_Bmp.Font() = QFont(QStringLiteral("Arial"));
        m_Bmp.Font().setPointSize(10);
        m_Bmp.SetFontColor(0x0000FF); // red in the platform layout
    }
    // Clears the bitmap before each drawing, so the returned ink belongs to this text alone.
    TRect Draw(const TRect& rect, uint32_t format, const QString& text)
    {
        m_Bmp.Clear(kWhite);
        m_Bmp.DrawText(rect, format, text);
        return Ink(m_Bmp, kWhite);
    }

    static constexpr TArgb kWhite = 0xFFFFFFFF;
    // The bitmap is created with the fixture, before SetUp runs.
    TVEBitmap m_Bmp{200, 100};
};

TEST_F(VEBitmapText, ArialHasItsUsualWidthAt96Dpi)
{
    // Width in pixels at the bitmap's resolution, within the range Arial gives "Ap" at 10 points.
    const int ap = m_Bmp.TextWidth(QStringLiteral("Ap"));
    EXPECT_GE(ap, 15);
    EXPECT_LE(ap, 18);
    // An empty string measures 0.
    EXPECT_EQ(m_Bmp.TextWidth(QString()), 0);
    EXPECT_GT(m_Bmp.TextWidth(QStringLiteral("WWWW")), m_Bmp.TextWidth(QStringLiteral("iiii")));
    // Font returns the bitmap's own font, so changing the point size affects the next measurement.
    m_Bmp.Font().setPointSize(20);
    // Twice the point size gives at least twice the width, less 2 pixels for rounding.
    EXPECT_GE(m_Bmp.TextWidth(QStringLiteral("Ap")), 2 * ap - 2);
    // An empty bitmap measures every text as 0.
    EXPECT_EQ(TVEBitmap().TextWidth(QStringLiteral("Ap")), 0);
}

TEST_F(VEBitmapText, TextStaysInsideItsRectangleUnlessNoClip)
{
    const QString text = QStringLiteral("A rather long caption that does not fit");
    const TRect box{20, 10, 80, 40};
    const TRect ink = Draw(box, DT_SINGLELINE | DT_NOPREFIX, text);
    ASSERT_FALSE(ink.IsEmpty());
    // Intersecting the ink with the box changes nothing, so all ink lies inside the box.
    EXPECT_EQ(ink.Intersected(box), ink);
    EXPECT_EQ(ink.Left, 20);
    EXPECT_EQ(ink.Right, 80) << "the text is cut at the right edge";

    // With DT_NOCLIP the same caption runs past the right edge.
    const TRect unclipped = Draw(box, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, text);
    EXPECT_GT(unclipped.Right, 80);

    // The text colour reaches the pixels, fully opaque where a glyph covers a whole pixel.
    Draw({0, 0, 200, 100}, DT_NOPREFIX, QStringLiteral("IIII"));
    // Looks for fully opaque red anywhere. The vertical stems of "IIII" cover whole pixels,
    // whereas edge pixels mix with the white.
    bool solid = false;
    for (int i = 0; i < 200 * 100; ++i)
        solid = solid || m_Bmp.Bits()[i] == 0xFFFF0000u;
    EXPECT_TRUE(solid);
}

TEST_F(VEBitmapText, FlagsPlaceTheText)
{
    const TRect box{0, 0, 200, 100};
    const QString word = QStringLiteral("Caption");
    const TRect left = Draw(box, DT_NOPREFIX, word);
    const TRect center = Draw(box, DT_CENTER | DT_NOPREFIX, word);
    const TRect right = Draw(box, DT_RIGHT | DT_NOPREFIX, word);
    EXPECT_LT(left.Left, 3);
    // Left + Right ≈ 200 puts the middle of the ink at x = 100, the centre of the box.
    EXPECT_NEAR(center.Left + center.Right, 200, 3);
    EXPECT_GT(right.Right, 196);
    EXPECT_LT(left.Top, 10);

    // Vertical centring and bottom placement apply to single lines only.
    const TRect middle = Draw(box, DT_VCENTER | DT_SINGLELINE, word);
    // Top + Bottom ≈ 100 puts the middle of the ink at y = 100 / 2.
    EXPECT_NEAR(middle.Top + middle.Bottom, 100, 6);
    const TRect bottom = Draw(box, DT_BOTTOM | DT_SINGLELINE, word);
    EXPECT_GT(bottom.Bottom, 92);
    // Without DT_SINGLELINE, DT_VCENTER has no effect and the text stays at the top.
    const TRect notSingle = Draw(box, DT_VCENTER, word);
    EXPECT_EQ(notSingle.Top, left.Top);

    // Word breaking gives several lines; a single line keeps line breaks out.
    const QString sentence = QStringLiteral("one two three four five six seven eight nine ten");
    // In a 60-pixel-wide box the sentence wraps to more than three lines.
    const TRect wrapped = Draw({0, 0, 60, 100}, DT_WORDBREAK, sentence);
    EXPECT_GT(wrapped.Height(), 3 * left.Height());
    // With DT_SINGLELINE, the CR LF does not start a new line.
    const TRect oneLine = Draw(box, DT_SINGLELINE, QStringLiteral("one\r\ntwo"));
    EXPECT_LT(oneLine.Height(), 2 * left.Height());
    // Without DT_SINGLELINE, the same CR LF breaks the text into two lines.
    const TRect twoLines = Draw(box, 0, QStringLiteral("one\r\ntwo"));
    EXPECT_GT(twoLines.Height(), oneLine.Height() + 5);
}

// A text far longer than its box draws as Qt draws the whole of it: the first characters of a line
// on the left, the last ones of a line on the right, the first lines of a wrapped or broken text.
TEST_F(VEBitmapText, ATextOfAnyLengthDrawsAsTheWholeTextDoes)
{
    // Repeats a phrase that holds an emoji (a surrogate pair) until the text has at least 100000
    // UTF-16 units.
    QString words;
    while (words.size() < 100000)
        words += QStringLiteral("word and \U0001F600 words ");
    QString lines;
    while (lines.size() < 100000)
        lines += QStringLiteral("a short line\r\n");
    const TRect box{10, 10, 190, 90};
    const struct
    {
        const char* Name;
        uint32_t Format;
        int QtFlags;
        QString Text;
        QString Drawn; // as Qt is given it, line breaks made plain
        // The first line is centred and longer than the box: its middle characters are only near the
        // middle of its pixels, so it is checked for ink across the box and the lines below it exactly.
        bool FirstLineNear = false;
    } cases[] = {
        {"one line on the left", DT_SINGLELINE | DT_NOPREFIX, Qt::AlignLeft | Qt::AlignTop, words, words},
        {"one line on the right", DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX, Qt::AlignRight | Qt::AlignVCenter,
         words, words},
        {"wrapped words", DT_WORDBREAK | DT_NOPREFIX, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words, words},
        {"many short lines", DT_WORDBREAK | DT_CENTER | DT_NOPREFIX, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
         lines, QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))},
        // Lines of their own (an edit box, a combo box): each shows what its alignment shows.
        {"lines on the right", DT_RIGHT | DT_NOPREFIX, Qt::AlignRight | Qt::AlignTop, words + "\r\n" + words,
         words + "\n" + words},
        {"lines in the middle", DT_CENTER | DT_NOPREFIX, Qt::AlignHCenter | Qt::AlignTop, words + "\n" + lines,
         words + "\n" + QString(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), true},
        {"a long first line on the left", DT_NOPREFIX, Qt::AlignLeft | Qt::AlignTop, words + "\r" + words,
         words + "\n" + words},
        {"mnemonics", DT_SINGLELINE, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
         QString(2000, QLatin1Char('&')) + words, QString(2000, QLatin1Char('&')) + words},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Draw(box, c.Format, c.Text);
        // The reference: Qt itself draws the whole text into an image of the same size.
        QImage expected(200, 100, QImage::Format_ARGB32);
        expected.fill(QColor(Qt::white));
        // 3780 dots per metre is 96 dots per inch (3780 × 0.0254 ≈ 96.0), the logical dpi the
        // bitmap's view reports.
        expected.setDotsPerMeterX(3780);
        expected.setDotsPerMeterY(3780);
        int exactFrom = 0;
        {
            QPainter painter(&expected);
            // The bitmap sets up the painter as its own drawing does. The two images must agree
            // pixel for pixel, so font and colour must match.
            m_Bmp.PrepareFont(painter);
            const QRect r(box.Left, box.Top, box.Width(), box.Height());
            painter.setClipRect(r);
            painter.drawText(r, c.QtFlags, c.Drawn);
            // For a centred first line longer than the box, the exact comparison starts one line
            // spacing below the box top.
            if (c.FirstLineNear)
                exactFrom = box.Top + painter.fontMetrics().lineSpacing();
        }
        int different = 0;
        for (int y = exactFrom; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                different += expected.pixel(x, y) != m_Bmp.Bits()[y * 200 + x];
        EXPECT_EQ(different, 0);
        if (c.FirstLineNear) {
            // The first line's ink must reach within 2 pixels of both sides of the box.
            const TRect firstLine = Ink(m_Bmp, kWhite, 0, exactFrom);
            EXPECT_LE(firstLine.Left, box.Left + 2);
            EXPECT_GE(firstLine.Right, box.Right - 2);
        }
        // Guards against both images being blank, which would also give no differences.
        EXPECT_FALSE(Ink(m_Bmp, kWhite).IsEmpty());
    }
}

TEST_F(VEBitmapText, PrefixCharacterUnlessNoPrefix)
{
    // "&&" shows one ampersand with prefix processing, two without.
    const TRect prefixed = Draw({0, 0, 200, 100}, 0, QStringLiteral("&&"));
    const TRect literal = Draw({0, 0, 200, 100}, DT_NOPREFIX, QStringLiteral("&&"));
    // The literal "&&" is wider by more than 3 pixels, about the width of an ampersand.
    EXPECT_GT(literal.Width(), prefixed.Width() + 3);
    TVEBitmap empty;
    // DrawText on an empty bitmap does nothing and creates no pixels.
    empty.DrawText({0, 0, 10, 10}, 0, QStringLiteral("x"));
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
