// Pixel and colour types of the pixel engine and the conversions between them.

#include "VEBitmapUtils.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// System colour indices (the classic Windows numbering that colours in the platform layout use).
enum : int {
    // Each index matches the low byte of a negative TColor, which ColorToArgb passes on; 25 has no
    // name, so it gets black from ClassicSystemColor and no palette role.
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30,
};

// Packs the channels in the platform layout, red lowest: Rgb(0x11, 0x22, 0x33) is 0x332211.
// Nothing is masked, so each argument must be 0 to 255, as QColor's channels are.
TColor Rgb(int r, int g, int b)
{
    return TColor(r | g << 8 | b << 16);
}

// The classic Windows colours, used when there is no application palette.
TColor ClassicSystemColor(int index)
{
    // Any index without a case, such as 25 or anything above 30, falls to the default and gives
    // black.
    switch (index) {
    case COLOR_SCROLLBAR: return Rgb(0xC8, 0xC8, 0xC8);
    case COLOR_BACKGROUND: return Rgb(0x00, 0x00, 0x00);
    case COLOR_ACTIVECAPTION: return Rgb(0x99, 0xB4, 0xD1);
    case COLOR_INACTIVECAPTION: return Rgb(0xBF, 0xCD, 0xDB);
    case COLOR_MENU: return Rgb(0xF0, 0xF0, 0xF0);
    case COLOR_WINDOW: return Rgb(0xFF, 0xFF, 0xFF);
    case COLOR_WINDOWFRAME: return Rgb(0x64, 0x64, 0x64);
    case COLOR_MENUTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_WINDOWTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_CAPTIONTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_ACTIVEBORDER: return Rgb(0xB4, 0xB4, 0xB4);
    case COLOR_INACTIVEBORDER: return Rgb(0xF4, 0xF7, 0xFC);
    case COLOR_APPWORKSPACE: return Rgb(0xAB, 0xAB, 0xAB);
    case COLOR_HIGHLIGHT: return Rgb(0x00, 0x78, 0xD7);
    case COLOR_HIGHLIGHTTEXT: return Rgb(0xFF, 0xFF, 0xFF);
    case COLOR_BTNFACE: return Rgb(0xF0, 0xF0, 0xF0);
    case COLOR_BTNSHADOW: return Rgb(0xA0, 0xA0, 0xA0);
    case COLOR_GRAYTEXT: return Rgb(0x6D, 0x6D, 0x6D);
    case COLOR_BTNTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_INACTIVECAPTIONTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_BTNHIGHLIGHT: return Rgb(0xFF, 0xFF, 0xFF);
    case COLOR_3DDKSHADOW: return Rgb(0x69, 0x69, 0x69);
    case COLOR_3DLIGHT: return Rgb(0xE3, 0xE3, 0xE3);
    case COLOR_INFOTEXT: return Rgb(0x00, 0x00, 0x00);
    case COLOR_INFOBK: return Rgb(0xFF, 0xFF, 0xE1);
    case COLOR_HOTLIGHT: return Rgb(0x00, 0x66, 0xCC);
    case COLOR_GRADIENTACTIVECAPTION: return Rgb(0xB9, 0xD1, 0xEA);
    case COLOR_GRADIENTINACTIVECAPTION: return Rgb(0xD7, 0xE4, 0xF2);
    case COLOR_MENUHILIGHT: return Rgb(0x33, 0x99, 0xFF);
    case COLOR_MENUBAR: return Rgb(0xF0, 0xF0, 0xF0);
    default: return Rgb(0x00, 0x00, 0x00);
    }
}

// The palette entry that stands for a system colour, or false when the palette has none.
bool PaletteRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role)
{
    // Every mapped index reads the Active group except COLOR_GRAYTEXT, which reads Text from the
    // Disabled group. Several indices share a role (menu, menu bar, button face and scroll bar all
    // read Button). Indices with no case, such as the captions and borders, return false and keep
    // the classic colour even while an application runs.
    group = QPalette::Active;
    switch (index) {
    case COLOR_WINDOW: role = QPalette::Base; return true;
    case COLOR_WINDOWTEXT: case COLOR_MENUTEXT: role = QPalette::Text; return true;
    case COLOR_MENU: case COLOR_MENUBAR: case COLOR_BTNFACE: case COLOR_SCROLLBAR: role = QPalette::Button; return true;
    case COLOR_BTNTEXT: role = QPalette::ButtonText; return true;
    case COLOR_HIGHLIGHT: case COLOR_MENUHILIGHT: role = QPalette::Highlight; return true;
    case COLOR_HIGHLIGHTTEXT: role = QPalette::HighlightedText; return true;
    case COLOR_BTNSHADOW: role = QPalette::Mid; return true;
    case COLOR_3DDKSHADOW: role = QPalette::Shadow; return true;
    case COLOR_3DLIGHT: role = QPalette::Midlight; return true;
    case COLOR_BTNHIGHLIGHT: role = QPalette::Light; return true;
    case COLOR_INFOTEXT: role = QPalette::ToolTipText; return true;
    case COLOR_INFOBK: role = QPalette::ToolTipBase; return true;
    case COLOR_HOTLIGHT: role = QPalette::Link; return true;
    case COLOR_APPWORKSPACE: role = QPalette::Dark; return true;
    case COLOR_GRAYTEXT: group = QPalette::Disabled; role = QPalette::Text; return true;
    default: return false;
    }
}

} // namespace

TColor SystemColorToRgb(int index)
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // qGuiApp is null when no QGuiApplication exists, and then the palette is not read. The
    // palette colour's alpha is dropped.
    if (qGuiApp && PaletteRole(index, group, role)) {
        const QColor c = QGuiApplication::palette().color(group, role);
        return Rgb(c.red(), c.green(), c.blue());
    }
    return ClassicSystemColor(index);
}

TArgb ColorToArgb(TColor color, uint8_t alpha)
{
    // Only the low byte names the system colour, so two negative values with the same low byte
    // give the same colour. The replacement from Rgb is never negative.
    if (color < 0)
        color = SystemColorToRgb(color & 0xFF);
    const uint32_t c = uint32_t(color);
    // Swaps red and blue into place: colour 0x332211 with alpha 0xFF gives 0xFF112233. Bits 24 to
    // 31 of the colour are masked away.
    return TArgb(alpha) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

TColor ArgbToColor(TArgb color)
{
    // The reverse swap, with alpha dropped: 0xFF112233 gives 0x332211. The result is never
    // negative, so it is never read back as a system colour.
    return TColor((color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16);
}
