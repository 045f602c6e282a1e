// Tests of the pixel engine's colour conversions and the processor probe.

#include "VEBitmapUtils.h"
#include "VESystem.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(VEColors, ConversionSwapsRedAndBlueAndRoundTrips)
{
    // The platform colour keeps red in its low byte, while ARGB keeps red in bits 16..23. Thus
    // 0x0000FF with alpha 0x80 becomes 0x80FF0000.
    EXPECT_EQ(ColorToArgb(0x0000FF, 0x80), 0x80FF0000u); // platform red
    EXPECT_EQ(ColorToArgb(0xFF0000, 0xFF), 0xFF0000FFu); // platform blue
    EXPECT_EQ(ColorToArgb(0x00FF00, 0x00), 0x0000FF00u);
    // The reverse drops alpha and swaps the bytes back: red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    EXPECT_EQ(ArgbToColor(0x7F123456), TColor(0x563412));
    for (TColor c : {TColor(0), TColor(0x010203), TColor(0xFFFFFF), TColor(0x80FF00)})
        for (uint8_t a : {uint8_t(0), uint8_t(128), uint8_t(255)})
            EXPECT_EQ(ArgbToColor(ColorToArgb(c, a)), c);
    EXPECT_EQ(MakeArgb(1, 2, 3, 4), 0x01020304u);
    EXPECT_EQ(ArgbAlpha(0x01020304), 1);
    EXPECT_EQ(ArgbRed(0x01020304), 2);
    EXPECT_EQ(ArgbGreen(0x01020304), 3);
    EXPECT_EQ(ArgbBlue(0x01020304), 4);
}

TEST(VEColors, SystemColoursComeFromThePalette)
{
    // A high byte of 0xFF marks a system colour, whose low bits are an index, and the expected
    // channels are read from the current Qt palette.
    const TColor btnFace = TColor(0xFF00000F), windowText = TColor(0xFF000008);
    const QColor button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(ColorToArgb(btnFace, 0xFF), 0xFF000000u | TArgb(button.red()) << 16 | TArgb(button.green()) << 8 |
                                              TArgb(button.blue()));
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
    EXPECT_EQ(ColorToArgb(windowText, 0x40), 0x40000000u | TArgb(text.red()) << 16 | TArgb(text.green()) << 8 |
                                                 TArgb(text.blue()));
    // Index 25 names no colour and gives black.
    EXPECT_EQ(ColorToArgb(TColor(0xFF000019), 0xFF), 0xFF000000u);
}

TEST(VEProcessor, ProbeFindsTheX86Baseline)
{
    // The probe must run before the feature flags are read.
    CPUFeatureProbe();
#if defined(__x86_64__)
    EXPECT_TRUE(HasMMX);
    EXPECT_TRUE(HasSSE);
    EXPECT_TRUE(HasSSE2);
#else
    // On other processors the flags are not checked.
    GTEST_SKIP() << "not an x86-64 processor";
#endif
}

} // namespace
