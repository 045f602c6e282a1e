// The colour pickers of the rich-text windows: the drop-down, its palette menu and the colour button.

#include "c_ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidgetAction>

namespace {

// TRTColor is handed to QColor::fromRgba, so its top byte is read as alpha and the rest as RGB.
QColor ToQColor(TRTColor color) { return QColor::fromRgba(color); }

} // namespace

// ---------------------------------------------------------------------------------------------
// TColorMenu

const std::vector<TRTColor>& TColorMenu::PaletteColors()
{
    // Forty entries, which the constructor lays out eight to a row in five rows; their order here
    // is the grid's reading order.
    static const std::vector<TRTColor> colors = {
        0xFF000000, 0xFF993300, 0xFF333300, 0xFF003300, 0xFF003366, 0xFF000080, 0xFF333399, 0xFF333333,
        0xFF800000, 0xFFFF6600, 0xFF808000, 0xFF008000, 0xFF008080, 0xFF0000FF, 0xFF666699, 0xFF808080,
        0xFFFF0000, 0xFFFF9900, 0xFF99CC00, 0xFF339966, 0xFF33CCCC, 0xFF3366FF, 0xFF800080, 0xFF969696,
        0xFFFF00FF, 0xFFFFCC00, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF00CCFF, 0xFF993366, 0xFFC0C0C0,
        0xFFFF99CC, 0xFFFFCC99, 0xFFFFFF99, 0xFFCCFFCC, 0xFFCCFFFF, 0xFF99CCFF, 0xFFCC99FF, 0xFFFFFFFF,
    };
    return colors;
}

QPixmap TColorMenu::Swatch(TRTColor color, QSize size)
{
    // The pixmap starts transparent so that pixels DrawColorBar leaves unpainted show nothing. The
    // default QPalette supplies the checker colours because no widget is at hand.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QPalette palette;
    TColorButton::DrawColorBar(painter, QRect(QPoint(0, 0), size), color, palette);
    return pixmap;
}

TColorMenu::TColorMenu(QWidget* parent) : QMenu(parent)
{
    // Checkable so that Prepare and Choose can mark it whenever the current colour equals the
    // default colour.
    m_DefaultAction = addAction(tr("&Automatic"));
    m_DefaultAction->setCheckable(true);
    connect(m_DefaultAction, &QAction::triggered, this, [this] { Choose(m_DefaultColor); });
    addSeparator();
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 2, 4, 2);
    int index = 0;
    for (TRTColor color : PaletteColors()) {
        auto* swatch = new QToolButton(grid);
        swatch->setAutoRaise(true);
        swatch->setIcon(Swatch(color, QSize(14, 14)));
        swatch->setToolTip(ToQColor(color).name());
        swatch->setObjectName(QStringLiteral("swatch%1").arg(index));
        // A click on a widget inside a QWidgetAction does not close the menu by itself, so the
        // lambda closes it before reporting the colour.
        connect(swatch, &QToolButton::clicked, this, [this, color] {
            close();
            Choose(color);
        });
        // Index maps to row index/8 and column index%8; for example, index 13 lands in row 1,
        // column 5.
        layout->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    auto* paletteAction = new QWidgetAction(this);
    paletteAction->setDefaultWidget(grid);
    addAction(paletteAction);
    addSeparator();
    m_MoreAction = addAction(tr("More Colors..."));
    connect(m_MoreAction, &QAction::triggered, this, [this] {
        TRTColor chosen = m_Current;
        // A set AskColor replaces the dialog. Chosen starts as m_Current, so a callback that
        // returns true without writing it re-picks the current colour.
        const bool ok = AskColor ? AskColor(m_Current, chosen) : [&] {
            const QColor color = QColorDialog::getColor(
                m_Current == RTNoColor ? QColor(Qt::white) : ToQColor(m_Current), parentWidget());
            if (!color.isValid())
                return false;
            // The result is always opaque, so a dialog choice never reads as a colour with alpha
            // 0.
            chosen = color.rgb() | 0xFF000000u;
            return true;
        }();
        if (ok)
            Choose(chosen);
    });
}

// TColorBox calls this on every aboutToShow, so the caption, swatch and check reflect the box's
// colour at each opening.
void TColorMenu::Prepare(const QString& defaultCaption, TRTColor defaultColor, TRTColor current)
{
    m_DefaultAction->setText(defaultCaption);
    m_DefaultColor = defaultColor;
    m_Current = current;
    m_DefaultAction->setIcon(Swatch(defaultColor, QSize(14, 14)));
    m_DefaultAction->setChecked(defaultColor == current);
}

void TColorMenu::PickPaletteColor(TRTColor color)
{
    Choose(color);
}

// Default entry, swatches, More Colors and PickPaletteColor all end here. m_Current and the check
// are set before Picked runs, so a callback reading Current() sees the new colour.
void TColorMenu::Choose(TRTColor color)
{
    m_Current = color;
    m_DefaultAction->setChecked(color == m_DefaultColor);
    if (Picked)
        Picked(color);
}

// ---------------------------------------------------------------------------------------------
// TColorButton

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
}

void TColorButton::SetColor(TRTColor color)
{
    m_Color = color;
    update();
}

void TColorButton::DrawColorBar(QPainter& painter, const QRect& bar, TRTColor color, const QPalette& palette)
{
    // Only a colour other than RTNoColor with a nonzero alpha byte is drawn solid; 0x00FF0000,
    // with alpha 0, gets the checker pattern too.
    if (color != RTNoColor && (color >> 24) != 0) {
        painter.fillRect(bar, ToQColor(color));
        return;
    }
    // No colour: a checkered pattern of button face and shadow in a one-pixel shadow frame.
    const QColor face = palette.color(QPalette::Button);
    const QColor shadow = palette.color(QPalette::Dark);
    for (int y = bar.top(); y <= bar.bottom(); y += 2)
        for (int x = bar.left(); x <= bar.right(); x += 2) {
            // The cells are 2×2 pixels and alternate by the parity of column plus row; the cell at
            // offset (2,0) is 1+0, odd, so shadow. Intersecting clips the last cell when a side is
            // odd.
            const bool odd = ((x - bar.left()) / 2 + (y - bar.top()) / 2) % 2;
            painter.fillRect(QRect(x, y, 2, 2).intersected(bar), odd ? shadow : face);
        }
    painter.setPen(shadow);
    // Shrunk by one pixel because QPainter's outline of a rectangle reaches one pixel past its
    // right and bottom edges.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

void TColorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    // A disabled button shows only what QToolButton painted, without the bar.
    if (!isEnabled())
        return;
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The icon's place in the button, without the menu arrow.
    const QRect content = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const QSize iconSize = option.iconSize;
    QRect image(QPoint(content.center().x() - iconSize.width() / 2, content.center().y() - iconSize.height() / 2),
                iconSize);
    // Styles shift a pressed button's icon by PM_ButtonShift; the bar moves with it to stay under
    // the icon.
    if (isDown())
        image.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    QRect bar = image;
    // From bottom()-3 through bottom() is four rows; a 16-pixel icon at y 0 gets a bar from y 12
    // to 15.
    bar.setTop(image.bottom() - 3);
    QPainter painter(this);
    DrawColorBar(painter, bar, m_Color, palette());
}

// ---------------------------------------------------------------------------------------------
// TColorBox

TColorBox::TColorBox(const QString& defaultCaption, TRTColor automatic, QWidget* parent)
    : QToolButton(parent), m_Menu(new TColorMenu(this)), m_DefaultCaption(defaultCaption), m_Automatic(automatic),
      m_Color(automatic)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(m_Menu);
    setMinimumWidth(120);
    connect(m_Menu, &QMenu::aboutToShow, this, [this] { m_Menu->Prepare(m_DefaultCaption, m_Automatic, m_Color); });
    // Changed fires only from the menu; SetColor alone never calls it.
    m_Menu->Picked = [this](TRTColor color) {
        SetColor(color);
        if (Changed)
            Changed(color);
    };
    UpdateLook();
}

void TColorBox::SetColor(TRTColor color)
{
    m_Color = color;
    UpdateLook();
}

void TColorBox::UpdateLook()
{
    setIcon(TColorMenu::Swatch(m_Color, QSize(24, 14)));
    // The default caption when the colour equals the automatic one, otherwise QColor's "#rrggbb"
    // name in capitals, such as "#1A2B3C".
    QString caption = m_Color == m_Automatic ? m_DefaultCaption : ToQColor(m_Color).name().toUpper();
    // Removes mnemonic markers such as the one in "&Automatic", which a caption would otherwise
    // show.
    caption.remove(QLatin1Char('&'));
    // "None" replaces the hex name when there is no colour and the automatic colour is a real one.
    if (m_Color == RTNoColor && m_Automatic != RTNoColor)
        caption = tr("None");
    setText(caption);
}
